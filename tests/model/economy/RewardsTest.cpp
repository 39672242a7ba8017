/*
 * Checks what power buys and what the game hands out: machine levels, gifts, town bonuses, video
 * and login rewards, and achievement claims. Most tests start a fresh model, set stored levels or
 * counters directly through the keys, and then compare the displayed reward with the effect of
 * taking it. A claim reads the current achievement level, applies the reward, raises the level and
 * flushes, so its tests look at power, bonus, goal and flush count together. The last tests cover
 * the upper limits, the counters and a save full of unusable values.
 */
#include "model/economy/ModelFixture.h"
#include "system/util/KUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellmoor {
namespace {

using testing_support::ModelTest;

TEST_F(ModelTest, MachinePricesClimbPerLevelAndStopAtTheTop) {
    Pro& pro = start();
    EXPECT_EQ(pro.setsubi_kaihou(1), 200);
    EXPECT_EQ(pro.levelPrice(1, 1), 215) << "ceil(200 x 1.074)";
    EXPECT_EQ(pro.levelPrice(15, 1999), 9.99999e77) << "capped";
    // The top level answers with the largest double instead of the cap of 9.99999e77, so no power
    // that can be held reaches this price.
    EXPECT_EQ(pro.levelPrice(1, 2000), std::numeric_limits<double>::max()) << "no level is sold at the top";
    EXPECT_EQ(pro.rankOf(24), 1);
    EXPECT_EQ(pro.rankOf(25), 2);
    // Level 25 already counts in the doubled rank, so one more level adds 10 x 2 = 20.
    EXPECT_EQ(pro.nextLevelGain(1, 25), 20);
    EXPECT_EQ(pro._get_setsubi_name(2), "레버 장치");
    EXPECT_EQ(pro._get_setsubi_name(16), "") << "outside the table";
}

TEST_F(ModelTest, GiftValuesPricesAndPurchase) {
    Pro& pro = start();
    EXPECT_EQ(pro.skill_max_lv, (OneBased<int>{20, 20, 20}));
    EXPECT_EQ(pro._skill_exp(1, 1), 5000);
    EXPECT_EQ(pro._skill_exp(1, 20), 0);
    EXPECT_EQ(pro._skill_bairitsu_checker(1, 20), 0);
    EXPECT_EQ(pro._skill_bairitsu_checker(2, 1), 1);
    EXPECT_EQ(pro._skill_now_checker(4, 1), 0);

    // The price past the last level reads as 0, which 20 power would cover, so the refusal for
    // level 20 has to come from the level and not from the price. The refusal for level 1 comes
    // from the price of 5000.
    pro.shoji_point(20);
    EXPECT_FALSE(pro._skill_kau(1, 20)) << "nothing beyond the last level";
    EXPECT_FALSE(pro._skill_kau(1, 1));
    EXPECT_EQ(pro.shoji_point(), 20) << "a failed purchase changes nothing";
    pro.shoji_point(5000);
    EXPECT_TRUE(pro._skill_kau(1, 1));
    EXPECT_EQ(pro.shoji_point(), 0) << "power equal to the price buys";

    keys.vector(IntVectorKey::fukkou_bonus)[1] = 3; // gift town bonus x4
    // The town bonus multiplies the gift's own value: 10 x 4 = 40 here, and 2 x 4 = 8 for the
    // production gift.
    EXPECT_EQ(pro._esa_bonus_update(1), 40);
    EXPECT_EQ(pro._energy_bonus_update(1), 8);
    // The update keeps its result in this field as well as returning it.
    EXPECT_EQ(pro._skill_energy_bonus, 8);
    EXPECT_EQ(pro._tap_bonus_update(1), 20);
}

TEST_F(ModelTest, TownVideoAndLoginRewards) {
    Pro& pro = start();
    EXPECT_EQ(pro._machi_bairitsu_checker(2, 1), 2);
    EXPECT_EQ(pro._machi_bairitsu_checker(3, 2), 1e7);
    EXPECT_EQ(pro._machi_bairitsu_checker(1, 6), 0) << "no step beyond the last line";
    EXPECT_EQ(pro._machi_bairitsu_checker(1, 0), 0);

    EXPECT_EQ(pro._douga_byou(0), 7200);
    EXPECT_EQ(pro._douga_byou(15), 7200 + 5220);
    unlock(1, 1);
    unlock(2, 1);
    EXPECT_EQ(pro.unlockedMachines(), 2);
    // 100 seconds at 10 a second from machine 1 and 65 from machine 2 give 7500. The amount is
    // only calculated here, and the power stays at its first 200.
    EXPECT_EQ(pro._douga_point_keisan(100), 100 * (10 + 65));
    EXPECT_EQ(pro.shoji_point(), 200) << "showing a reward credits nothing";

    EXPECT_EQ(counter(TasseiChecker::Login), 1);
    // 19 hours after the counted login a new check adds nothing, while one more hour makes 20 and
    // counts. The loop runs before each check so that PlayTimer has moved on by the time waited.
    wait(19 * hour);
    (void)pro._play_loop();
    pro._login_checker();
    EXPECT_EQ(counter(TasseiChecker::Login), 1);
    wait(hour);
    (void)pro._play_loop();
    pro._login_checker();
    EXPECT_EQ(counter(TasseiChecker::Login), 2);
    // The time of the counted login becomes the start of the next interval.
    EXPECT_EQ(keys.get(DoubleKey::back_login_time), pro.PlayTimer);
}

TEST_F(ModelTest, AProductionClaimDoublesTheBonusAndMovesTheGoal) {
    Pro& pro = start();
    EXPECT_EQ(pro._tassei_set_jouken()[1], 200);
    // Each call adds one level-up to the counter of achievement 1, so 200 calls just reach its
    // first goal.
    for (int i = 0; i < 200; ++i) pro._tassei_update_lvup();
    EXPECT_EQ(pro._check_tassei_reward(1), "톱니바퀴 전체 생산량\r2배");
    EXPECT_EQ(pro._check_tassei_reward(1, 1), pro._tassei_kouka_text[7] + "2배");
    pro._tassei_clear(1);
    EXPECT_EQ(pro._hasseiryou_bonus_check(), 2);
    // The bonus is held by the model and by the production engine. A claim has to update both, or
    // machines would go on paying at the old rate.
    EXPECT_EQ(pro.g_point.bonus(), 2) << "the engine has the new bonus";
    EXPECT_EQ(pro._tassei_set_jouken()[1], 300);
    EXPECT_EQ(pro._tassei_set_back_jouken()[1], 200);
    EXPECT_EQ(keys.vector(IntVectorKey::tassei_bonus)[1], 1);
    EXPECT_EQ(flushes, 1);
    // The text gives the next bonus relative to the one already held. The bonus goes from 2 to 4,
    // so it again says twice.
    EXPECT_EQ(pro._check_tassei_reward(1), "톱니바퀴 전체 생산량\r2배") << "4 over 2";
}

TEST_F(ModelTest, AnHoursClaimPaysProductionWithoutCountingIt) {
    Pro& pro = start();
    unlock(1, 1);
    // Three videos meet the first goal of achievement 10, whose reward is three hours of
    // production: 3 x 3600 x 10 = 108000.
    for (int i = 0; i < 3; ++i) pro._douga_saisei();
    const double obtained = counter(TasseiChecker::HouchiGet);
    EXPECT_EQ(pro._check_tassei_reward(10), "3시간분의 " + KUtil::getMoneyStringMarume(108000) + "\r전력 획득");
    pro._tassei_clear(10);
    EXPECT_EQ(pro.shoji_point(), 200 + 3 * 3600 * 10);
    EXPECT_EQ(flushes, 1);
    // The power seen at the flush equals the final power, so the reward is credited before the
    // flush and cannot be missing from what was saved.
    EXPECT_EQ(flushedPower, pro.shoji_point()) << "the claim flushes once its reward is in";
    // Claimed power stays out of the counter for power obtained, so one claim does not help to
    // reach the next goal of that kind.
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), obtained);
    // Half an hour is 1800 seconds, which pays 18000 at 10 a second.
    EXPECT_EQ(pro._check_tassei_reward(5, 1), "0.5시간분의 " + KUtil::getMoneyStringMarume(18000) + "\r전력 획득\r");
}

