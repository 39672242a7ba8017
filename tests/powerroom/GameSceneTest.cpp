// The power room played through the real game: list taps and purchases, ranks and the steam curtain, the gift
// robot with its three gifts and their timers, the gift bag, and gift levels on the gift board.

#include "PowerRoomRun.h"

#include "powerroom/GearBoard.h"
#include "powerroom/SkillItem.h"
#include "powerroom/Skill_pop.h"
#include "runtime/display/TextField.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {
namespace {

using testing::machines;
using testing::PowerRoomRun;

/// Machine 1's price of the level after `level`, as the shipped table makes it.
double priceOfMachine1(int level) {
    return std::ceil(200 * std::pow(1.074, level));
}

class GameSceneTest : public ::testing::Test {
protected:
    void start(SaveValues save) { run.start(std::move(save)); }
    [[nodiscard]] GearBoard& row(int n) { return run.part<GearBoard>("_bar" + std::to_string(n)); }
    [[nodiscard]] SkillItem& robot() { return run.part<SkillItem>("skillItem"); }
    [[nodiscard]] Item& box() { return run.part<Item>("item"); }
    [[nodiscard]] bool heard(const std::string& asset) {
        const auto names = run.sounds();
        return std::find(names.begin(), names.end(), asset) != names.end();
    }
    PowerRoomRun run;
};

TEST_F(GameSceneTest, AQuickTapOnAPriceBuysOneLevelAndADragOrALongPressBuysNothing) {
    auto save = machines({1});
    save["shoji_point"] = 1e6;
    start(save);
    const Point button = run.harness.pointOf("_bar1.lvup");

    struct Case {
        const char* what;
        double moveY;
        int heldFrames;
        bool buys;
    };
    for (const Case& c : {Case{"a quick tap", 0, 0, true}, Case{"moved 10 px", 10, 0, true},
                          Case{"dragged 11 px", 11, 0, false}, Case{"held 250 ms", 0, 5, false}}) {
        const auto before = run.intVector("lv")[1];
        run.harness.press(button);
        if (c.heldFrames > 0) run.harness.frames(c.heldFrames);
        if (c.moveY != 0) run.harness.move({button.x, button.y + c.moveY});
        run.harness.release({button.x, button.y + c.moveY});
        run.harness.frames(2);
        EXPECT_EQ(run.intVector("lv")[1], before + (c.buys ? 1 : 0)) << c.what;
        run.harness.frames(30); // the list springs back
    }
}

TEST_F(GameSceneTest, PowerExactlyAtThePriceBuysAndEachRankCrossingSoundsWithTheCurtainUpToRank3) {
    struct Case {
        int level;
        bool curtain;
    };
    for (const Case& c : {Case{24, true}, Case{49, true}, Case{74, false}}) {
        PowerRoomRun fresh;
        auto save = machines({c.level});
        // What the level costs, plus a little less than one more second of production.
        save["shoji_point"] = priceOfMachine1(c.level);
        fresh.start(save);
        auto& bar = fresh.part<GearBoard>("_bar1");
        EXPECT_DOUBLE_EQ(bar.nowExp, priceOfMachine1(c.level));
        EXPECT_EQ(bar.clickFlgChecker, 0) << "the row shows the affordable look";
        (void)fresh.sounds();
        fresh.tap("_bar1.lvup");
        fresh.harness.frames(2);
        EXPECT_EQ(fresh.intVector("lv")[1], c.level + 1);
        EXPECT_EQ(bar.now_rank, (c.level + 1) / 25 + 1);
        const auto names = fresh.sounds();
        EXPECT_NE(std::find(names.begin(), names.end(), "RankupSound"), names.end()) << c.level;
        EXPECT_EQ(fresh.harness.describe("rank_up").visible, c.curtain) << c.level;
        // Rank 4 and up change no picture: the rank waits for the next curtain.
        EXPECT_EQ(fresh.room().pendingRanks()[1], c.curtain ? (c.level + 1) / 25 + 1 : 4) << c.level;
    }
}

TEST_F(GameSceneTest, TapsOfOneFrameAreCreditedTogetherWithOneBurstAtTheFirstTap) {
    start(machines({1}));
    const auto counters = [&] { return std::get<std::vector<double>>(run.harness.saveData().at("tassei_cnt")); };
    const auto before = counters();
    const int robotBefore = run.room().robotCount();
    for (const Point at : {Point{200, 250}, Point{420, 300}, Point{300, 200}}) run.harness.tap(at);
    run.harness.frames(1);
    const auto after = counters();
    EXPECT_EQ(after[3] - before[3], 3);  // taps counted
    EXPECT_EQ(after[4] - before[4], 30); // three taps of 10 A each, credited in one sum
    // Each tap is worth twenty frames to the robot counter, and the frame itself one.
    EXPECT_EQ(run.room().robotCount() - robotBefore, 3 * 20 + 1);
    EXPECT_TRUE(run.harness.describe("_tap_effect").visible);
    const Point burst = run.harness.find("_tap_effect").toStage();
    EXPECT_NEAR(burst.x, 200, 0.5);
    EXPECT_NEAR(burst.y, 250, 0.5);
    run.harness.frames(14);
    EXPECT_FALSE(run.harness.describe("_tap_effect").visible); // thirteen frames, then it hides
}

TEST_F(GameSceneTest, ARoomBuiltAfterAnAbsenceOffersTheIdleEarningsFirstAndTheDueReviewWhenTheyClose) {
    start(machines({1}));
    run.harness.quit();
    run.harness.preset({{"review_flg", std::int64_t{1}}});
    run.harness.away(120);
    run.harness.launch();
    ASSERT_GT(run.until([&] { return run.harness.state().started; }, 400), 0);
    run.harness.frames(PowerRoomRun::settleFrames);
    if (run.harness.state().interstitial) run.tap("/InterAdMC.close_btn");
    ASSERT_EQ(run.harness.state().popup, GameScene::idleEarnings);
    run.tap("houchi_pop._in.toOk");
    (void)run.sounds();
    ASSERT_GT(run.until([&] { return run.harness.state().popup == GameScene::review; }, 30), 0);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"PopOnSound", "PopOffSound"}));
    EXPECT_EQ(run.intKey("review_flg"), 1);
}

