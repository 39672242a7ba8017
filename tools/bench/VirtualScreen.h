#pragma once

#include <string>

namespace vellmoor::bench {

/// An X server of its own, on a free display number, that ends with it.
class VirtualScreen {
public:
    VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;
    ~VirtualScreen();

    /// ":N", or empty when the server could not be started.
    [[nodiscard]] const std::string& name() const { return display; }

private:
    int pid = -1;
    std::string display;
};

} // namespace vellmoor::bench
