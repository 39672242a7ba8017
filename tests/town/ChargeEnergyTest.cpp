/*
 * Checks the energy gauge by itself: how large a chunk it asks for, how that grows while injecting
 * goes on, what its texts and sounds report, and what it saves. A test gets a gauge from the
 * fixture, fills it with _gauge_up and reads the result from the gauge, the saved keys and the
 * list of sounds. The ramp follows a clock that the tests move by hand, while panel animations
 * move only with stage.advance(), so time and frames are driven separately.
 */
#include "town/ChargeEnergy.h"

#include "platform/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "system/StageFixture.h"
#include "system/display/BitmapDataMaster.h"
#include "system/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

// The members are built in the order they are declared, and later ones take earlier ones: the
// stage needs the art and the clock, the cache needs the stage, and the keys need the data. Keep
// that order when adding a member.
class ChargeEnergyTest : public ::testing::Test {
protected:
    // The level and the injected amount are stored before _start_set, so the gauge starts as if
    // loaded from a save. The requirement is the same at each of the 17 levels. The gauge points
    // at the fixture's table and keys, which the next call overwrites, so a test should finish
    // with one gauge before it asks for another. The returned reference stays valid because the
    // gauge is a child of the stage.
    ChargeEnergy& gauge(int level, double injected, double requirement = 10'000) {
        table = OneBased<double>(17, requirement);
        keys.set(IntKey::fukkou_lv, level);
        keys.set(DoubleKey::charge_point, injected);
        auto made = std::make_shared<ChargeEnergy>();
        stage.content().addChild(made);
        stage.settle();
        ChargeEnergy::Services services;
        services.keys = &keys;
        services.charge_kingaku = &table;
        services.cache = &cache;
        services.se_func = [this](std::string_view name) { sounds.emplace_back(name); };
        services.uptime = [this] { return clock.now; };
        made->_start_set(services);
        return *made;
    }

