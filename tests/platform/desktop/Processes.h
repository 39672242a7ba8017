#pragma once

#include "VirtualScreen.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vellmoor {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs a program without a shell, feeding it `input`, and waits for it to end. The `unset` names are taken out of
/// its environment; it runs in `folder` when one is given.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input = {},
                      const std::vector<std::string>& unset = {}, const std::filesystem::path& folder = {});

/// A program's sibling in the build folder, such as "vellmoor-drive".
std::filesystem::path builtProgram(const std::string& name);

/// The real program, started without a shell in an environment of the test's choosing (`extraEnvironment` entries
/// "NAME=value" replace inherited ones), ended by SIGTERM at the latest when it goes.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment);
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram() { (void)end(); }

    [[nodiscard]] bool started() const { return pid > 0; }

    /// Asks it to close, as a desktop does, and waits; its exit status, or nothing when it did not end by itself.
    std::optional<int> end();
    /// Waits for it to end by itself; its exit status, or nothing when it did not end within `limit` or was killed.
    std::optional<int> waitForExit(std::chrono::milliseconds limit);

private:
    int pid = -1;
};

/// An X server of its own for one test: the bench's.
using VirtualDisplay = bench::VirtualScreen;

} // namespace vellmoor