TEST_F(ModelTest, TheLastLevelOffersNothingMore) {
    Pro& pro = start();
    // Achievement 6 has six levels, so a stored 6 means that all are claimed. The current and the
    // previous goal are then both the last one, 960.
    keys.vector(IntVectorKey::tassei_bonus)[6] = 6;
    EXPECT_EQ(pro._tassei_set_jouken()[6], 960);
    EXPECT_EQ(pro._tassei_set_back_jouken()[6], 960);
    EXPECT_EQ(pro.tassei_checker->_tassei_bairitsu_plus(6), 0);
    EXPECT_EQ(pro.tassei_checker->_tassei_bairitsu_baizou(6), 0);
    // The last claimed level still counts in the gift: 10 x 64 = 640.
    EXPECT_EQ(pro._esa_bonus_update(1), 10 * 64);
    // A claim at the last level must neither raise the stored level beyond the table nor cause a
    // flush.
    pro._tassei_clear(6);
    EXPECT_EQ(keys.vector(IntVectorKey::tassei_bonus)[6], 6);
    EXPECT_EQ(flushes, 0);
}

TEST_F(ModelTest, CountersFollowTapsGiftsAndStopAtThePowerCap) {
    Pro& pro = start();
    // Tapped power goes into two counters, the one for taps and the one for all power obtained,
    // while the number of taps is counted apart.
    pro._tassei_update_tap(5, 50);
    EXPECT_EQ(counter(TasseiChecker::TapKaisu), 5);
    EXPECT_EQ(counter(TasseiChecker::TapGet), 50);
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), 50);
    // Gift 3 counts as the tap gift and gift 1 as the esa gift, and both add to the common total.
    pro._tassei_skill_use_update(3);
    pro._tassei_skill_use_update(1);
    EXPECT_EQ(counter(TasseiChecker::GiftUsedAll), 2);
    EXPECT_EQ(counter(TasseiChecker::GiftUsedTap), 1);
    EXPECT_EQ(counter(TasseiChecker::GiftUsedEsa), 1);
    EXPECT_EQ(counter(TasseiChecker::GiftUsedHouchi), 0);

    // Index 2 is the counter read as HouchiGet. Adding 1e77 would pass the cap, so it stays at
    // 9.99999e77.
    keys.vector(DoubleVectorKey::tassei_cnt)[2] = 9.99999e77;
    pro._tassei_update_tap(1, 1e77);
    EXPECT_EQ(counter(TasseiChecker::HouchiGet), 9.99999e77);
    EXPECT_EQ(&pro._tassei_set_now(), &keys.vector(DoubleVectorKey::tassei_cnt)) << "the stored list itself";
}

