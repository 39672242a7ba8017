/*
 * Checks the third page, levels 7 to 9, where a slot can own two clips: slot 1 has machine1 and
 * machine2, the train and its station, slot 2 has machine3 and machine4, the fountain and its
 * waterway, and slot 3 has the chimney, machine5. _play_loop moves the train and turns the
 * fountain, and the sounds come from it as well. The whistle follows the train's turns and returns
 * to the screen, the puff follows the step count, and the fountain's sound follows the clock.
 */
#include "town/scenery/Fukei3.h"

#include "town/scenery/SceneryFixture.h"

namespace vellmoor {
namespace {

class Fukei3Test : public testing::SceneryTest {
protected:
    Fukei3& page(int level) {
        auto made = std::make_shared<Fukei3>(level, services());
        stage.content().addChild(made);
        stage.settle();
        made->_set(level, 7, 10);
        return *made;
    }
};

TEST_F(Fukei3Test, WhatEachBuildingLevelRunsAndSoundsOnTheFirstStep) {
    struct Case {
        int level;
        Milliseconds appRan;
        bool train, fountain, chimney;
        int sl, water, smoke;
    };
    // The two level 9 cases differ only in the clock: 20 s is under the fountain's thirty-second
    // wait and 60 s is over it, so the wait holds for the very first sound as well.
    for (const Case c : {Case{7, 60'000, false, false, false, 0, 0, 0}, Case{8, 60'000, true, false, false, 1, 0, 0},
                         Case{9, 60'000, true, true, false, 1, 1, 0}, Case{9, 20'000, true, true, false, 1, 0, 0},
                         Case{10, 60'000, true, true, true, 1, 1, 1}}) {
        SCOPED_TRACE(c.level);
        sounds.clear();
        clock.now = c.appRan;
        Fukei3& p = page(c.level);
        EXPECT_EQ(p.running(1), c.train);
        EXPECT_EQ(p.running(2), c.fountain);
        EXPECT_EQ(p.running(3), c.chimney);
        EXPECT_EQ(p.clip("machine2._kaihou").visible(), c.train) << "the station comes with the train";
        EXPECT_EQ(p.clip("machine4._kaihou").visible(), c.fountain) << "the waterway with the fountain";
        for (int n = 1; n <= 6; ++n) EXPECT_TRUE(p.clip("back_machine" + std::to_string(n) + "._kaihou").visible());
        p._play_loop();
        EXPECT_EQ(heard("se_sl"), c.sl);
        EXPECT_EQ(heard("machi_3_2"), c.water);
        EXPECT_EQ(heard("machi_3_3"), c.smoke);
        p.removeFromParent();
    }
}

TEST_F(Fukei3Test, TheTrainShuttlesBeyondTheTrackAndSoundsAtEachTurn) {
    Fukei3& p = page(10);
    Clip& train = p.clip("machine1");
    p._play_loop();
    sounds.clear();
    int steps = 1;
    while (!p.movingRight() && steps < 500) {
        p._play_loop();
        ++steps;
    }
    EXPECT_EQ(train.position(), p.leftTurn());
    EXPECT_EQ(train.scaleX(), -1) << "it faces the way it goes";
    EXPECT_EQ(heard("se_sl"), 1);
    while (p.movingRight() && steps < 1000) p._play_loop();
    EXPECT_EQ(train.position(), p.rightTurn());
    EXPECT_EQ(train.scaleX(), 1);
    EXPECT_EQ(heard("se_sl"), 2);

    p._stop();
    const Point stood = train.position();
    p._play();
    p._play_loop();
    EXPECT_EQ(heard("se_sl"), 3) << "once on its first step back";
    // The page was left at the right turn, so the train goes on leftwards from the point where it
    // stood; leaving neither resets its place nor its direction.
    EXPECT_EQ(train.x(), stood.x - Fukei3::sl_speed);
}

TEST_F(Fukei3Test, TheFountainWaitsThirtySecondsAndTheChimneyPuffsEveryFortySteps) {
    clock.now = 31'000;
    Fukei3& p = page(10);
    // 31 s is past the fountain's wait, and 4 s more is too short for a second sound. The chimney
    // puffs on step 1 and once in each of the two 40-step turns, which makes 3.
    for (int step = 0; step < 80; ++step) frame(p); // 4 s at 50 ms a step
    EXPECT_EQ(heard("machi_3_2"), 1);
    EXPECT_EQ(heard("machi_3_3"), 3) << "on the first step and once in each 40-step turn";
    const double angle = p.clip("machine3._kaihou").child<Node>("_bristane").rotation();
    p._play_loop();
    EXPECT_DOUBLE_EQ(p.clip("machine3._kaihou").child<Node>("_bristane").rotation(), angle + 3);
    // About 34 s have now passed since the fountain last sounded, though only one more step is
    // taken.
    clock.now += 30'000;
    p._play_loop();
    EXPECT_EQ(heard("machi_3_2"), 2);
}

TEST_F(Fukei3Test, LeavingCutsTheTrainAndTheFountainAndComingBackWhistlesOnce) {
    std::vector<std::string> stopped;
    SceneryServices given = services();
    given.stop_se = [&stopped](std::string_view name) { stopped.emplace_back(name); };
    clock.now = 31'000;
    auto made = std::make_shared<Fukei3>(10, given);
    stage.content().addChild(made);
    made->_set(10, 7, 10);
    Fukei3& p = *made;
    frame(p);
    ASSERT_EQ(heard("machi_3_2"), 1);
    p._stop();
    EXPECT_EQ(stopped, (std::vector<std::string>{"se_sl", "machi_3_2"})) << "the sounds of a page off screen are cut";
    // Leaving cuts the fountain's sound but keeps the time of it. Some 10 s later about 20 s of
    // the wait are still to run, so the page must stay without that sound after coming back.
    clock.now += 10'000;
    sounds.clear();
    p._play();
    frame(p);
    frame(p);
    EXPECT_EQ(heard("se_sl"), 1) << "the train whistles once on its first step back";
    EXPECT_EQ(heard("machi_3_2"), 0) << "the fountain still waits for thirty seconds since it last sounded";
}

TEST_F(Fukei3Test, RestoringTheStationFadesBothClipsAndStartsTheTrainUnderTheLights) {
    Fukei3& p = page(7);
    p._charge_set(7);
    for (int m = 1; m <= 3; ++m) EXPECT_TRUE(p.lights().light(m).visible());
    // The first 20 calls are the fade, after which the station is fully shown; call 21 sets the
    // train running.
    for (int call = 0; call < 20; ++call) EXPECT_TRUE(p._charge_ok_loop(7));
    EXPECT_FALSE(p.running(1));
    EXPECT_EQ(p.clip("machine2._kaihou").alpha(), 1);
    EXPECT_TRUE(p._charge_ok_loop(7));
    EXPECT_TRUE(p.running(1));
    const double x = p.clip("machine1").x();
    p._play_loop();
    EXPECT_EQ(heard("se_sl"), 1);
    EXPECT_EQ(p.clip("machine1").x(), x - Fukei3::sl_speed);
    while (p._charge_ok_loop(7)) {
    }
    EXPECT_FALSE(p.clip("machine1.mikaihou").visible());
    EXPECT_FALSE(p.clip("machine2.mikaihou").visible());

    p._charge_set(8);
    EXPECT_TRUE(p.lights().light(2).visible());
    EXPECT_FALSE(p.lights().light(3).visible()) << "two lights for the fountain";
}

TEST_F(Fukei3Test, TheChimneyPlaysItsFirstPuffOnceAndThenLoops) {
    Fukei3& p = page(10);
    Clip& chimney = p.clip("machine5._kaihou");
    // The stage alone drives the chimney here, without _play_loop. After 100 advances it stands at
    // frame 22 or later and _insmoke, the first puff, has stopped.
    for (int step = 0; step < 100; ++step) stage.advance();
    EXPECT_GE(chimney.frame(), 22);
    EXPECT_FALSE(chimney.clip("_insmoke").playing());
    p._remove();
    EXPECT_FALSE(chimney.clip("_smoke2._smoke8").playing());
    EXPECT_FALSE(chimney.clip("_smoke9").playing());
}

} // namespace
} // namespace vellmoor
