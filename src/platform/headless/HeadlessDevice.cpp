/*
 * Answers the device calls that need more than a stored field: bundle reads, seeded random draws,
 * browser openings noted in the call log, lines on the standard log stream and settings by name.
 */
#include "platform/headless/HeadlessDevice.h"

#include "platform/headless/CallLog.h"

#include <iostream>

namespace vellmoor {

// `profile` and `generator` read the member, since the parameter has been moved from; `options`
// must therefore stay declared before them.
HeadlessDevice::HeadlessDevice(Options options, CallLog& log)
    : options(std::move(options)), profile(profileOf(this->options.kind)), calls(log), generator(this->options.seed) {}

std::optional<std::string> HeadlessDevice::readBundled(const std::string& path) const {
    return readBundledFile(options.bundle, path);
}

double HeadlessDevice::random() {
    return unitInterval(generator());
}

void HeadlessDevice::openBrowser(const std::string& address) {
    calls.record({"browser", address, {}});
}

void HeadlessDevice::log(std::string_view line) {
    std::clog << line << '\n';
}

std::string HeadlessDevice::setting(std::string_view name) const {
    const auto found = options.settings.find(name);
    // A caller cannot tell an absent setting from an empty one.
    return found == options.settings.end() ? std::string() : found->second;
}

} // namespace vellmoor
