#pragma once

#include <cstdint>

namespace vellmoor {

using Milliseconds = std::int64_t;

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

/// The device's clocks.
class Clock {
public:
    virtual ~Clock() = default;

    /// Since the epoch. The user can set this clock, so it may jump either way.
    [[nodiscard]] virtual Milliseconds wallTime() const = 0;
    /// Since the app was launched. Never goes back, and keeps counting while the computer sleeps.
    [[nodiscard]] virtual Milliseconds uptime() const = 0;
    /// In the device's time zone.
    [[nodiscard]] virtual TimeOfDay localTime() const = 0;
};

} // namespace vellmoor
