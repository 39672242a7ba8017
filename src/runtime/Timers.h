#pragma once

#include "runtime/Signal.h"
#include "runtime/services/Clock.h"

#include <optional>

namespace vellmoor {

/// One-shot and repeating timers on the uptime clock. They go on at frame rate 0; dropping the connection cancels one.
class Timers {
public:
    explicit Timers(const Clock& clock) : clock(clock) {}

    Connection after(Milliseconds delay, std::function<void()> action);
    /// A repeating timer that falls behind fires once, not once for every period that it missed.
    Connection every(Milliseconds period, std::function<void()> action);

    /// Runs what is due, earliest first.
    void fire();
    /// The uptime at which the next timer is due, so that a host knows how long it may sleep.
    [[nodiscard]] std::optional<Milliseconds> nextDue() const;

private:
    struct Timer : Connection::Link {
        Milliseconds due = 0;
        Milliseconds period = 0; // 0: fires once
        std::function<void()> action;
    };

    Connection add(Milliseconds delay, Milliseconds period, std::function<void()> action);

    const Clock& clock;
    std::vector<std::shared_ptr<Timer>> timers;
};

} // namespace vellmoor