    [[nodiscard]] int heard(std::string_view name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    [[nodiscard]] static std::string percentText(const ChargeEnergy& g) {
        return g.text("_in2.enargy_checker._in._charge_text").text();
    }
    [[nodiscard]] static std::string neededText(const ChargeEnergy& g) {
        return g.text("_in2.enargy_checker._in._nokori_charge_text").text();
    }

    ArtLibrary art{"assets/art"};
    testing::FixedClock clock;
    Stage stage{art, clock};
    BitmapDataMaster cache{stage};
    StoredObject data;
    SaveKeys keys{data};
    OneBased<double> table;
    std::vector<std::string> sounds;
};

TEST_F(ChargeEnergyTest, ChunksGrowWithTheRampAndEndOnTheExactRemainder) {
    struct Case {
        double injected;
        int stage; // the ramp stage reached before asking
        double base, ceiling;
    };
    // With a requirement of 10,000 the base chunk is 1 %, or 100, and the first ceiling 5 %, or
    // 500. At 9,800 both still stand although only 200 is missing; at 9,950 both shrink to the
    // missing 50, and from 10,000 on both are 0.
    for (const Case c : {Case{0, 0, 100, 500}, Case{9'800, 0, 100, 500}, Case{9'950, 0, 50, 50}, Case{10'000, 0, 0, 0},
                         Case{12'000, 0, 0, 0}}) {
        SCOPED_TRACE(c.injected);
        const ChargeEnergy& g = gauge(3, c.injected);
        EXPECT_EQ(g._kihon_charge_point(), c.base);
        EXPECT_EQ(g._kihon_charge_point_max(), c.ceiling);
    }
    // One percent of 60 is 0.6, which is raised to a whole 1 so that the gauge can still fill.
    EXPECT_EQ(gauge(1, 0, 60)._kihon_charge_point(), 1) << "a requirement below 100 still moves";

    ChargeEnergy& g = gauge(1, 0);
    g._charge_sec();
    std::vector<int> stages;
    // The hundred steps add 1 each, 100 in all, so the gauge stays near empty and the remainder
    // rule never cuts the ceiling checked below.
    for (int step = 0; step < 100; ++step) { // 5 s of injecting at 50 ms a step
        clock.now += 50;
        g._gauge_up(1);
        if (stages.empty() || stages.back() != g.rampStage()) stages.push_back(g.rampStage());
    }
    // Only changes are recorded, so this is the order of the ramp's stages: 0 at first, 2 after
    // about 2 s and 4 after about 4 s.
    EXPECT_EQ(stages, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(g._kihon_charge_point_max(), 1'500) << "15 % at the top of the ramp";
    EXPECT_EQ(g._get_charge_stat(), 3);
    // A new press starts the ramp over, which takes the state from 3 back to 1.
    g._charge_sec();
    EXPECT_EQ(g.rampStage(), 0);
    EXPECT_EQ(g._get_charge_stat(), 1);

    ChargeEnergy& idle = gauge(1, 0);
    idle._charge_sec();
    clock.now += 4'500; // no chunk landed between 2 and 4 s: the ramp skips nothing
    idle._gauge_up(1);
    EXPECT_EQ(idle.rampStage(), 0);
}

TEST_F(ChargeEnergyTest, FillingShowsTheShareAndTheNeedAndKeepsTheOverflowOnce) {
    ChargeEnergy& g = gauge(2, 0);
    EXPECT_EQ(percentText(g), "0%");
    g._gauge_up(6'400);
    EXPECT_EQ(percentText(g), "64%");
    // The missing 3,600 is shown in thousands with three decimals.
    EXPECT_EQ(neededText(g), "3.600");
    EXPECT_EQ(keys.get(DoubleKey::charge_point), 6'400);
    EXPECT_EQ(g.charge_kanryou_flg, 0);
    EXPECT_EQ(heard("charge"), 1);
    g._gauge_up(100); // the charging animation still runs: no second sound
    EXPECT_EQ(heard("charge"), 1);

    // 6,500 is in the gauge by now, so 4,000 more makes 10,500: the gauge is full and 500 is left
    // over for _return_choka_point to hand back.
    g._gauge_up(4'000);
    EXPECT_EQ(g.charge_kanryou_flg, 1);
    EXPECT_EQ(percentText(g), "100%");
    EXPECT_EQ(neededText(g), "");
    EXPECT_EQ(heard("meterMax"), 1);
    EXPECT_EQ(g._return_choka_point(), 500);
    EXPECT_EQ(g._return_choka_point(), 0) << "handed back once";
    EXPECT_EQ(g.injected(), 10'000) << "and no longer counted as injected";
    EXPECT_EQ(keys.get(DoubleKey::charge_point), 10'000);
    EXPECT_EQ(g.clip("_in2.enargy_checker._in._light1").frame(), 2);
}

// The saved 10,700 is 700 too much, but none of it is offered again, or the player would get that
// power twice.
TEST_F(ChargeEnergyTest, AGaugeLoadedFullIsCompleteButKeepsNoOverflow) {
    ChargeEnergy& g = gauge(5, 10'700);
    EXPECT_EQ(g.charge_kanryou_flg, 1);
    EXPECT_EQ(heard("meterMax"), 1);
    EXPECT_EQ(percentText(g), "100%");
    EXPECT_EQ(g._return_choka_point(), 0) << "the overflow went back to held power when it was injected";
}

TEST_F(ChargeEnergyTest, TheNeededAmountRoundsItsNinesIntoTheNextLetter) {
    ChargeEnergy& g = gauge(1, 0, 1'000'000);
    // In thousands the missing 999,999 would read 999.999; it moves up to 1.000 of the next unit
    // instead. An amount below 1,000, like the 500 further down, is shown as it is.
    g._gauge_up(1); // 999.999 thousand still needed
    EXPECT_EQ(neededText(g), "1.000");
    ChargeEnergy& small = gauge(1, 0, 500);
    EXPECT_EQ(neededText(small), "500.000");
}

// Level 15 goes to 16, where the gauge stays in use, and then to 17, the last one, where it is
// hidden and a page change cannot bring it back.
TEST_F(ChargeEnergyTest, TheNextStageSavesTheLevelAndTheTownCompleteHidesTheGauge) {
    ChargeEnergy& g = gauge(15, 10'000);
    g._next_stage();
    EXPECT_EQ(keys.get(IntKey::fukkou_lv), 16);
    EXPECT_EQ(keys.get(DoubleKey::charge_point), 0);
    EXPECT_EQ(g.charge_kanryou_flg, 1) << "left for the restoration to take";
    EXPECT_EQ(percentText(g), "0%");
    EXPECT_TRUE(g.visible());
    g._next_stage();
    EXPECT_EQ(g.level(), 17);
    EXPECT_FALSE(g.visible());
    g._page_change_vis(true);
    EXPECT_FALSE(g.visible());
}

TEST_F(ChargeEnergyTest, PanelsSlideOutAndBackInAndTheButtonShowsItsPress) {
    ChargeEnergy& g = gauge(4, 0);
    g._page_change_vis(false);
    EXPECT_EQ(g._in1.frame(), ChargeEnergy::panelOutStart);
    // Twelve frames carry the panel from panelOutStart to its resting frame, 26. A second request
    // to hide it must leave it there and not play the slide again.
    for (int step = 0; step < 12; ++step) stage.advance();
    EXPECT_EQ(g._in1.frame(), 26);
    g._page_change_vis(false);
    EXPECT_EQ(g._in1.frame(), 26) << "already out";
    g._page_change_vis(true);
    for (int step = 0; step < 20; ++step) stage.advance();
    EXPECT_EQ(g._in1.frame(), ChargeEnergy::panelShown);
    EXPECT_EQ(g._in2.frame(), ChargeEnergy::panelShown);

    Clip& face = g.clip("_in1.charger.toCharge._in.button");
    g._mouse_on();
    EXPECT_EQ(face.frame(), 2);
    g._mouse_out();
    EXPECT_EQ(face.frame(), 1);
}

} // namespace
} // namespace vellmoor
