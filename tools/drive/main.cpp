// vellmoor-drive: plays the real game on a virtual clock, without a window or a sound device, one command a line.

#include "system/Main.h"
#include "platform/headless/DeviceProfile.h"
#include "platform/headless/DriveSession.h"
#include "platform/headless/Harness.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    using namespace vellmoor;

    HarnessOptions options;
    std::string device = "linux";
    std::string screen = "640x960";
    CLI::App cli("Plays Vellmoor on a virtual clock, reading one command a line and answering each in JSON.",
                 "vellmoor-drive");
    cli.set_version_flag("--version", VELLMOOR_VERSION);
    cli.add_option("--data-dir", options.dataDir, "Where the app keeps its save")->required();
    cli.add_option("--device", device, "linux, windows, android or ios")->capture_default_str();
    cli.add_option("--screen", screen, "The device's screen in pixels, WxH")->capture_default_str();
    cli.add_option("--seed", options.seed, "Seeds the device's random numbers")->capture_default_str();
    cli.add_option("--clock", options.clockSeconds, "The wall clock at the start, in seconds since the epoch")
        ->capture_default_str();
    cli.add_option("--app-server", options.appServer, "HOST:PORT of the app server");
    cli.add_option("--push-server", options.pushServer, "HOST:PORT of the push server");
    // The strings for device and screen hold the user's values only after parse, so they are
    // converted here and not earlier. A bad value throws the same kind of error as CLI11's own
    // checks and leaves through one catch. --help and --version arrive there as well, and exit
    // gives status 0 for them.
    try {
        cli.parse(argc, argv);
        const auto kind = parseDeviceKind(device);
        if (!kind) throw CLI::ValidationError("--device", "must be linux, windows, android or ios, not " + device);
        const auto size = parseScreenSize(screen);
        if (!size) throw CLI::ValidationError("--screen", "must be WxH, such as 640x960, not " + screen);
        options.device = *kind;
        options.screen = *size;
    } catch (const CLI::ParseError& error) {
        return cli.exit(error);
    }

    // The search starts from the program's own path, and it comes before the data folder is made,
    // so a run without assets creates nothing on disk.
    const auto bundle = findBundle(runningProgram());
    if (!bundle) {
        std::cerr << "vellmoor-drive: cannot find the game's assets beside " << runningProgram() << '\n';
        return 1;
    }
    options.bundle = *bundle;

    std::error_code error;
    // With an error code this call does not throw, and a folder that already exists is no error,
    // so a later run can use the same one.
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        std::cerr << "vellmoor-drive: cannot make the data folder " << options.dataDir << ": " << error.message()
                  << '\n';
        return 1;
    }

    // The options must be complete by now, with device, screen and bundle filled in. The session
    // is built on the harness and declared after it, so it is destroyed first.
    Harness harness(options, gameEntry());
    DriveSession session(harness);
    for (std::string line; std::getline(std::cin, line);) {
        // Text that is not UTF-8, in a command or in the game, comes back with replacement characters.
        if (const auto answer = session.answer(line)) {
            // An indent of -1 keeps each answer on one line, as line breaks inside strings are
            // escaped. endl flushes, so a caller that waits for an answer before its next command
            // does not hang.
            std::cout << answer->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        }
    }
    return 0;
}
