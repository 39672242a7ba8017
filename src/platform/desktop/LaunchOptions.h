#pragma once

#include "platform/headless/DeviceProfile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace vellmoor {

/// What the launcher is told about the device it stands for.
struct LaunchOptions {
    DeviceKind device = DeviceKind::Linux;
    ScreenSize screen;
    std::filesystem::path dataDir;
};

/// The launcher's options, or the exit code with which to end at once: after --help and --version (0, text on
/// standard output), or a bad option (non-zero, one line on standard error).
[[nodiscard]] std::variant<LaunchOptions, int> parseLaunchOptions(int argc, const char* const* argv);

/// $XDG_DATA_HOME/vellmoor, or ~/.local/share/vellmoor; empty when neither is known.
[[nodiscard]] std::filesystem::path defaultDataDir();

} // namespace vellmoor
