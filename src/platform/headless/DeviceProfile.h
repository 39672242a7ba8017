#pragma once

#include "runtime/services/Device.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

class Library;

/// The kind of device that a host passes itself off as. The app tells them apart by the strings that it reads.
enum class DeviceKind { Linux, Windows, Android, Ios };

struct DeviceProfile {
    DeviceKind kind = DeviceKind::Linux;
    std::string manufacturer;
    std::string operatingSystem;
};

/// "linux", "windows", "android" or "ios".
[[nodiscard]] std::optional<DeviceKind> parseDeviceKind(std::string_view name);
[[nodiscard]] DeviceProfile profileOf(DeviceKind kind);

/// A double in [0, 1) from 64 random bits, the same on every machine.
[[nodiscard]] inline double unitInterval(std::uint64_t bits) {
    // The top 53 bits make each double on the grid of 2^-53 equally likely.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

/// "WxH" with both sides from 1 to 16384.
[[nodiscard]] std::optional<ScreenSize> parseScreenSize(std::string_view text);

/// The build's settings (host names, advert ids), by the names that `Device::setting` takes.
[[nodiscard]] std::map<std::string, std::string, std::less<>> buildSettings();

/// A file of the app's bundle below `root`. Nothing for a path that is absolute or climbs out of it.
[[nodiscard]] std::optional<std::string> readBundledFile(const std::filesystem::path& root, std::string_view path);

/// The folder that holds `assets/` (and `textfile/` beside it), looked for from where the program lies: its own folder
/// and those above it (a build tree), then `../share/vellmoor` (an installation).
[[nodiscard]] std::optional<std::filesystem::path> findBundle(const std::filesystem::path& program);
/// The art below a folder; while there is none, a library in which every symbol is missing.
[[nodiscard]] std::unique_ptr<Library> openArt(const std::filesystem::path& folder);

/// The running program's own file.
[[nodiscard]] std::filesystem::path runningProgram();

} // namespace vellmoor
