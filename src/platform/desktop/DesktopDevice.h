#pragma once

#include "platform/desktop/LaunchOptions.h"

#include <filesystem>
#include <map>
#include <optional>
#include <random>

namespace vellmoor {

/// This computer as the device that the launcher was told to stand for.
class DesktopDevice final : public Device {
public:
    DesktopDevice(const LaunchOptions& options, std::filesystem::path bundle);

    [[nodiscard]] std::string manufacturer() const override { return profile.manufacturer; }
    [[nodiscard]] std::string operatingSystem() const override { return profile.operatingSystem; }
    [[nodiscard]] ScreenSize screen() const override { return screenSize; }
    [[nodiscard]] std::optional<std::string> readBundled(const std::string& path) const override;
    [[nodiscard]] double random() override;
    void keepAwake(bool awake) override;
    void openBrowser(const std::string& address) override;
    void log(std::string_view line) override;
    void exit(int code) override { exitCode = code; }
    [[nodiscard]] std::string setting(std::string_view name) const override;

    /// An exit that the app has asked for; the host ends once the handler that asked has returned.
    [[nodiscard]] std::optional<int> exitRequested() const { return exitCode; }

private:
    DeviceProfile profile;
    ScreenSize screenSize;
    std::filesystem::path bundle;
    std::map<std::string, std::string, std::less<>> settings = buildSettings();
    std::mt19937_64 generator{std::random_device{}()};
    std::optional<int> exitCode;
};

} // namespace vellmoor
