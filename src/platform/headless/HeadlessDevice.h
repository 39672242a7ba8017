#pragma once

#include "platform/headless/DeviceProfile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <random>

namespace vellmoor {

class CallLog;

/// A device without a screen: it reports the strings of the device it stands for, draws random numbers from a seed,
/// and notes the addresses that the app opens. A request to end the app waits for the host to act on it.
class HeadlessDevice final : public Device {
public:
    struct Options {
        DeviceKind kind = DeviceKind::Linux;
        ScreenSize screen;
        std::uint64_t seed = 0;
        std::filesystem::path bundle;
        std::map<std::string, std::string, std::less<>> settings;
    };

    HeadlessDevice(Options options, CallLog& log);

    [[nodiscard]] std::string manufacturer() const override { return profile.manufacturer; }
    [[nodiscard]] std::string operatingSystem() const override { return profile.operatingSystem; }
    [[nodiscard]] ScreenSize screen() const override { return options.screen; }
    [[nodiscard]] std::optional<std::string> readBundled(const std::string& path) const override;
    [[nodiscard]] double random() override;
    void keepAwake(bool /*awake*/) override {}
    void openBrowser(const std::string& address) override;
    void log(std::string_view line) override;
    void exit(int code) override { exitCode = code; }
    [[nodiscard]] std::string setting(std::string_view name) const override;

    /// The code of an exit that the app has asked for and the host has not yet carried out.
    [[nodiscard]] std::optional<int> exitRequested() const { return exitCode; }
    void clearExit() { exitCode.reset(); }

private:
    Options options;
    DeviceProfile profile;
    CallLog& calls;
    std::mt19937_64 generator;
    std::optional<int> exitCode;
};

} // namespace vellmoor
