#pragma once

#include "runtime/services/Clock.h"

namespace vellmoor {

/// The computer's clocks. Uptime counts from the clock's making, also while the computer sleeps.
class DesktopClock final : public Clock {
public:
    DesktopClock();

    [[nodiscard]] Milliseconds wallTime() const override;
    [[nodiscard]] Milliseconds uptime() const override;
    [[nodiscard]] TimeOfDay localTime() const override;

private:
    Milliseconds bootAtStart;
};

} // namespace vellmoor
