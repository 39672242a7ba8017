/*
 * Grants each subscription made with styles on offer and a stage attached by a zero-delay timer on
 * that stage, which hands the subscriber its token after subscribe has returned.
 */
#include "platform/standins/StandInNotifications.h"

#include "runtime/display/Stage.h"

#include <random>

namespace vellmoor {

void StandInNotifications::attach(Stage& onStage) {
    detach();
    stage = &onStage;
}

void StandInNotifications::detach() {
    deliveries.clear();
    subscribers.clear();
    subscribed = 0;
    stage = nullptr;
}

void StandInNotifications::subscribe(NotificationHandlers handlers) {
    ++subscribed;
    if (!offersStyles || !stage) return;
    subscribers.push_back(std::move(handlers));
    // The timer remembers an index, not a reference, since a later subscribe may move the vector's
    // elements.
    const std::size_t index = subscribers.size() - 1;
    deliveries.push_back(stage->timers.after(0, [this, index] {
        // 32 bytes in hexadecimal, as a phone's token reads.
        std::mt19937_64 generator(seed ^ 0x9E3779B97F4A7C15ULL);
        static constexpr char digits[] = "0123456789abcdef";
        std::string token;
        for (int i = 0; i < 64; ++i) token.push_back(digits[generator() % 16]);
        if (subscribers[index].token) subscribers[index].token(token);
    }));
}

} // namespace vellmoor
