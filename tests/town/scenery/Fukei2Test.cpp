/*
 * Checks the second page, whose slots 1 to 3 stand for levels 4 to 6, with the first page's
 * machines running behind it even while its own slots are dark. Restoring goes through _charge_set
 * and repeated _charge_ok_loop calls; the furnace already runs after _charge_set, while the
 * projector is checked once its show is over.
 */
#include "town/scenery/Fukei2.h"

#include "town/scenery/SceneryFixture.h"

namespace vellmoor {
namespace {

class Fukei2Test : public testing::SceneryTest {
protected:
    Fukei2& page(int level) {
        auto made = std::make_shared<Fukei2>(level, services());
        stage.content().addChild(made);
        stage.settle();
        made->_set(level, 4, 7);
        return *made;
    }
};

TEST_F(Fukei2Test, JustOpenedItIsDarkButTheCellarInItsBayRuns) {
    Fukei2& p = page(4);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_FALSE(p.running(slot));
        EXPECT_FALSE(p.clip("machine" + std::to_string(slot) + "._kaihou").visible());
        EXPECT_EQ(p.clip("_chunyu" + std::to_string(slot) + "._in1").frame(), Fukei2::markRest);
        EXPECT_TRUE(p.clip("back_machine" + std::to_string(slot) + "._kaihou").visible());
    }
    EXPECT_FALSE(p.clip("back_machine2.mikaihou").visible());
    Clip& belt = p.clip("back_machine3._kaihou._belt");
    for (int step = 0; step < 59; ++step) p._play_loop();
    EXPECT_TRUE(belt.child<Node>("junk2").visible()) << "the background arm launches its first piece";
    // The piece launched on step 59 lands within these 40 steps, and the next launch is not due
    // before step 118, so one fall is heard by step 99.
    for (int step = 0; step < 40; ++step) p._play_loop();
    EXPECT_EQ(heard("fall"), 1);
    EXPECT_EQ(heard("machi_2_2"), 0);
}

TEST_F(Fukei2Test, TheFurnaceWheelsTurnOnceInFortyStepsWithOneSoundATurn) {
    Fukei2& p = page(6);
    EXPECT_TRUE(p.running(2));
    ASSERT_TRUE(p.wheels().ready());
    p._play_loop();
    EXPECT_EQ(heard("machi_2_2"), 0);
    p._play_loop();
    EXPECT_EQ(heard("machi_2_2"), 1) << "on the second step";
    const ImagePtr second = p.wheels().wheel(1)->image();
    // Steps 2 and 42 are compared: the same picture and one more sound mean a full turn.
    for (int step = 0; step < 40; ++step) p._play_loop();
    EXPECT_EQ(heard("machi_2_2"), 2);
    EXPECT_EQ(p.wheels().wheel(1)->image(), second) << "a whole turn later";
    EXPECT_NE(p.wheels().wheel(1)->image(), p.wheels().wheel(2)->image()) << "each wheel has its own frames";
}

TEST_F(Fukei2Test, RestoringTheFurnaceTurnsItsWheelsFromTheFirstFrame) {
    Fukei2& p = page(5);
    p._charge_set(5);
    EXPECT_TRUE(p.running(2));
    EXPECT_TRUE(p._charge_ok_loop(5));
    p._play_loop();
    p._play_loop();
    EXPECT_EQ(heard("machi_2_2"), 1) << "while the furnace still fades in";
    EXPECT_LT(p.clip("machine2._kaihou").alpha(), 1);
    // Starts at 1 for the call made above. The sum below adds the call that answers false, which
    // gives 20 fade calls, two passes of the lights and that last call.
    int calls = 1;
    while (p._charge_ok_loop(5)) ++calls;
    EXPECT_EQ(calls + 1, 21 + 2 * static_cast<int>(cache._light_effect_cash().size()));
    EXPECT_FALSE(p.clip("machine2.mikaihou").visible());
}

TEST_F(Fukei2Test, TheProjectorOpensFromItsDomeWhenRestoredByInjection) {
    Fukei2& p = page(4);
    p._charge_set(4);
    Clip& projector = p.clip("machine1._kaihou");
    EXPECT_EQ(projector.frame(), Fukei2::projectorStart);
    EXPECT_TRUE(p.lights().light(2).visible());
    while (p._charge_ok_loop(4)) {
    }
    EXPECT_TRUE(projector.playing());
    EXPECT_TRUE(p.running(1));
    // Slot 1 is done, so the power goes to the mark of slot 2, which leaves its resting frame on
    // this first call.
    p._charge_anim(1);
    EXPECT_EQ(p.clip("_chunyu2._in1").frame(), 2) << "the furnace's mark takes the power next";
}

} // namespace
} // namespace vellmoor
