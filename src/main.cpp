// vellmoor: the game in a window of the desktop, which stands in for a phone.

#include "system/Main.h"
#include "model/economy/TextTable.h"
#include "platform/desktop/DataLock.h"
#include "platform/desktop/DesktopHost.h"

#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
// SDL loads and unloads the display's and the sound's libraries itself, and what those keep to the end cannot be
// traced back; sanitised builds of the launcher therefore skip the leak check at exit, as the window tests do. The
// game's own code is leak-checked in the tests and the driver, which run it without SDL.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv) {
    using namespace vellmoor;

    auto parsed = parseLaunchOptions(argc, argv);
    if (const auto* code = std::get_if<int>(&parsed)) return *code;
    auto& options = std::get<LaunchOptions>(parsed);

    std::string reason;
    const auto lock = DataLock::acquire(options.dataDir, reason);
    if (!lock) {
        std::cerr << "vellmoor: " << reason << '\n';
        return 1;
    }
    const auto bundle = findBundle(runningProgram());
    if (!bundle) {
        std::cerr << "vellmoor: cannot find the game's assets beside " << runningProgram().string() << '\n';
        return 1;
    }
    try {
        DesktopHost host({options, *bundle});
        return host.run(gameEntry().launch);
    } catch (const HostError& error) {
        std::cerr << "vellmoor: " << error.what() << '\n';
        return 1;
    } catch (const TextTableError& error) {
        // A damaged installation stops before the save has been touched; the message names the file and the line.
        std::cerr << "vellmoor: the game's files are damaged: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        // A fault of the game, such as art that lacks what the code asks for: one line, and no core dump.
        std::cerr << "vellmoor: stopped by an error: " << error.what() << '\n';
        return 70;
    }
}