TEST_F(GameSceneTest, PricesShowInTheInkOfTheirLook) {
    auto save = machines({1, 200});
    save["shoji_point"] = 300.0;
    start(save);
    // Unlocked: the button is dark while its level costs more than the power held, lit while it does not.
    EXPECT_TRUE(run.harness.describe("_bar2.lvup._lv_fill").visible);
    EXPECT_FALSE(run.harness.describe("_bar1.lvup._lv_fill").visible);
    EXPECT_FALSE(run.harness.describe("_bar3.lvup._lv_fill").visible); // locked: its price's ink tells
    // Unlocked: plain ink. Locked and affordable, or not: dark or pale ink.
    const auto colourOf = [&](int n) {
        return run.part<TextField>("_bar" + std::to_string(n) + ".lvup.shouhi_point").runs().at(0).colour;
    };
    EXPECT_EQ(colourOf(1), 0x40220Fu);
    EXPECT_EQ(colourOf(3), 0xA0826Fu);
}

TEST_F(GameSceneTest, TheLastLevelBlanksThePriceAndNothingMoreIsBought) {
    auto save = machines({1999});
    save["shoji_point"] = 9e77;
    start(save);
    run.tap("_bar1.lvup");
    run.harness.frames(2);
    EXPECT_EQ(run.intVector("lv")[1], 2000);
    EXPECT_EQ(row(1).max_lv_flg, 1);
    EXPECT_EQ(run.harness.describe("_bar1.lvup.shouhi_point").text, "");
    EXPECT_EQ(run.harness.describe("_bar1.lvup.seisan_plus").text, "");
    const double power = run.power();
    run.harness.frames(30);
    run.tap("_bar1.lvup");
    run.harness.frames(2);
    EXPECT_EQ(run.intVector("lv")[1], 2000);
    EXPECT_GE(run.power(), power);
}

TEST_F(GameSceneTest, MachineOneShowsTheShippedFiguresLockedAndUnlocked) {
    auto save = machines({});
    save["shoji_point"] = 200.0;
    start(save);
    EXPECT_EQ(run.harness.describe("_bar1.lvup.shouhi_point").text, "200.000");
    run.tap("_bar1.lvup");
    run.harness.frames(2);
    EXPECT_EQ(row(1).now_lv, 1);
    EXPECT_EQ(run.harness.describe("_bar1.lv_set.get_lv").text, "1");
    EXPECT_EQ(run.harness.describe("_bar1.rank_set.get_rank").text, "1");
    EXPECT_EQ(run.harness.describe("_bar1.seisan_set.get_seisan").text, "10.000 A");
    EXPECT_EQ(run.harness.describe("_bar1.lvup.seisan_plus").text, "＋10.000");
    EXPECT_EQ(run.harness.describe("_bar1.lvup.shouhi_point").text, "215.000"); // 214.8 rounded up
}

