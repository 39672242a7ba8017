// A first start played as a new player does it, with taps only: the title, the welcome gift of 200 A, the first
// unlock behind the steam curtain, the machine's card, tapping up to the town's first injection, the town tab lit.

#include "PowerRoomRun.h"

#include "powerroom/ProfPop.h"
#include "powerroom/SkillItem.h"

namespace vellmoor {
namespace {

using testing::PowerRoomRun;

TEST(TutorialScenario, AFirstStartLeadsFromTheWelcomeGiftToTheTownTab) {
    PowerRoomRun run(/*withTitle=*/true);
    run.start({}, 1200);
    GameScene& room = run.room();
    auto& robot = run.part<SkillItem>("skillItem");
    EXPECT_EQ(room.tutorialState(), 1);
    EXPECT_EQ(run.power(), 0);

    // Taps earn nothing before the tapping step; nothing is produced yet either.
    run.harness.tap({320, 300});
    run.harness.frames(20);
    EXPECT_EQ(run.power(), 0);

    // Some nine seconds in, the welcome gift and the pointer at the first machine.
    ASSERT_GT(run.until([&] { return room.tutorialState() == 2; }, 300), 0);
    run.harness.frames(2);
    EXPECT_EQ(run.power(), 200);
    EXPECT_TRUE(run.harness.describe("_tutorial_1").visible);
    EXPECT_FALSE(run.harness.describe("_tutorial_2").visible);

    // The settings button and the gift tab are off: a tap on the tab changes nothing.
    run.tap("toTab.toChange");
    run.harness.frames(25);
    EXPECT_EQ(room.shownTab(), 1);

    // The 200 A buy exactly the first machine; the curtain rolls over the room, then its card opens.
    (void)run.sounds();
    run.tap("_bar1.lvup");
    run.harness.frames(1);
    EXPECT_EQ(run.power(), 0);
    EXPECT_EQ(room.tutorialState(), 3);
    EXPECT_EQ(run.intKey("tutorial_flg"), 1);
    EXPECT_EQ(run.intVector("kaihouFlg")[1], 1);
    EXPECT_EQ(run.intVector("lv")[1], 1);
    EXPECT_FALSE(run.harness.describe("_tutorial_1").visible);
    EXPECT_TRUE(run.harness.describe("rank_up").visible);
    EXPECT_EQ(run.harness.state().popup, 0);
    const int cardAfter = run.until([&] { return run.harness.state().popup == GameScene::profileCard; }, 200);
    EXPECT_EQ(cardAfter, 64); // the curtain takes 64 steps, from the frame after the unlock
    EXPECT_FALSE(run.harness.describe("rank_up").visible);
    const auto heard = run.sounds();
    for (const char* name : {"OpenSound", "JoukiSound", "PopOnSound"}) {
        EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
    }

    // OK does nothing before the card is open; once it is, one tap closes it and the tapping step follows.
    auto& card = run.part<ProfPop>("prof_pop");
    run.tap("prof_pop.toOk");
    run.harness.frames(30);
    ASSERT_EQ(card.state(), ProfPop::State::open);
    run.tap("prof_pop.toOk");
    ASSERT_GT(run.until([&] { return run.harness.state().popup == 0; }, 40), 0);
    EXPECT_EQ(room.tutorialState(), 4);
    ASSERT_GT(run.until([&] { return room.tutorialState() == 5; }, 100), 70);
    EXPECT_TRUE(run.harness.describe("_tutorial_2").visible);

    // Tapping and production reach the 600 A of the town's first injection; the town tab is lit.
    for (int taps = 0; taps < 100 && room.tutorialState() == 5; ++taps) {
        run.harness.tap({320, 300});
        run.harness.frames(1);
    }
    EXPECT_EQ(room.tutorialState(), 6);
    EXPECT_GE(run.power(), 600);
    EXPECT_TRUE(run.harness.describe("_tutorial_3").visible);
    const Rect town = run.harness.describe("footer.btn_all.toRobot").bounds;
    const Rect pointer = run.harness.describe("_tutorial_3").bounds;
    EXPECT_TRUE(town.contains({pointer.x + pointer.width / 2, pointer.y + pointer.height / 2}));

    // No robot comes in the first power room, however long and however often the player taps.
    EXPECT_EQ(robot.moveFlg, SkillItem::absent);
    run.harness.frames(700);
    EXPECT_EQ(robot.moveFlg, SkillItem::absent);
}

TEST(TutorialScenario, APowerRoomBuiltAfterTheFirstUnlockResumesAtTheTappingStep) {
    PowerRoomRun run;
    auto save = testing::machines({1});
    save["tutorial_flg"] = std::int64_t{1};
    run.start(save);
    GameScene& room = run.room();
    EXPECT_EQ(room.tutorialState(), 4);
    const double before = run.power();
    run.harness.tap({320, 300});
    run.harness.frames(1);
    EXPECT_GE(run.power(), before + 10); // the tap field works from the start
    ASSERT_GT(run.until([&] { return room.tutorialState() == 5; }, 100), 75 - testing::PowerRoomRun::settleFrames);
}

TEST(TutorialScenario, TheTapPointerShowsWhereTapsCountOnEveryScreen) {
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{720, 960}}) {
        PowerRoomRun run(false, screen);
        auto save = testing::machines({1});
        save["tutorial_flg"] = std::int64_t{1};
        run.start(save);
        ASSERT_GT(run.until([&] { return run.room().tutorialState() == 5; }, 100), 0);
        const auto taps = [&] { return std::get<std::vector<double>>(run.harness.saveData().at("tassei_cnt"))[3]; };
        // The pointer, and the top and the foot of the room as this screen shows them.
        const Rect pointer = run.harness.describe("_tutorial_2").bounds;
        const double top = -(screen.height - 960) / 2.0 + 130;
        for (const Point at :
             {Point{pointer.x + pointer.width / 2, pointer.y + pointer.height / 2}, Point{320, top}, Point{320, 390}}) {
            const double before = taps();
            run.harness.tap(at);
            run.harness.frames(1);
            EXPECT_EQ(taps(), before + 1) << screen.width << " x " << screen.height << " at " << at.x << ", " << at.y;
        }
    }
}

} // namespace
} // namespace vellmoor
