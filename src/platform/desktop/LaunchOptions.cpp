/*
 * Turns the command line into launch options or an exit code. The text values are parsed by CLI11
 * first and checked afterwards, and the checks throw the library's own errors, so that every bad
 * option ends in the same handler.
 */
#include "platform/desktop/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#ifndef VELLMOOR_VERSION
#define VELLMOOR_VERSION "0"
#endif

namespace vellmoor {

std::filesystem::path defaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts. With XDG_DATA_HOME set to "data" and HOME to "/home/u", the
    // result is /home/u/.local/share/vellmoor.
    if (dataHome && *dataHome == '/') return std::filesystem::path(dataHome) / "vellmoor";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".local" / "share" / "vellmoor";
    return {};
}

std::variant<LaunchOptions, int> parseLaunchOptions(int argc, const char* const* argv) {
    LaunchOptions options;
    std::string device = "linux";
    std::string screen = "640x960";
    std::string dataDir;
    CLI::App cli("Vellmoor: bring a dark town back to life with the power of fifteen machines.", "vellmoor");
    cli.set_version_flag("--version", "vellmoor " VELLMOOR_VERSION);
    cli.add_option("--device", device, "The device to stand for: linux, windows, android or ios")
        ->capture_default_str();
    cli.add_option("--screen", screen, "The device's screen in pixels, WxH")->capture_default_str();
    cli.add_option("--data-dir", dataDir, "Where the save is kept (default: $XDG_DATA_HOME/vellmoor)");
    try {
        cli.parse(argc, argv);
        const auto kind = parseDeviceKind(device);
        if (!kind) throw CLI::ValidationError("--device: must be linux, windows, android or ios, not " + device);
        const auto size = parseScreenSize(screen);
        if (!size) throw CLI::ValidationError("--screen: must be WxH, such as 640x960, not " + screen);
        options.device = *kind;
        options.screen = *size;
        options.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
        // The default is empty when neither variable holds an absolute path; stopping here keeps
        // an empty folder out of the returned options.
        if (options.dataDir.empty()) throw CLI::ValidationError("--data-dir: needed where HOME is not set");
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        // The help and version requests derive from ParseError too, so their handlers must stand
        // before the general one, or they would be reported as errors.
        std::cout << cli.version() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "vellmoor: " << error.what() << " (see --help)\n";
        // A code of 0 would tell the caller that the launch went well, so it becomes 2.
        return error.get_exit_code() == 0 ? 2 : error.get_exit_code();
    }
    return options;
}

} // namespace vellmoor