TEST_F(GameSceneTest, ARankThatCrossesAfterTheCurtainClosedMakesTheCurtainRunAgain) {
    auto save = machines({24, 24});
    save["shoji_point"] = 1e9;
    start(save);
    (void)run.sounds();
    run.tap("_bar1.lvup");
    run.harness.frames(40); // the curtain closed at its 32nd step and is rolling away
    EXPECT_EQ(run.room().pendingRanks()[1], 0);
    run.tap("_bar2.lvup");
    run.harness.frames(1);
    EXPECT_EQ(run.room().pendingRanks()[2], 2); // the second call was dropped; the rank waits
    const int firstEnds = run.until([&] { return run.room().pendingRanks()[2] == 0; }, 100);
    EXPECT_GT(firstEnds, 50); // taken at the second run's closed moment, not the first run's
    EXPECT_TRUE(run.harness.describe("rank_up").visible);
    ASSERT_GT(run.until([&] { return !run.harness.describe("rank_up").visible; }, 100), 0);
    const auto names = run.sounds();
    EXPECT_EQ(std::count(names.begin(), names.end(), "JoukiSound"), 2); // once per run
}

TEST_F(GameSceneTest, AnIconTapOpensTheMachinesCardWhichReportsItsCloseOnce) {
    auto save = machines({3});
    save["shoji_point"] = 1e12;
    save["review_flg"] = std::int64_t{0};
    start(save);
    run.tap("_bar1.icon_set");
    EXPECT_EQ(run.harness.state().popup, GameScene::profileCard);
    EXPECT_EQ(run.harness.describe("prof_pop._in._nameboard._board._name").text, "톱니바퀴");
    run.harness.frames(40);
    run.tap("prof_pop.toOk");
    ASSERT_GT(run.until([&] { return run.harness.state().popup == 0; }, 20), 0);

    // Unlocking machine 5 makes the store-review request due once it was neither due nor done.
    run.harness.frames(20); // the backdrop has faded out
    run.tap("_bar2.lvup");
    run.harness.frames(2);
    EXPECT_EQ(run.intVector("kaihouFlg")[2], 1);
    EXPECT_EQ(run.intKey("review_flg"), 0);
}

TEST(GameSceneLayoutTest, TheLastRowScrollsClearOfTheFooterOnEveryScreen) {
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{720, 960}}) {
        PowerRoomRun run(false, screen);
        run.start(machines({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        // Fling the list to its end, again and again, and let it come to rest.
        for (int fling = 0; fling < 6; ++fling) {
            run.harness.press({320, 700});
            for (const double y : {650.0, 600.0, 500.0}) run.harness.move({320, y});
            run.harness.release({320, 500});
            run.harness.frames(20);
        }
        run.harness.frames(80);
        const Rect last = run.harness.describe("_bar15.lvup").bounds;
        const Rect footer = run.harness.describe("footer.btn_all").bounds;
        EXPECT_LE(last.y + last.height, footer.y) << screen.width << " x " << screen.height;
        EXPECT_GT(last.y + last.height, footer.y - 60) << "at the end of the list";
    }
}

TEST_F(GameSceneTest, UnlockingMachineFiveMakesTheReviewRequestDue) {
    auto save = machines({1, 1, 1, 1});
    save["shoji_point"] = 9e77;
    save["review_flg"] = std::int64_t{0};
    start(save);
    // Drag the list up until the fifth row shows, hold still, and let go.
    run.harness.press({300, 720});
    for (int y = 700; y >= 580; y -= 20) {
        run.harness.move({300, double(y)});
        run.harness.frames(1);
    }
    run.harness.frames(5);
    run.harness.release({300, 580});
    run.harness.frames(20);
    run.tap("_bar5.lvup");
    run.harness.frames(2);
    EXPECT_EQ(run.intVector("kaihouFlg")[5], 1);
    EXPECT_EQ(run.intKey("review_flg"), 1);
}

} // namespace
} // namespace vellmoor
