/*
 * Checks the last page, from level 13 on, where the town is one picture that walks. Slot 1 frees
 * the legs, slot 2 the wings and slot 3 the balloon, which shrinks the town; slot 4 is the final
 * restoration, which freezes it. _play_loop steps the legs, and the leg's frame decides whether
 * the ground band moves. The two restorations played through here last two passes of the lights,
 * with no fade calls before them.
 */
#include "town/scenery/Fukei5.h"

#include "town/scenery/SceneryFixture.h"

#include <cmath>

namespace vellmoor {
namespace {

class Fukei5Test : public testing::SceneryTest {
protected:
    Fukei5& page(int level) {
        auto made = std::make_shared<Fukei5>(level, services());
        made->setEndBars([this] { ++barsSent; });
        stage.content().addChild(made);
        made->_set(level, 13, 99); // as the pager does, before the page's first frame
        stage.settle();
        return *made;
    }
    [[nodiscard]] static bool hasMark(Fukei5& p, int slot) {
        // The marks hang under picture(), not directly under the page, so its children are the
        // ones to search.
        const auto& kids = p.picture().children();
        return std::any_of(kids.begin(), kids.end(),
                           [&](const auto& kid) { return kid->name() == "_chunyu" + std::to_string(slot); });
    }
    [[nodiscard]] int lightLength() { return static_cast<int>(cache._light_effect_cash().size()); }

