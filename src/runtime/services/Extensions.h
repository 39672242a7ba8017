#pragma once

#include "runtime/display/Image.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vellmoor {

/// One argument of a call into a native extension; a picture crosses as a PNG.
using ExtensionValue = std::variant<std::string, bool, int, ImagePtr>;

/// A call that the native side could not take: no such extension on this device, or it failed.
class ExtensionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The native extensions that the device brings, each known by its context id.
class Extensions {
public:
    virtual ~Extensions() = default;

    /// Sends one call to the extension of `context`; its answer as text, "" for none. Throws `ExtensionError`.
    virtual std::string call(std::string_view context, std::string_view function,
                             const std::vector<ExtensionValue>& args) = 0;
    /// The status events of an extension: how the native side speaks first. One listener a context, taken by value
    /// because an implementation keeps it.
    virtual void onStatus(std::string_view /*context*/,
                          // NOLINTNEXTLINE(performance-unnecessary-value-param): kept by implementations
                          std::function<void(const std::string& code, const std::string& level)> /*listener*/) {}
};

/// An argument as a log line or a call record shows it.
[[nodiscard]] inline std::string describe(const ExtensionValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const auto* number = std::get_if<int>(&value)) return std::to_string(*number);
    const auto& picture = std::get<ImagePtr>(value);
    if (!picture) return "no picture";
    return "picture " + std::to_string(static_cast<int>(picture->width())) + " x " +
           std::to_string(static_cast<int>(picture->height()));
}

} // namespace vellmoor
