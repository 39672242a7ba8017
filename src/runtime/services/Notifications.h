#pragma once

#include <functional>
#include <string>

namespace vellmoor {

/// What the device's remote-notification service tells its subscriber. All arrive on the frame thread.
struct NotificationHandlers {
    /// The device token, once the subscription is granted.
    std::function<void(const std::string& token)> token;
    std::function<void(const std::string& payload)> notification;
    std::function<void(const std::string& status)> status;
};

/// The device's remote notifications.
class Notifications {
public:
    virtual ~Notifications() = default;

    /// How many notification styles (alert, badge, sound) the device offers; 0 where it offers none.
    [[nodiscard]] virtual int supportedStyles() const = 0;
    /// Asks for notifications; the handlers are kept for the app's life.
    virtual void subscribe(NotificationHandlers handlers) = 0;
};

} // namespace vellmoor