    int barsSent = 0;
};

TEST_F(Fukei5Test, WhatEachBuildingLevelShows) {
    struct Case {
        int level;
        bool tied, walking, wings, balloon;
        double scale;
        std::array<bool, 5> marks;
    };
    // The marks are indexed by slot and entry 0 stands for nothing: at level 16 only slot 4 still
    // has its mark.
    for (const Case& c : {Case{13, true, false, false, false, 1.0, {false, true, true, true, true}},
                          Case{14, false, true, false, false, 1.0, {false, false, true, true, true}},
                          Case{16, false, true, true, true, 0.8, {false, false, false, false, true}},
                          Case{17, false, true, true, true, 0.8, {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.level);
        sounds.clear();
        Fukei5& p = page(c.level);
        const double baseY = p.picture().y();
        EXPECT_EQ(p.picture().clip("_foot._himo1").visible(), c.tied);
        EXPECT_EQ(p.running(1), c.walking);
        EXPECT_EQ(p.picture().clip("_wing").playing(), c.wings);
        EXPECT_EQ(p.picture().clip("_balloon").playing(), c.balloon);
        EXPECT_DOUBLE_EQ(p.picture().scaleX(), c.scale);
        if (c.scale < 1) {
            EXPECT_GT(baseY, 615) << "the shrunk town stands lower";
        }
        for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(hasMark(p, slot), c.marks[slot]) << slot;
        for (int step = 0; step < 60; ++step) frame(p);
        EXPECT_EQ(heard("machi_henka"), 0);
        EXPECT_EQ(p.picture().clip("_wing").frame() > 1, c.wings) << "spread, or folded on its dull first frame";
        EXPECT_EQ(p.picture().clip("_balloon").frame() > 1, c.balloon);
        EXPECT_FALSE(p.frozen()) << "only the final restoration freezes the page";
        p.removeFromParent();
    }
}

TEST_F(Fukei5Test, TheLegsPushTheGroundOnlyInTheirPushingFramesAndStepAtTwoFootfalls) {
    Fukei5& p = page(14);
    Clip& leg = p.picture().clip("_foot._foot1");
    ASSERT_GE(leg.frameCount(), 48);
    const int cycle = leg.frameCount();
    for (int step = 0; step < cycle; ++step) {
        const int f = leg.frame();
        const double x = p.band().tile(1).x();
        p._play_loop();
        const bool pushed = p.band().tile(1).x() != x;
        // The leg's frame is read before the step. The ground moves on frames 8 to 24 and from 31
        // to the last but one; in a cycle of 48 frames that is 17 and 17, so 34 of the 48 steps
        // push.
        EXPECT_EQ(pushed, f > 7 && f < cycle && (f < 25 || f > 30)) << "leg frame " << f;
    }
    EXPECT_EQ(leg.frame(), 1) << "the cycle starts again";
    EXPECT_EQ(heard("machi_5_1"), 2);

    Fukei5& still = page(13);
    const double x = still.band().tile(1).x();
    for (int step = 0; step < 60; ++step) still._play_loop();
    EXPECT_EQ(still.band().tile(1).x(), x) << "a tied town does not walk";
    EXPECT_EQ(still.picture().clip("_foot._foot1").frame(), 1);
}

TEST_F(Fukei5Test, TheBalloonShrinksTheTownInEightFramesDuringItsLightShow) {
    Fukei5& p = page(15);
    const double baseY = p.picture().y();
    p._charge_set(15);
    EXPECT_FALSE(hasMark(p, 3));
    EXPECT_TRUE(p.lights().light(1).visible());
    EXPECT_TRUE(p.picture().clip("_balloon").playing());
    const int L = lightLength();
    int calls = 0;
    while (p._charge_ok_loop(15)) {
        ++calls;
        // The count includes the call just made: the seventh still leaves the town larger than 0.8
        // and the eighth brings it there, whatever the length of the lights.
        if (calls == 8) {
            EXPECT_NEAR(p.picture().scaleX(), 0.8, 1e-9);
        }
        if (calls == 7) {
            EXPECT_GT(p.picture().scaleX(), 0.8);
        }
        ASSERT_LT(calls, 1000);
    }
    EXPECT_EQ(calls, 2 * L);
    EXPECT_EQ(heard("machi_henka"), 2);
    EXPECT_GT(p.picture().y(), baseY);
    EXPECT_FALSE(p.lights().light(1).visible());
}

TEST_F(Fukei5Test, TheFinalRestorationFreezesTheTownSendsTheBarsAwayAndEndsSilently) {
    Fukei5& p = page(16);
    // Ten frames take the legs past frame 7, after which they push, so the band has already moved
    // and the freeze must hold it where it is, not at its start.
    for (int step = 0; step < 10; ++step) frame(p);
    p._charge_set(16);
    EXPECT_EQ(heard("machi_stop"), 1);
    EXPECT_EQ(barsSent, 1);
    EXPECT_TRUE(p.frozen());
    EXPECT_TRUE(hasMark(p, 4)) << "its mark stays until the end";
    EXPECT_FALSE(p.lights().light(1).visible());
    const double gear = p.picture().child<Node>("_gear1").rotation();
    const double band = p.band().tile(1).x();
    const int L = lightLength();
    int calls = 0;
    while (p._charge_ok_loop(16)) {
        // _play_loop goes on during the ending on purpose: the gear and the band must stand still
        // even though the page is still being stepped.
        p._play_loop();
        ++calls;
        ASSERT_LT(calls, 1000);
    }
    EXPECT_EQ(calls, 2 * L);
    EXPECT_EQ(heard("machi_henka"), 0);
    EXPECT_FALSE(hasMark(p, 4));
    EXPECT_EQ(p.picture().child<Node>("_gear1").rotation(), gear);
    EXPECT_EQ(p.band().tile(1).x(), band);
    EXPECT_FALSE(p.picture().clip("_sl1").playing());
    EXPECT_FALSE(p.picture().clip("_wing").playing());
}

TEST_F(Fukei5Test, TheTwoTrainsTakeTurnsAndTheSmokeLoops) {
    Fukei5& p = page(13);
    EXPECT_FALSE(p.secondTrainRuns());
    int steps = 0;
    // The limit ends the wait if the second train does not start. The count runs on into the next
    // loop, so both turns together get 400 frames.
    while (!p.secondTrainRuns() && steps < 200) {
        frame(p);
        ++steps;
    }
    ASSERT_LT(steps, 200);
    EXPECT_EQ(p.picture().clip("_sl2").frame(), 2);
    while (p.secondTrainRuns() && steps < 400) {
        frame(p);
        ++steps;
    }
    EXPECT_FALSE(p.secondTrainRuns()) << "and back to the first";
    // The smoke is watched only after both trains have had their turn, when it is already in its
    // loop; from then on it must stay between the two bounds for 100 frames.
    for (int step = 0; step < 100; ++step) {
        frame(p);
        EXPECT_GE(p.smokeFrame(), Fukei5::smokeLoopStart);
        EXPECT_LE(p.smokeFrame(), Fukei5::smokeLoopEnd);
    }
}

TEST_F(Fukei5Test, TheWingMarkBeatsItsSecondPairWithTheFirst) {
    Fukei5& p = page(14);
    Clip& mark = p.picture().clip("_chunyu2");
    // _in1 and _in3 carry the slow beat, and _in4 belongs to the fast one. Resting on frame 24,
    // _in3 has to go to frame 2 in the same call as _in1, or the two would beat apart.
    EXPECT_EQ(mark.clip("_in3").frame(), 24);
    p._charge_anim(1);
    EXPECT_EQ(mark.clip("_in1").frame(), 2);
    EXPECT_EQ(mark.clip("_in3").frame(), 2) << "the slow pair starts together";
    for (int step = 0; step < 30; ++step) {
        stage.advance();
        p._charge_anim(3);
    }
    EXPECT_EQ(mark.frame(), 2) << "the fast mark once the slow loop ended";
    EXPECT_TRUE(mark.clip("_in4").playing());
}

TEST_F(Fukei5Test, FromTheThirdReturnTheBellStrikesThreeTimes) {
    clock.now = 5'000;
    Fukei5& p = page(17);
    for (int back = 1; back <= 3; ++back) {
        SCOPED_TRACE(back);
        sounds.clear();
        p._stop();
        p._play();
        // The page counts its returns over the rounds, so one page is used throughout. Sixty
        // frames, 3 s, leave time for the whole bell before the next return.
        for (int step = 0; step < 60; ++step) frame(p);
        EXPECT_EQ(heard("clockKane"), back >= 3 ? 3 : 0);
    }
}

} // namespace
} // namespace vellmoor
