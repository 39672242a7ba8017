#include "runtime/Timers.h"

#include <algorithm>

namespace vellmoor {

Connection Timers::after(Milliseconds delay, std::function<void()> action) {
    return add(std::max<Milliseconds>(delay, 0), 0, std::move(action));
}

Connection Timers::every(Milliseconds period, std::function<void()> action) {
    // A period of nothing would fire without end.
    const Milliseconds step = std::max<Milliseconds>(period, 1);
    return add(step, step, std::move(action));
}

Connection Timers::add(Milliseconds delay, Milliseconds period, std::function<void()> action) {
    std::erase_if(timers, [](const auto& timer) { return !timer->attached; });
    auto timer = std::make_shared<Timer>();
    timer->due = clock.uptime() + delay;
    timer->period = period;
    timer->action = std::move(action);
    timers.push_back(timer);
    return Connection(timer);
}

void Timers::fire() {
    const Milliseconds now = clock.uptime();
    std::vector<std::shared_ptr<Timer>> due;
    for (const auto& timer : timers) {
        if (timer->attached && timer->due <= now) due.push_back(timer);
    }
    if (due.empty()) return;
    // Earliest first; timers due at the same moment in the order in which they were set.
    std::stable_sort(due.begin(), due.end(), [](const auto& one, const auto& other) { return one->due < other->due; });
    for (const auto& timer : due) {
        if (!timer->attached) continue; // cancelled by an earlier one
        if (timer->period == 0) {
            timer->attached = false;
        } else {
            timer->due += timer->period;
            if (timer->due <= now) timer->due = now + timer->period;
        }
        // The action may cancel this timer or others, or set new ones; those wait for the next call.
        timer->action();
    }
    std::erase_if(timers, [](const auto& timer) { return !timer->attached; });
}

std::optional<Milliseconds> Timers::nextDue() const {
    std::optional<Milliseconds> next;
    for (const auto& timer : timers) {
        if (timer->attached && (!next || timer->due < *next)) next = timer->due;
    }
    return next;
}

} // namespace vellmoor
