/*
 * Supplies what a headless device pretends to be and where its data lies. Text from a tool is
 * parsed into a device kind or a screen size, and a kind is turned into the strings that the app
 * reads. Settings come from macros fixed at build time. The bundle is found by walking up from the
 * program's own path, and its files are then read by relative path. Failures come back as an empty
 * optional or an empty path, so the caller decides what to report.
 */
#include "platform/headless/DeviceProfile.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef VELLMOOR_APP_SERVER
#define VELLMOOR_APP_SERVER ""
#endif
#ifndef VELLMOOR_PUSH_SERVER
#define VELLMOOR_PUSH_SERVER ""
#endif
#ifndef VELLMOOR_AD_CLICK_HOST
#define VELLMOOR_AD_CLICK_HOST ""
#endif
#ifndef VELLMOOR_BANNER_UNIT
#define VELLMOOR_BANNER_UNIT ""
#endif
#ifndef VELLMOOR_RECTANGLE_UNIT
#define VELLMOOR_RECTANGLE_UNIT ""
#endif
#ifndef VELLMOOR_MAKER_SITE
#define VELLMOOR_MAKER_SITE ""
#endif

namespace vellmoor {

// Matches exactly and in lower case, so "Linux" gives nothing.
std::optional<DeviceKind> parseDeviceKind(std::string_view name) {
    if (name == "linux") return DeviceKind::Linux;
    if (name == "windows") return DeviceKind::Windows;
    if (name == "android") return DeviceKind::Android;
    if (name == "ios") return DeviceKind::Ios;
    return std::nullopt;
}

DeviceProfile profileOf(DeviceKind kind) {
    // The app looks for "iOS" and "Android" in the manufacturer and for "Windows" in the system.
    switch (kind) {
    case DeviceKind::Windows: return {kind, "Windows PC", "Windows 10"};
    case DeviceKind::Android: return {kind, "Android Linux", "Linux 6.1 (Android 14)"};
    case DeviceKind::Ios: return {kind, "iOS Apple", "iPhone OS 17.5"};
    case DeviceKind::Linux: break;
    }
    return {DeviceKind::Linux, "Linux PC", "Linux"};
}

std::optional<ScreenSize> parseScreenSize(std::string_view text) {
    // Splits at the first 'x': "800x600" gives 800 and 600, while "800x600x2" fails because the
    // second side, "600x2", is not all digits.
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value);
        // `stop != end` refuses trailing characters such as "600px". A minus sign does parse, and
        // the lower bound then rejects it.
        if (digits.empty() || error != std::errc{} || stop != end || value < 1 || value > 16384) return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, cross));
    const auto height = side(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return ScreenSize{*width, *height};
}

std::map<std::string, std::string, std::less<>> buildSettings() {
    // The macros fall back to "" above, so all six keys are present even when the build defines
    // none of them.
    return {{"appServer", VELLMOOR_APP_SERVER},         {"pushServer", VELLMOOR_PUSH_SERVER},
            {"adClickHost", VELLMOOR_AD_CLICK_HOST},    {"bannerUnit", VELLMOOR_BANNER_UNIT},
            {"rectangleUnit", VELLMOOR_RECTANGLE_UNIT}, {"makerSite", VELLMOOR_MAKER_SITE}};
}

std::optional<std::string> readBundledFile(const std::filesystem::path& root, std::string_view path) {
    const std::filesystem::path relative(path);
    // On Windows a path such as "C:file" has a root name without being absolute, so both are
    // tested.
    if (path.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    // Compares whole path components: "a/../b" is refused although it would stay inside, while a
    // file named "..b" is allowed.
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    std::ifstream file(root / relative, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    // Tests the input stream and not `content`, whose fail bit is also set when nothing was
    // copied. An empty file therefore gives an empty string, not nothing.
    if (file.bad()) return std::nullopt;
    return std::move(content).str();
}

std::optional<std::filesystem::path> findBundle(const std::filesystem::path& program) {
    std::error_code error;
    const auto holdsBundle = [&](const std::filesystem::path& folder) {
        // The overload with an error code returns false for a folder that is missing or
        // unreadable, so the search goes on instead of throwing.
        return std::filesystem::is_directory(folder / "assets", error);
    };
    const auto start = std::filesystem::weakly_canonical(program, error).parent_path();
    for (auto folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (holdsBundle(folder)) return folder;
        // The parent of a root folder is that folder itself, so without this the loop would never
        // end.
        if (folder == folder.parent_path()) break;
    }
    // For a program in /opt/v/bin this is /opt/v/share/vellmoor.
    const auto installed = start.parent_path() / "share" / "vellmoor";
    if (holdsBundle(installed)) return installed;
    return std::nullopt;
}

std::filesystem::path runningProgram() {
    std::error_code error;
    // Linux keeps a link to the executable here. Where it cannot be read, the result is an empty
    // path.
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace vellmoor
