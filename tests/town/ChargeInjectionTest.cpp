/*
 * Checks how holding the charge button moves power from the player's store into the gauge. The
 * fixture pairs a real ChargeEnergy with a ChargeInjection whose hooks read and write `held` and
 * record animations, flashes and sounds. A press is _toCharge, and hold() then plays frames of 50
 * ms on a clock moved by hand and returns what went in at each. The rule behind most checks is
 * that the power held plus the power in the gauge stays the same, whatever the chunk size.
 */
#include "town/ChargeInjection.h"

#include "platform/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "system/StageFixture.h"
#include "system/display/BitmapDataMaster.h"
#include "system/store/SaveKeys.h"
#include "town/ChargeEnergy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

// One gauge and one injection are current at a time, and a test may call inject() again for a new
// case. The clock, the saved keys and the recorded marks, flashes and sounds carry over between
// those calls within a test.
class ChargeInjectionTest : public ::testing::Test {
protected:
    /// A gauge of `requirement` with `injected` in it, and the injection over `power` held.
    ChargeInjection& inject(double power, double requirement = 10'000, double injected = 0) {
        held = power;
        table = OneBased<double>(17, requirement);
        keys.set(IntKey::fukkou_lv, 2);
        keys.set(DoubleKey::charge_point, injected);
        // The previous gauge remains a child of the stage, so the old injection still refers to a
        // live object until it is replaced below.
        gauge = std::make_shared<ChargeEnergy>();
        stage.content().addChild(gauge);
        stage.settle();
        ChargeEnergy::Services services;
        services.keys = &keys;
        services.charge_kingaku = &table;
        services.cache = &cache;
        services.se_func = [this](std::string_view name) { sounds.emplace_back(name); };
        services.uptime = [this] { return clock.now; };
        gauge->_start_set(services);
        ChargeInjection::Hooks hooks;
        hooks.held = [this] { return held; };
        hooks.setHeld = [this](double value) { held = value; };
        hooks.chargeAnim = [this](int stat) { marks.push_back(stat); };
        hooks.chargingLight = [this] { ++flashes; };
        hooks.se_func = [this](std::string_view name) { sounds.emplace_back(name); };
        injection = std::make_unique<ChargeInjection>(*gauge, hooks);
        return *injection;
    }

    /// Frame steps of 50 ms while the button is held; the chunks that went in.
    std::vector<double> hold(ChargeInjection& i, int steps) {
        std::vector<double> chunks;
        for (int step = 0; step < steps; ++step) {
            // Time moves before the step, so entry n of the result belongs to the moment (n + 1) *
            // 50 ms after the press.
            clock.now += 50;
            const double before = gauge->injected();
            i.step(clock.now);
            chunks.push_back(gauge->injected() - before);
        }
        return chunks;
    }

    // The amount that injecting must not change. It says nothing once a test sets `held` by hand.
    [[nodiscard]] double total() const { return held + gauge->injected(); }

    ArtLibrary art{"assets/art"};
    testing::FixedClock clock;
    Stage stage{art, clock};
    BitmapDataMaster cache{stage};
    StoredObject data;
    SaveKeys keys{data};
    OneBased<double> table;
    std::shared_ptr<ChargeEnergy> gauge;
    std::unique_ptr<ChargeInjection> injection;
    // The player's power as the injection sees it, read and written through the hooks.
    double held = 0;
    std::vector<int> marks;
    int flashes = 0;
    std::vector<std::string> sounds;
};

TEST_F(ChargeInjectionTest, HoldingInjectsInGrowingChunksUpToTheCeiling) {
    ChargeInjection& i = inject(1e9);
    ASSERT_TRUE(i.updateButton());
    i._toCharge(clock.now);
    const std::vector<double> chunks = hold(i, 50);
    // The chunk doubles once more than 1000 ms have passed since the press or the last doubling:
    // still 100 at 1000 ms, 200 at 1050 ms and 400 at 2100 ms. The 50 steps add 20 * 100 + 21 *
    // 200 + 9 * 400 = 9,800, just short of the 99 % at which the chunk would shrink to the
    // remainder.
    EXPECT_EQ(chunks[0], 100);
    EXPECT_EQ(chunks[19], 100) << "1000 ms after the press";
    EXPECT_EQ(chunks[20], 200);
    EXPECT_EQ(chunks[40], 200);
    EXPECT_EQ(chunks[41], 400) << "the next doubling, under the ceiling of 1000 once the ramp has run 2 s";
    EXPECT_EQ(marks.size(), chunks.size());
    EXPECT_EQ(flashes, 50);
    EXPECT_EQ(total(), 1e9);
}

