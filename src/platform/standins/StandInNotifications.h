#pragma once

#include "runtime/Signal.h"
#include "runtime/services/Notifications.h"

#include <cstdint>
#include <vector>

namespace vellmoor {

class Stage;

/// Remote notifications of a desktop or headless device. Standing in for an iPhone it offers the three styles and
/// grants every subscription with a made-up token, the same for the same seed, between frames; standing in for
/// anything else it offers no style.
class StandInNotifications final : public Notifications {
public:
    StandInNotifications(bool offersStyles, std::uint64_t seed) : offersStyles(offersStyles), seed(seed) {}

    void attach(Stage& stage);
    void detach();

    [[nodiscard]] int supportedStyles() const override { return offersStyles ? 3 : 0; }
    void subscribe(NotificationHandlers handlers) override;

    [[nodiscard]] int subscriptions() const { return subscribed; }

private:
    bool offersStyles;
    std::uint64_t seed;
    Stage* stage = nullptr;
    int subscribed = 0;
    std::vector<NotificationHandlers> subscribers;
    std::vector<Connection> deliveries;
};

} // namespace vellmoor
