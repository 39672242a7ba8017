/*
 * Checks the fourth page, levels 10 to 12, with the clock tower, windmill and gear in slots 1 to 3
 * over eleven background machines. The hands follow timeOfDay, which the tests set apart from the
 * clock that times the sounds. Three things ring the bell here: the end of the tower's
 * restoration, a return to the page from the third on, and midnight. The strokes themselves come
 * from _play_loop, and only once the tower runs.
 */
#include "town/scenery/Fukei4.h"

#include "town/scenery/SceneryFixture.h"

#include <cmath>

namespace vellmoor {
namespace {

class Fukei4Test : public testing::SceneryTest {
protected:
    Fukei4& page(int level) {
        auto made = std::make_shared<Fukei4>(level, services());
        stage.content().addChild(made);
        stage.settle();
        made->_set(level, 10, 13);
        return *made;
    }
    [[nodiscard]] Node& hand(Fukei4& p, const char* name) const { return p.clip("machine1._kaihou").child<Node>(name); }
    // Brings an angle into the range from -180 to 180, so that angles whole turns apart compare
    // equal: 304 and -56 both give -56.
    [[nodiscard]] static double turned(double degrees) { return std::remainder(degrees, 360.0); }
    [[nodiscard]] int lightLength() { return static_cast<int>(cache._light_effect_cash().size()); }
};

TEST_F(Fukei4Test, WhatEachBuildingLevelRunsAndSoundsOnItsFirstStep) {
    struct Case {
        int level;
        bool tower, windmill, gear;
        int windmillSounds, gearSounds;
    };
    for (const Case c : {Case{10, false, false, false, 0, 0}, Case{11, true, false, false, 0, 0},
                         Case{12, true, true, false, 1, 0}, Case{13, true, true, true, 1, 1}}) {
        SCOPED_TRACE(c.level);
        sounds.clear();
        clock.now = 60'000;
        Fukei4& p = page(c.level);
        EXPECT_EQ(p.running(1), c.tower);
        EXPECT_EQ(p.running(2), c.windmill);
        EXPECT_EQ(p.running(3), c.gear);
        for (int slot = 1; slot <= 3; ++slot) {
            const bool restored = c.level > 9 + slot;
            EXPECT_EQ(p.clip("machine" + std::to_string(slot) + "._kaihou").visible(), restored);
            // Looks through the page's own children instead of asking for the clip by name, since
            // a mark taken off the page can still be found by name.
            EXPECT_EQ(p.children().end() != std::find_if(p.children().begin(), p.children().end(),
                                                         [&](const auto& child) {
                                                             return child->name() == "_chunyu" + std::to_string(slot);
                                                         }),
                      !restored)
                << "a restored level carries no mark";
        }
        for (int n = 1; n <= 11; ++n) EXPECT_TRUE(p.clip("back_machine" + std::to_string(n) + "._kaihou").visible());
        p._play_loop();
        EXPECT_EQ(heard("machi_4_4"), c.windmillSounds);
        EXPECT_EQ(heard("machi_4_3"), c.gearSounds);
        EXPECT_EQ(heard("clockKane"), 0) << "building the page rings nothing";
        if (c.tower) {
            // The hands show 10:08:30: 180 degrees for the seconds, 48 for the minutes, and 304
            // for the hour, which is 300 plus half a degree for each of the 8 minutes.
            EXPECT_NEAR(turned(hand(p, "_sec").rotation()), turned(30 * 6), 1e-9);
            EXPECT_NEAR(turned(hand(p, "_min").rotation()), turned(8 * 6), 1e-9);
            EXPECT_NEAR(turned(hand(p, "_hour").rotation()), turned(10 * 30 + 8 * 0.5), 1e-9);
        }
        p.removeFromParent();
    }
}

TEST_F(Fukei4Test, TheWindmillAndTheGearKeepTheirPaceAndTheBackgroundAlwaysRuns) {
    clock.now = 10'000;
    Fukei4& p = page(13);
    const Point train = p.clip("back_machine7").position();
    const double fountain = p.clip("back_machine9._kaihou").child<Node>("_bristane").rotation();
    for (int step = 0; step < 120; ++step) frame(p); // 6 s at 50 ms a step
    // The first sounds come on step 1, and step 120 is 5.95 s later. That leaves room for the
    // windmill about 0, 2 and 4 s in and for the gear about 0 and 3 s in; one more of either would
    // need the full 6 s.
    EXPECT_EQ(heard("machi_4_4"), 3) << "at most once per 2 s";
    EXPECT_EQ(heard("machi_4_3"), 2) << "at most once per 3 s";
    EXPECT_NEAR(turned(p.clip("machine3._kaihou").rotation()), turned(-2.0 * 120), 1e-9);
    EXPECT_NEAR(turned(p.clip("machine2._kaihou").child<Node>("_in2").rotation()), turned(3.0 * 120), 1e-9);
    EXPECT_NE(p.clip("back_machine7").position(), train);
    EXPECT_NEAR(turned(p.clip("back_machine9._kaihou").child<Node>("_bristane").rotation()), turned(fountain + 3 * 120),
                1e-9);
}

TEST_F(Fukei4Test, RestoringTheClockTowerFadesLightsAndStrikesThreeTimesWhenTheShowEnds) {
    clock.now = 5'000;
    Fukei4& p = page(10);
    p._charge_set(10);
    EXPECT_TRUE(p.lights().light(1).visible());
    EXPECT_TRUE(p.lights().light(2).visible());
    const int L = lightLength();
    int calls = 0;
    while (p._charge_ok_loop(10)) {
        ++calls;
        if (calls == 21) {
            EXPECT_TRUE(p.running(1)) << "the clock runs from the first call after the fade";
            p._play_loop();
            EXPECT_NEAR(turned(hand(p, "_min").rotation()), turned(8 * 6), 1e-9)
                << "the hands jump to the time at once";
            EXPECT_EQ(heard("clockKane"), 0);
        }
        ASSERT_LT(calls, 1000);
    }
    // Counts the calls that answered true, 20 for the fade and the rest for two passes of the
    // lights; the call that answers false is not in it.
    EXPECT_EQ(calls, 20 + 2 * L);
    EXPECT_EQ(heard("machi_henka"), 2);
    EXPECT_FALSE(p.clip("machine1.mikaihou").visible());
    p._play_loop();
    EXPECT_EQ(heard("clockKane"), 1) << "the first stroke in the frame the show ends";
    int steps = 0;
    while (heard("clockKane") < 3 && steps < 200) {
        clock.now += 50;
        p._play_loop();
        ++steps;
    }
    // Twenty steps make exactly 1000 ms and bring no stroke, while step 21, at 1050 ms, does. The
    // second must be exceeded, not just reached.
    EXPECT_EQ(steps, 2 * 21) << "each further stroke a little more than a second after the last";
    for (int step = 0; step < 100; ++step) frame(p);
    EXPECT_EQ(heard("clockKane"), 3);
}

TEST_F(Fukei4Test, TheThirdReturnToThePageRingsAndEveryReturnWhistles) {
    clock.now = 5'000;
    Fukei4& p = page(11);
    p._play_loop();
    for (int back = 1; back <= 4; ++back) {
        SCOPED_TRACE(back);
        sounds.clear();
        p._stop();
        p._play();
        frame(p);
        EXPECT_EQ(heard("se_sl"), 1) << "once on the first step back";
        for (int step = 0; step < 60; ++step) frame(p);
        EXPECT_EQ(heard("clockKane"), back >= 3 ? 3 : 0);
    }
}

TEST_F(Fukei4Test, AtMidnightEveryCheckOfTheFirstSecondsRestartsTheBell) {
    clock.now = 5'000;
    Fukei4& p = page(11);
    timeOfDay = {23, 59, 58};
    for (int step = 0; step < 40; ++step) frame(p);
    EXPECT_EQ(heard("clockKane"), 0);
    const Milliseconds midnight = clock.now;
    for (int step = 0; step < 200; ++step) {
        // timeOfDay does not move by itself, so it is worked out from the clock: 200 steps of 50
        // ms take it through the first ten seconds of the day.
        const auto since = (clock.now - midnight) / 1000;
        timeOfDay = {0, 0, static_cast<int>(since)};
        frame(p);
    }
    const int strikes = heard("clockKane");
    // A single bell is 3 strokes, so 5 or more within ten seconds show that the count began again
    // while it was ringing.
    EXPECT_GE(strikes, 5);
    EXPECT_LE(strikes, 6);
}

TEST_F(Fukei4Test, ABellQueuedWhileTheTowerIsDarkWaitsForItToRun) {
    clock.now = 5'000;
    Fukei4& p = page(10);
    for (int back = 1; back <= 3; ++back) {
        p._stop();
        p._play();
    }
    for (int step = 0; step < 60; ++step) frame(p);
    EXPECT_EQ(heard("clockKane"), 0);
    p._charge_set(10);
    for (int call = 0; call < 21; ++call) EXPECT_TRUE(p._charge_ok_loop(10));
    // Unlike the restoration's own bell, which waits for the end of the show, one left over from
    // the returns strikes on the first step with the tower running, here at call 21.
    p._play_loop();
    EXPECT_EQ(heard("clockKane"), 1) << "the waiting bell strikes as soon as the tower runs";
}

} // namespace
} // namespace vellmoor
