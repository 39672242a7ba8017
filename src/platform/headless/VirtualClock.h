#pragma once

#include "runtime/services/Clock.h"

namespace vellmoor {

/// A clock that moves only when it is told to, so that a run can be repeated exactly. Local time is UTC.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(Milliseconds wallStart) : wallStart(wallStart) {}

    [[nodiscard]] Milliseconds wallTime() const override { return wallStart + elapsed; }
    [[nodiscard]] Milliseconds uptime() const override { return elapsed - launchedAt; }
    [[nodiscard]] TimeOfDay localTime() const override;

    /// Time since the clock was made.
    [[nodiscard]] Milliseconds now() const { return elapsed; }
    /// Moves on to a later moment; an earlier one is ignored.
    void advanceTo(Milliseconds moment) {
        if (moment > elapsed) elapsed = moment;
    }
    void advanceBy(Milliseconds span) { advanceTo(elapsed + span); }
    /// Uptime counts from here.
    void markLaunch() { launchedAt = elapsed; }
    /// Sets the wall clock forward or back, as a player who changes the device's date does. Uptime and the timers,
    /// which run on `now`, go on as before.
    void shiftWallTime(Milliseconds span) { wallStart += span; }

private:
    Milliseconds wallStart;
    Milliseconds elapsed = 0;
    Milliseconds launchedAt = 0;
};

} // namespace vellmoor
