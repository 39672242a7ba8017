/*
 * Answers the app's requests to the device through SDL, the bundle folder and the standard log
 * stream. The launch options fix the profile and screen at construction, and failures to open the
 * browser are logged, not thrown.
 */
#include "platform/desktop/DesktopDevice.h"

#include "platform/desktop/Browser.h"

#include <SDL.h>

#include <iostream>

namespace vellmoor {

DesktopDevice::DesktopDevice(const LaunchOptions& options, std::filesystem::path bundle)
    : profile(profileOf(options.device)), screenSize(options.screen), bundle(std::move(bundle)) {}

std::optional<std::string> DesktopDevice::readBundled(const std::string& path) const {
    return readBundledFile(bundle, path);
}

double DesktopDevice::random() {
    return unitInterval(generator());
}

void DesktopDevice::keepAwake(bool awake) {
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

// The address is checked before SDL gets it, so a refused one starts no program; the caller gets
// no result in either case.
void DesktopDevice::openBrowser(const std::string& address) {
    if (!isBrowsableAddress(address)) {
        log("not opened in the browser, as it is no http or https address with a host: " + address);
        return;
    }
    // SDL starts the desktop's opener directly, with the address as its one argument: no shell reads it.
    if (SDL_OpenURL(address.c_str()) != 0) log("the browser could not be opened: " + std::string(SDL_GetError()));
}

void DesktopDevice::log(std::string_view line) {
    std::clog << line << '\n';
}

// An unknown name gives an empty string, which a caller cannot tell from a setting that is stored
// empty.
std::string DesktopDevice::setting(std::string_view name) const {
    const auto found = settings.find(name);
    return found == settings.end() ? std::string() : found->second;
}

} // namespace vellmoor
