/*
 * Splits the wall time into the hour, minute and second of its day, so that 3,661,000 ms reads
 * 1:01:01.
 */
#include "platform/headless/VirtualClock.h"

namespace vellmoor {

TimeOfDay VirtualClock::localTime() const {
    constexpr Milliseconds day = 86'400'000;
    // The added day lifts a negative remainder: -1000 ms becomes 86,399 seconds, or 23:59:59.
    const auto sinceMidnight = ((wallTime() % day) + day) % day / 1000;
    return {static_cast<int>(sinceMidnight / 3600), static_cast<int>(sinceMidnight / 60 % 60),
            static_cast<int>(sinceMidnight % 60)};
}

} // namespace vellmoor
