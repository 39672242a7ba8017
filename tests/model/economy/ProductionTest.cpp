/*
 * Checks how the model earns power: by the play loop in whole seconds, by the idle payment for
 * time away, and by a direct reward of production. The fixture supplies save data, a clock and
 * counters. A test starts a model, unlocks machines, moves the clock with wait() and then calls a
 * loop method by hand, because waiting alone pays nothing. Power and the achievement counters are
 * checked apart, since one payment can change them by different amounts. The remaining tests cover
 * the power setter with its flag and cap, and the values written when a screen is left.
 */
#include "model/economy/ModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vellmoor {
namespace {

using testing_support::ModelTest;

TEST_F(ModelTest, FirstRunStartsWith200AndRaisesTheChangeFlag) {
    Pro& pro = start();
    EXPECT_EQ(pro.shoji_point(), 200);
    EXPECT_TRUE(pro.okane_hendouFlg);
    EXPECT_EQ(pro._hasseiryou_bonus_check(), 1) << "no achievement and the first production bonus";
    EXPECT_EQ(pro.tap_point_keisan(), 10);
    EXPECT_EQ(counter(TasseiChecker::Login), 1) << "the first start counts as a login";
}

TEST_F(ModelTest, StoredPowerIsTakenAndANegativeOneStartsAtZero) {
    // With ini at 1 the stored power is taken in place of the 200 that a first run gives.
    keys.set(IntKey::ini, 1);
    keys.set(DoubleKey::shoji_point, 12345);
    EXPECT_EQ(create().shoji_point(), 12345);

    // Clearing the data first leaves the second model a save with just these two values, so
    // nothing from the first half can leak into the result.
    data.clear();
    data["ini"] = std::int32_t{1};
    data["shoji_point"] = -5.0;
    EXPECT_EQ(create().shoji_point(), 0);
}

TEST_F(ModelTest, PaysWholeSecondsAndCarriesTheRest) {
    Pro& pro = start();
    unlock(1, 1); // 10 a second
    // At 10 a second, 2500 ms pay two seconds (20) and carry 500 ms. The next 600 ms make 1100,
    // which pays 10 and carries 100, and 800 more make 900, which pays nothing. The power is then
    // 200 + 20 + 10 = 230.
    wait(2500);
    EXPECT_EQ(pro._play_loop(), 20);
    EXPECT_EQ(pro.g_point.carried(), 500);
    wait(600);
    EXPECT_EQ(pro._play_loop(), 10);
    EXPECT_EQ(pro.g_point.carried(), 100);
    wait(800);
    EXPECT_EQ(pro._play_loop(), 0) << "0.9 s is not a second yet";
    EXPECT_EQ(pro.shoji_point(), 230);
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), 30);

    wait(40000); // a popup was open: no steps
    EXPECT_EQ(pro._play_loop(), 400) << "40 seconds and the carried 0.9 pay in one sum";
    EXPECT_EQ(pro.instanceGetTimer, clock.up);
    // PlayTimer runs on from the wall time by the milliseconds waited, 43900 in all, whether or
    // not a wait ended in a payment.
    EXPECT_EQ(pro.PlayTimer, static_cast<double>(clock.wall) + 40000 + 2500 + 600 + 800);
}

TEST_F(ModelTest, TheInterstitialLetsOnlyATenthThroughButNotWithTheCheeseGift) {
    Pro& pro = start();
    unlock(1, 1);
    advertShowing = true;
    wait(1000);
    // The loop still returns the full 10 while the interstitial shows, but the power gains 1 (200
    // to 201). The return value is therefore not a measure of what was credited.
    EXPECT_EQ(pro._play_loop(), 10);
    EXPECT_EQ(pro.shoji_point(), 201);
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), 10) << "the counter hears the whole payment";

    // The gift doubles production, and its own loop credits the whole 20 although the interstitial
    // is still up: 201 + 20 = 221.
    EXPECT_EQ(pro._energy_bonus_update(1), 2);
    wait(1000);
    EXPECT_EQ(pro._bonus_play_loop(), 20);
    EXPECT_EQ(pro.shoji_point(), 221);
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), 30);
}

TEST_F(ModelTest, IdleEarningsPayUpToThreeHoursAtTheCurrentRate) {
    struct Case {
        double secondsAway;
        double secondsPaid;
        bool offered;
    };
    // 20000 seconds are cut to 10800, which is three hours and pays 108000 at 10 a second. 59
    // seconds are paid but not offered, 60 is the first value here that is offered, and half a
    // second rounds down to nothing.
    for (const Case& c : {Case{20000, 10800, true}, Case{59, 59, false}, Case{60, 60, true}, Case{0.5, 0, false}}) {
        data.clear();
        Pro& pro = start();
        unlock(1, 1);
        pro._hasseiryou_bonus_update();
        // The time away is the distance from the stored timer to PlayTimer, so moving the timer
        // back stands for an absence without touching the clock.
        keys.set(DoubleKey::timer, pro.PlayTimer - c.secondsAway * 1000);
        EXPECT_EQ(pro.houchi_get_money(), c.offered) << c.secondsAway;
        EXPECT_EQ(pro._houchi_get_energy, c.secondsPaid * 10) << c.secondsAway;
        EXPECT_EQ(pro.shoji_point(), 200 + c.secondsPaid * 10) << c.secondsAway;
        EXPECT_EQ(counter(TasseiChecker::HouchiGet), c.secondsPaid * 10) << c.secondsAway;
    }
}

