/*
 * Turns the system's clock readings into the milliseconds and time of day that the app asks for.
 * The boot count read at construction is the one value kept, and uptime is measured against it.
 */
#include "platform/desktop/DesktopClock.h"

#include <chrono>
#include <ctime>

namespace vellmoor {
namespace {

Milliseconds sinceBoot() {
    // Unlike the monotonic clock, this one goes on while the computer is suspended.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // The part below a millisecond is cut off: 12 s and 345,678,901 ns give 12,345.
    return static_cast<Milliseconds>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

} // namespace

DesktopClock::DesktopClock() : bootAtStart(sinceBoot()) {}

Milliseconds DesktopClock::wallTime() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Milliseconds DesktopClock::uptime() const {
    return sinceBoot() - bootAtStart;
}

TimeOfDay DesktopClock::localTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace vellmoor
