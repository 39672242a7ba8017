#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

struct ScreenSize {
    int width = 640;
    int height = 960;
};

/// The machine that the app runs on, and the app's installation there.
class Device {
public:
    virtual ~Device() = default;

    [[nodiscard]] virtual std::string manufacturer() const = 0;
    [[nodiscard]] virtual std::string operatingSystem() const = 0;
    /// In pixels.
    [[nodiscard]] virtual ScreenSize screen() const = 0;

    /// A file shipped with the app, such as "textfile/gift_tap.txt" or "assets/app.xml"; nothing when unreadable.
    [[nodiscard]] virtual std::optional<std::string> readBundled(const std::string& path) const = 0;
    /// Uniform in [0, 1).
    [[nodiscard]] virtual double random() = 0;

    virtual void keepAwake(bool awake) = 0;
    /// Hands an http or https address to the system's browser. Failures are only logged.
    virtual void openBrowser(const std::string& address) = 0;
    virtual void log(std::string_view line) = 0;
    /// A setting of the installation, such as "appServer" or "pushServer" (host and port); "" when it has none.
    [[nodiscard]] virtual std::string setting(std::string_view /*name*/) const { return {}; }
    /// Ends the app, without a further event, once the running handler has returned.
    virtual void exit(int code) = 0;
};

} // namespace vellmoor
