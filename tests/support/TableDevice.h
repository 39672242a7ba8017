/*
 * Answers the app's device calls with values that a test sets beforehand, and keeps the browser
 * addresses for it to read afterwards. A bundled file is looked up in the test's table first and
 * then on disk, relative to the working directory.
 */
#pragma once

#include "runtime/services/Device.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vellmoor::testing_support {

/// A device whose shipped files are the checkout's own, unless a test puts a file of its own in their place or takes
/// one away.
class TableDevice final : public Device {
public:
    // Keys must match the asked path exactly. A key with an empty optional makes that file
    // missing, even if the disk has it.
    std::map<std::string, std::optional<std::string>> replaced;
    double nextRandom = 0;
    std::vector<std::string> opened;
    bool browserFails = false;

    [[nodiscard]] std::string manufacturer() const override { return "Vellmoor test"; }
    [[nodiscard]] std::string operatingSystem() const override { return "Linux"; }
    [[nodiscard]] ScreenSize screen() const override { return {}; }

    [[nodiscard]] std::optional<std::string> readBundled(const std::string& path) const override {
        if (const auto found = replaced.find(path); found != replaced.end()) return found->second;
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    [[nodiscard]] double random() override { return nextRandom; }

    void keepAwake(bool) override {}
    void openBrowser(const std::string& address) override {
        // Thrown before the address is noted, so a failed opening leaves no entry.
        if (browserFails) throw std::runtime_error("no browser");
        opened.push_back(address);
    }
    void log(std::string_view) override {}
    void exit(int) override {}
};

} // namespace vellmoor::testing_support
