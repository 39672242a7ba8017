/*
 * Checks timers against a clock that is moved by hand. Nothing runs when the clock changes; due
 * actions run inside fire(), and a timer lasts as long as its connection.
 */
#include "runtime/Timers.h"

#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

TEST(Timers, OneShotsFireOnceEarliestFirst) {
    test::ManualClock clock;
    Timers timers(clock);
    std::string fired;
    auto late = timers.after(300, [&] { fired += "late "; });
    auto early = timers.after(100, [&] { fired += "early "; });
    auto cancelled = timers.after(50, [&] { fired += "cancelled "; });
    cancelled.disconnect();
    // The cancelled timer, due at 50, no longer counts.
    EXPECT_EQ(timers.nextDue(), 100);
    clock.now = 99;
    timers.fire();
    EXPECT_EQ(fired, "");
    // Both are overdue now and run by due time, not in the order they were set.
    clock.now = 1000;
    timers.fire();
    timers.fire();
    EXPECT_EQ(fired, "early late ");
    EXPECT_EQ(timers.nextDue(), std::nullopt);
    EXPECT_FALSE(early.connected());
}

TEST(Timers, ARepeatingTimerThatFallsBehindFiresOnceAndKeepsItsPace) {
    test::ManualClock clock;
    Timers timers(clock);
    int count = 0;
    auto tick = timers.every(100, [&] { ++count; });
    clock.now = 100;
    timers.fire();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(timers.nextDue(), 200);
    clock.now = 1050; // nine periods missed
    timers.fire();
    EXPECT_EQ(count, 2);
    // The next period counts from the moment of firing, 1050 + 100, so missed periods are not made
    // up.
    EXPECT_EQ(timers.nextDue(), 1150);
    // Assigning an empty connection cancels the timer.
    tick = {};
    clock.now = 5000;
    timers.fire();
    EXPECT_EQ(count, 2);
}

TEST(Timers, AnActionMayCancelOrSetTimers) {
    test::ManualClock clock;
    Timers timers(clock);
    std::string fired;
    Connection second;
    Connection third;
    auto first = timers.after(10, [&] {
        fired += "1";
        second.disconnect();
        // With no delay it is already due at 10, yet it must not run within the same call.
        third = timers.after(0, [&] { fired += "3"; });
    });
    second = timers.after(10, [&] { fired += "2"; });
    clock.now = 10;
    timers.fire();
    EXPECT_EQ(fired, "1") << "one set meanwhile waits for the next call";
    timers.fire();
    EXPECT_EQ(fired, "13");
}

TEST(Timers, CountPastThirtyTwoBits) {
    test::ManualClock clock;
    clock.now = Milliseconds{1} << 33; // about 99 days
    Timers timers(clock);
    bool fired = false;
    // Cut to 32 bits, both the start time and the delay would be 0 and the timer would fire at
    // once.
    auto timer = timers.after(Milliseconds{1} << 32, [&] { fired = true; });
    EXPECT_EQ(timers.nextDue(), (Milliseconds{1} << 33) + (Milliseconds{1} << 32));
    clock.now += (Milliseconds{1} << 32) - 1;
    timers.fire();
    EXPECT_FALSE(fired);
    clock.now += 1;
    timers.fire();
    EXPECT_TRUE(fired);
}

} // namespace
} // namespace vellmoor