TEST_F(ChargeInjectionTest, PowerIsConservedAtOverflowAtNinetyNinePercentAndWhenShort) {
    struct Case {
        const char* what;
        double power, injected, firstChunk;
    };
    // In the second case 9,901 is past 99 %, so the chunk is the missing 99 and not 100, which
    // would overfill by 1. In the third, 150 covers one chunk of 100 and the 50 left over stays
    // with the player. In the last, 60 is below the base chunk of 100, so the press moves nothing.
    for (const Case c : {Case{"a chunk past the requirement", 1e9, 9'950, 50},
                         Case{"99 percent takes the exact remainder", 1e9, 9'901, 99},
                         Case{"short of the chunk, the half is tried", 150, 0, 100},
                         Case{"shorter than the base chunk, nothing moves", 60, 9'000, 0}}) {
        SCOPED_TRACE(c.what);
        ChargeInjection& i = inject(c.power, 10'000, c.injected);
        const double before = total();
        (void)i.updateButton();
        i._toCharge(clock.now);
        const std::vector<double> chunks = hold(i, 60);
        EXPECT_EQ(chunks[0], c.firstChunk);
        EXPECT_DOUBLE_EQ(total(), before);
        EXPECT_LE(gauge->injected(), 10'000);
        // Ends the press before the next case replaces the gauge and the injection.
        i._charge_out();
    }
}

TEST_F(ChargeInjectionTest, AChunkThatOverfillsIsTakenWholeAndTheRestComesBack) {
    ChargeInjection& i = inject(1e9, 10'000, 9'000);
    i._toCharge(clock.now);
    clock.now += 2'100; // doubled to 200, then the ramp's ceiling
    (void)hold(i, 1);
    (void)hold(i, 40);
    EXPECT_EQ(gauge->charge_kanryou_flg, 1);
    EXPECT_EQ(gauge->injected(), 10'000);
    // Only 1,000 was missing, so exactly that much leaves the player, however the chunks fell.
    EXPECT_EQ(held, 1e9 - 1'000);
    const double after = held;
    (void)hold(i, 10);
    EXPECT_EQ(held, after) << "a held button injects nothing into a full gauge";
}

TEST_F(ChargeInjectionTest, TheButtonIsRefusedBelowTheBaseChunkAndARefusedPressOnlySounds) {
    ChargeInjection& i = inject(100);
    EXPECT_TRUE(i.updateButton());
    EXPECT_EQ(i.button(), ChargeInjection::Button::usable) << "exactly the base chunk";
    // updateButton() reports whether the look changed, not whether the button can be used: it is
    // true for the first look and for the change to refused, and false in between.
    EXPECT_FALSE(i.updateButton()) << "no change, no new look";
    held = 99;
    EXPECT_TRUE(i.updateButton());
    EXPECT_EQ(i.button(), ChargeInjection::Button::refused);
    i._toCharge(clock.now);
    EXPECT_FALSE(i.charging());
    EXPECT_EQ(sounds.back(), "no_chunyu");
    // Going on holding after a refused press moves nothing, since the press never started
    // charging.
    EXPECT_EQ(hold(i, 3), (std::vector<double>{0, 0, 0}));
}

TEST_F(ChargeInjectionTest, RunningShortHalvesTheChunkAndRestartsTheRamp) {
    ChargeInjection& i = inject(1e9);
    i._toCharge(clock.now);
    (void)hold(i, 50); // 400 a step by now, ramp at its middle
    EXPECT_EQ(gauge->rampStage(), 2);
    // The chunk is 400 here. Neither it nor its half, 200, is covered by 150, so this step moves
    // nothing; the chunk falls back to the base of 100 and the ramp to stage 0. The next step can
    // then pay 100 and leaves 50.
    held = 150;
    const std::vector<double> chunks = hold(i, 1);
    EXPECT_EQ(chunks[0], 0) << "400, then 200: neither covered";
    EXPECT_EQ(gauge->rampStage(), 0);
    EXPECT_EQ(i.chunk(), 100);
    EXPECT_EQ(hold(i, 1)[0], 100);
    EXPECT_EQ(held, 50);
}

} // namespace
} // namespace vellmoor