TEST_F(ModelTest, GoalSentencesStartWithTheGiftNames) {
    const auto sentences = start()._tassei_str();
    ASSERT_EQ(sentences.count(), 10);
    EXPECT_EQ(sentences[7][1], "치즈 기프트 ");
    EXPECT_EQ(sentences[2][2], " 이상의 전력을 획득하기");
}

TEST_F(ModelTest, ADamagedSaveNeitherCrashesNorIndexesOutsideATable) {
    // The save mixes wrong types, lists that are too short, levels outside their tables and NaN.
    // Production's town level and achievement level are far too high (99) and must fall to the
    // highest. Those for taps are negative and must rise to the lowest.
    data["ini"] = std::int32_t{1};
    data["shoji_point"] = std::nan("");
    data["timer"] = std::string("soon");
    data["lv"] = std::vector<std::int32_t>{5000, 3};
    data["kaihouFlg"] = 5.0;
    data["fukkou_bonus"] = std::vector<std::int32_t>{0, 0, 99, -4};
    data["tassei_bonus"] = std::vector<std::int32_t>{0, 99, 0, -1, 0, 0, 0, 0, 0, 0, 0};
    data["tassei_cnt"] = std::vector<double>{std::nan("")};
    Pro& pro = start();
    unlock(1, 2000);

    EXPECT_EQ(pro.shoji_point(), 0);
    EXPECT_TRUE(pro.houchi_get_money());
    EXPECT_TRUE(std::isfinite(pro.shoji_point()));
    EXPECT_EQ(pro.tap_point_keisan(), 10) << "tap town level and tap achievements at their lowest";
    EXPECT_EQ(pro._hasseiryou_bonus_check(), 2e10 * std::ldexp(1.0, 41)) << "both at their highest";
    // Achievements are numbered 1 to 10, so the loop also asks for one number below and one above
    // the range.
    for (int c = 0; c <= 11; ++c) {
        (void)pro._check_tassei_reward(c);
        pro._tassei_clear(c);
    }
    EXPECT_TRUE(std::isfinite(pro.shoji_point()));
}

} // namespace
} // namespace vellmoor