TEST_F(ModelTest, ASavedClockAheadOfTheDevicePaysNothingAndProductionGoesOn) {
    create();
    // The timer has to lie an hour ahead before onCompleteLoader() and _set() run, which is why
    // the start-up steps are called one by one here.
    keys.set(DoubleKey::timer, model->PlayTimer + hour);
    model->onCompleteLoader();
    model->_set();
    unlock(1, 1);

    EXPECT_FALSE(model->houchi_get_money());
    EXPECT_EQ(model->_houchi_get_energy, 0);
    // 999 ms pay nothing and one more completes the second, which shows that production counts
    // from now and not from the saved time.
    wait(999);
    EXPECT_EQ(model->_play_loop(), 0);
    wait(1);
    EXPECT_EQ(model->_play_loop(), 10) << "the first second is paid a second later, not an hour later";
}

TEST_F(ModelTest, ThePowerSetterFlagsRisesAndFallsByDifferentThresholds) {
    Pro& pro = start();
    // Around a remembered 100, a rise of 0.0001 flags and one of 0.000005 does not. A fall of
    // 0.0002 flags and one of 0.00005 does not. The new power is stored in all four cases, flagged
    // or not.
    const std::pair<double, bool> cases[] = {{100.0001, true}, {100.000005, false}, {99.9998, true}, {99.99995, false}};
    for (const auto& [value, flagged] : cases) {
        // The setter compares with memento_sp and overwrites it, so both fields are put back
        // before each case.
        pro.memento_sp = 100;
        pro.okane_hendouFlg = false;
        pro.shoji_point(value);
        EXPECT_EQ(pro.okane_hendouFlg, flagged) << value;
        EXPECT_EQ(pro.shoji_point(), value);
    }
    pro.shoji_point(1e78);
    EXPECT_EQ(pro.shoji_point(), 9.99999e77);
    EXPECT_EQ(pro.memento_sp, 1e78) << "the flag remembers what was asked, not what was stored";

    pro.shoji_point(0);
    pro.okane_hendouFlg = false;
    pro.shoji_point(0);
    EXPECT_FALSE(pro.okane_hendouFlg) << "0 after a flagged 0 is no change";
    pro.shoji_point(std::nan(""));
    EXPECT_EQ(pro.shoji_point(), 0) << "a broken amount never replaces the power";
}

TEST(GetEnergyKeisan, OutputDoublesAtEveryRank) {
    EXPECT_EQ(GetEnergyKeisan::output(0, 10, 25), 0);
    EXPECT_EQ(GetEnergyKeisan::output(1, 10, 25), 10);
    // Levels 1 to 24 are the first rank, so 24 x 10 = 240. Level 25 opens the second rank and
    // doubles the result: 25 x 10 x 2 = 500.
    EXPECT_EQ(GetEnergyKeisan::output(24, 10, 25), 240);
    EXPECT_EQ(GetEnergyKeisan::output(25, 10, 25), 500);
    // 2000 / 25 gives 80 doublings. Scaling by a power of two loses no digits, so an exact
    // comparison works even at this size.
    EXPECT_EQ(GetEnergyKeisan::output(2000, 4.38603e22, 25), 4.38603e22 * 2000 * std::ldexp(1.0, 80));
}

TEST_F(ModelTest, ProductionSumsOnlyUnlockedMachinesTimesTheBonus) {
    Pro& pro = start();
    keys.vector(IntVectorKey::lv)[2] = 30; // levelled, but locked
    pro._g_point_update_shitei(2);
    unlock(1, 25);
    EXPECT_EQ(pro.g_point.productionPerSecond(), 500);
    unlock(3, 1);
    EXPECT_EQ(pro.g_point.productionPerSecond(), 500 + 17160);

    keys.vector(IntVectorKey::fukkou_bonus)[2] = 3; // production town bonus x20
    pro._hasseiryou_bonus_update();
    // 17660 a second for 2 seconds, doubled ten times over by the town bonus of 20, is 17660 x 2 x
    // 20 = 706400. The method returns the amount and has already added it to the power.
    EXPECT_EQ(pro._kyousei_get(2), (500 + 17160) * 2 * 20.0);
    EXPECT_EQ(pro.shoji_point(), 200 + (500 + 17160) * 2 * 20.0) << "credited once, by the model";
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), (500 + 17160) * 2 * 20.0);
    EXPECT_EQ(pro._kyousei_get(1e80), 9.99999e77) << "a reward is capped";
}

TEST_F(ModelTest, GamenIdouWritesClockAndPowerWithoutFlushing) {
    Pro& pro = start();
    pro.shoji_point(777);
    // Nothing is produced in these five seconds, so the loop moves PlayTimer on while the power
    // stays at 777.
    wait(5000);
    (void)pro._play_loop();
    pro._gamen_idou();
    EXPECT_EQ(keys.get(DoubleKey::timer), pro.PlayTimer);
    EXPECT_EQ(keys.get(DoubleKey::shoji_point), 777);
    // The values are in the keys at this point, but leaving a screen does not by itself cause a
    // flush.
    EXPECT_EQ(flushes, 0);
}

} // namespace
} // namespace vellmoor
