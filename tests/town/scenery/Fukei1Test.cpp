/*
 * Builds the town's first page at chosen levels, steps it by hand and checks what shows, moves and
 * sounds. _set(level, 1, 4) gives the page levels 1 to 3, one slot for each, and slot s runs from
 * the start once the level is above s. A restoration takes one _charge_set, then _charge_ok_loop
 * until it answers false, while _play_loop moves the machines. The tests set the clock, so
 * frame(p) can count as 50 ms and a bare _play_loop as no time.
 */
#include "town/scenery/Fukei1.h"

#include "town/scenery/SceneryFixture.h"

namespace vellmoor {
namespace {

class Fukei1Test : public testing::SceneryTest {
protected:
    Fukei1& page(int level) {
        Fukei1& built = build<Fukei1>();
        built._set(level, 1, 4);
        return built;
    }

    /// On the page: what the page took off it is still found by name, but no longer within it.
    static bool has(const Clip& page, std::string_view name) {
        const Node* found = page.findChild(name);
        // A name that findChild does not know gives null and counts as not on the page.
        return found && found->isWithin(page);
    }
    int lightFrames() { return static_cast<int>(cache._light_effect_cash().size()); }
};

TEST_F(Fukei1Test, BuiltDarkItRestsItsMarksDripsAndSendsTheRat) {
    Fukei1& p = page(1);
    EXPECT_TRUE(p.clip("_filter2").visible());
    EXPECT_FALSE(p.clip("_filter1").visible());
    for (int slot = 1; slot <= 3; ++slot) {
        const Clip& mark = p.clip("_chunyu" + std::to_string(slot));
        EXPECT_EQ(mark.frame(), 1);
        // The resting mark stands on the last frame of its loop. A mark begins a new loop at the
        // end of the current one, so from here the first call can go straight to frame 2.
        EXPECT_EQ(mark.clip("_in1").frame(), mark.clip("_in1").frameCount());
        EXPECT_FALSE(p.clip("machine" + std::to_string(slot) + "._kaihou").visible());
        EXPECT_FALSE(p.running(slot));
    }

    p._charge_anim(1); // the first injecting frame restarts the slow loop at once
    EXPECT_EQ(p.clip("_chunyu1._in1").frame(), 2);

    Clip& rat = p.clip("rat1");
    const double ratStart = rat.x();
    for (int step = 1; step <= 81; ++step) frame(p);
    EXPECT_EQ(rat.x(), ratStart) << "the rat waits 81 steps";
    frame(p);
    EXPECT_EQ(rat.x(), ratStart - Fukei1::ratSpeed);

    sounds.clear();
    // 82 steps have already run, but any 192 steps in a row hold three drops 64 steps apart, so
    // the count does not depend on where the window starts.
    for (int step = 0; step < 64 * 3; ++step) frame(p);
    EXPECT_EQ(heard("shizuku"), 3) << "one drop every 64 steps";
    EXPECT_EQ(heard("machi_1_2"), 0);
    EXPECT_EQ(heard("fall"), 0);
}

TEST_F(Fukei1Test, BuiltLaterItShowsEachEarlierLevelRunningAtOnce) {
    struct Case {
        int level;
        bool bulbs, boiler, arm;
    };
    for (const Case c : {Case{2, true, false, false}, Case{3, true, true, false}, Case{4, true, true, true},
                         Case{17, true, true, true}}) {
        SCOPED_TRACE(c.level);
        Fukei1& p = page(c.level);
        EXPECT_FALSE(has(p, "_filter2")) << "the darkness has lifted";
        EXPECT_TRUE(p.clip("_filter1").visible());
        const bool runs[] = {false, c.bulbs, c.boiler, c.arm};
        for (int slot = 1; slot <= 3; ++slot) {
            EXPECT_EQ(p.running(slot), runs[slot]) << slot;
            EXPECT_EQ(p.clip("machine" + std::to_string(slot) + "._kaihou").visible(), runs[slot]) << slot;
            EXPECT_EQ(has(p, "_chunyu" + std::to_string(slot)), !runs[slot]) << slot;
        }
        EXPECT_TRUE(p.clip("machine1.mikaihou").visible()) << "the dark bulbs stay under the lit ones";
        if (c.boiler) {
            EXPECT_FALSE(p.clip("machine2.mikaihou").visible());
        }
        p.removeFromParent();
    }
}

TEST_F(Fukei1Test, TheBoilerHissesAtMostOnceASecondAndTheArmDropsScrapEvery59Steps) {
    clock.now = 60'000; // the app has run a minute
    Fukei1& p = page(4);
    frame(p);
    EXPECT_EQ(heard("machi_1_2"), 1) << "at once";
    // The first hiss came at 0 ms. Nineteen frames bring 950 ms, still too early; the next two
    // bring 1000 and 1050 ms, so the second hiss is due whether or not the exact second counts.
    for (int step = 0; step < 19; ++step) frame(p); // 50 ms a step: 950 ms more
    EXPECT_EQ(heard("machi_1_2"), 1);
    frame(p);
    frame(p);
    EXPECT_EQ(heard("machi_1_2"), 2);

    Fukei1& fresh = page(4);
    Clip& belt = fresh.clip("machine3._kaihou._belt");
    Node& second = belt.child<Node>("junk2");
    EXPECT_FALSE(second.visible());
    for (int step = 1; step <= 58; ++step) fresh._play_loop();
    EXPECT_FALSE(second.visible());
    fresh._play_loop();
    EXPECT_TRUE(second.visible()) << "the first piece launched is the second";
    // launched() answers the number of the piece, not how many have gone: after this one launch it
    // is 2.
    EXPECT_EQ(fresh.magnetArm().launched(), 2);
    EXPECT_EQ(second.position(), belt.child<Node>("pos1").position());

    sounds.clear();
    const Node& end = belt.child<Node>("pos2");
    int landed = 0;
    for (int step = 0; step < 40 && landed == 0; ++step) {
        fresh._play_loop();
        // The exact comparison needs the fall to end on pos2's own height without overshooting it.
        // The 40-step limit also stays short of the next launch, 59 steps after this one, so a
        // single fall sound is expected.
        if (second.y() == end.y()) landed = step + 1;
    }
    EXPECT_GT(landed, 0);
    EXPECT_EQ(heard("fall"), 1);
    for (int step = 0; step < 200 && second.visible(); ++step) fresh._play_loop();
    EXPECT_FALSE(second.visible()) << "carried off the belt's end";
    EXPECT_EQ(second.x(), end.x());
}

TEST_F(Fukei1Test, RestoringTheBulbsFadesThemInUnderTheLightsAndLiftsTheDarkness) {
    Fukei1& p = page(1);
    Clip& lit = p.clip("machine1._kaihou");
    p._charge_set(1);
    EXPECT_FALSE(has(p, "_chunyu1"));
    EXPECT_TRUE(lit.visible());
    EXPECT_EQ(lit.alpha(), 0);
    EXPECT_EQ(p.clip("_filter1").alpha(), 0);
    EXPECT_TRUE(p.lights().light(1).visible());
    EXPECT_FALSE(p.lights().light(2).visible());

    const int length = lightFrames();
    int calls = 0;
    std::vector<int> chimes;
    while (true) {
        const std::size_t before = sounds.size();
        const bool more = p._charge_ok_loop(1);
        ++calls;
        if (sounds.size() > before) chimes.push_back(calls);
        if (!more) break;
        ASSERT_LT(calls, 1000);
    }
    // Twenty calls fade the bulbs in, then the lights pass twice, and the last call counted is the
    // one that answers false. With a light of 10 frames that makes 41 calls, with chimes on calls
    // 21 and 32.
    EXPECT_EQ(calls, 21 + 2 * length);
    EXPECT_EQ(chimes, (std::vector<int>{21, 22 + length}));
    EXPECT_EQ(heard("machi_henka"), 2);
    EXPECT_FALSE(has(p, "_filter2")) << "the darkness is gone within the show";
    EXPECT_EQ(p.clip("_filter1").alpha(), 1);
    EXPECT_TRUE(p.clip("machine1.mikaihou").visible());
    EXPECT_TRUE(p.running(1));
    EXPECT_FALSE(p.lights().light(1).visible());

    p._charge_anim(1); // the next level's mark now takes the power
    EXPECT_EQ(p.clip("_chunyu2._in1").frame(), 2);
}

TEST_F(Fukei1Test, RestoringTheArmSetsItUpAtOnceAndStartsItWithTheShow) {
    Fukei1& p = page(3);
    p._charge_set(3);
    Clip& arm = p.clip("machine3._kaihou");
    EXPECT_EQ(arm.frame(), 1);
    EXPECT_TRUE(p.lights().light(1).visible());
    EXPECT_TRUE(p.lights().light(2).visible());
    // _play_loop runs during the fade too, to show that it leaves the arm alone until its slot is
    // running, which call 21 brings about.
    for (int call = 1; call <= 20; ++call) {
        ASSERT_TRUE(p._charge_ok_loop(3));
        p._play_loop();
        EXPECT_EQ(arm.frame(), 1) << "still during the fade";
    }
    EXPECT_TRUE(p._charge_ok_loop(3));
    EXPECT_TRUE(p.running(3));
    p._play_loop();
    EXPECT_EQ(arm.frame(), 2);
    EXPECT_EQ(p.clip("machine3.mikaihou").alpha(), 0);
    while (p._charge_ok_loop(3)) {
    }
    EXPECT_FALSE(p.clip("machine3.mikaihou").visible());
}

TEST_F(Fukei1Test, TheMarkChangesSpeedOnlyAtTheEndOfItsLoop) {
    Fukei1& p = page(2);
    Clip& mark = p.clip("_chunyu2");
    p._charge_anim(1);
    EXPECT_EQ(mark.frame(), 1);
    p._charge_anim(3); // fast asked while the slow loop has just begun
    EXPECT_EQ(mark.frame(), 1);
    // Frame 1 of the mark holds the slow loop and frame 2 the fast one. The request is repeated
    // after each advance: a call made in mid-loop leaves the mark's frame alone, and the one that
    // finds the loop at its end switches it.
    for (int step = 0; step < 40 && mark.frame() == 1; ++step) {
        stage.advance();
        p._charge_anim(3);
    }
    EXPECT_EQ(mark.frame(), 2);
    EXPECT_GE(mark.clip("_in1").frame(), InjectionMark::slowEnd);
    EXPECT_EQ(mark.clip("_in2").frame(), 2);

    p._charge_anim(1);
    EXPECT_EQ(mark.frame(), 2) << "slow waits for the fast loop's end too";
    for (int step = 0; step < 40 && mark.frame() == 2; ++step) {
        stage.advance();
        p._charge_anim(1);
    }
    EXPECT_EQ(mark.frame(), 1);
    EXPECT_EQ(mark.clip("_in1").frame(), 2);
}

TEST_F(Fukei1Test, LeavingAndComingBackStopsAndRestartsItsTimelines) {
    Fukei1& p = page(4);
    p._stop();
    EXPECT_FALSE(p.clip("anim_kiri").playing());
    EXPECT_FALSE(p.clip("machine2").playing());
    EXPECT_FALSE(p.clip("machine2._kaihou").playing());
    p._play();
    EXPECT_TRUE(p.clip("anim_kiri").playing());
    EXPECT_TRUE(p.clip("machine2").playing());
    // _remove is called on a page that has been set playing again, so it has to stop the nested
    // belt without help from _stop.
    p._remove();
    EXPECT_FALSE(p.clip("machine3._kaihou._belt").playing());
}

} // namespace
} // namespace vellmoor
