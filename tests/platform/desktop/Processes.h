#pragma once

#include <filesystem>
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

/// An X server of its own for one test, on a free display number, that ends with it.
class VirtualDisplay {
public:
    VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// ":N", or empty when the server could not be started.
    [[nodiscard]] const std::string& name() const { return display; }

private:
    int pid = -1;
    std::string display;
};

} // namespace vellmoor
