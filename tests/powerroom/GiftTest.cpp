// The gifts in the power room, played through the real game: the robot comes, is caught and drops its box, and
// each of the three gifts takes effect and runs out; gift time stands still while the app is away; the bag holds
// its mix; gift levels are bought on the gift board and shown in the level-up popup.

#include "PowerRoomRun.h"

#include "powerroom/SkillItem.h"
#include "powerroom/Skill_pop.h"
#include "runtime/display/Container.h"
#include "support/Layout.h"

#include <algorithm>

namespace vellmoor {
namespace {

using testing::machines;
using testing::PowerRoomRun;

class GiftTest : public ::testing::Test {
protected:
    void start(std::vector<std::int64_t> bag, SaveValues save = machines({1})) {
        save["skill_stock"] = std::move(bag);
        run.start(save);
    }
    [[nodiscard]] SkillItem& robot() { return run.part<SkillItem>("skillItem"); }

    /// Waits for the robot, catches it and waits until its box has fired. The frames from the catch to the gift.
    int catchTheRobot() {
        EXPECT_GT(run.until([&] { return robot().moveFlg == SkillItem::flyingIn; }, 700), 0);
        // Down into the room, and on the screen.
        EXPECT_GT(run.until([&] { return robot().y() > 180 && robot().x() > 60 && robot().x() < 580; }, 400), 0);
        run.harness.tap({robot().x(), robot().y()});
        EXPECT_EQ(robot().moveFlg, SkillItem::leaving);
        run.harness.tap({robot().x(), robot().y()}); // a second tap catches nothing more
        return run.until([&] { return run.harness.describe("skill_effect").visible; }, 200);
    }

    PowerRoomRun run;
};

TEST_F(GiftTest, ThePowerGiftPaysAtOnceAndItsLogShowsForTenSeconds) {
    start({3});
    // The box joins the robot above the room; it never shows where the robot stands in the art.
    ASSERT_GT(run.until([&] { return robot().moveFlg == SkillItem::flyingIn; }, 700), 0);
    const Rect box = run.harness.describe("item").bounds;
    EXPECT_LE(box.y + box.height, 0) << box.y;
    const double before = run.power();
    ASSERT_GT(catchTheRobot(), 0);
    EXPECT_GT(run.power() - before, 100); // ten seconds' production and more, at once
    EXPECT_EQ(run.room().powerGiftLogSeconds(), 10);
    run.harness.frames(100);
    EXPECT_EQ(run.room().powerGiftLogSeconds(), 5);
    run.harness.frames(110);
    EXPECT_EQ(run.room().powerGiftLogSeconds(), 0);
    // Robot and box are done: the counter runs again and the next robot comes.
    EXPECT_EQ(robot().fall_ok_flg, SkillItem::idle);
    EXPECT_GT(run.until([&] { return robot().moveFlg == SkillItem::flyingIn; }, 700), 0);
}

TEST_F(GiftTest, TheCheeseGiftRaisesProductionForTenSeconds) {
    start({1});
    ASSERT_GT(catchTheRobot(), 0);
    EXPECT_EQ(run.room().giftSeconds(true), 10);
    const double atStart = run.power();
    run.harness.frames(100);
    const double fiveSeconds = run.power() - atStart;
    EXPECT_GT(fiveSeconds, 5 * 10 * 1.5); // machine 1 makes 10 a second; the cheese gift multiplies that
    const int ranFor = run.until([&] { return run.room().giftSeconds(true) <= 0; }, 200);
    EXPECT_NEAR(ranFor, 100, 21); // less than a second left ends it
}

TEST_F(GiftTest, TheTouchGiftMultipliesTapsForThirtySecondsAndTheNormalValueComesBack) {
    start({2});
    ASSERT_GT(catchTheRobot(), 0);
    EXPECT_EQ(run.room().giftSeconds(false), 30);
    const std::string giftNumber = run.harness.describe("_tap_status._in._big._tap_num").text.value();
    double before = run.power();
    run.harness.tap({320, 200});
    run.harness.frames(1);
    const double boosted = run.power() - before;
    EXPECT_GT(boosted, 10 * 1.5);
    ASSERT_GT(run.until([&] { return run.room().giftSeconds(false) <= 0; }, 700), 500);
    EXPECT_NE(run.harness.describe("_tap_status._in._big._tap_num").text.value(), giftNumber);
    before = run.power();
    run.harness.tap({320, 200});
    run.harness.frames(1);
    EXPECT_LT(run.power() - before, boosted);
}

TEST_F(GiftTest, GiftTimeStandsStillWhileTheAppIsAwayAndIsSavedOnLeaving) {
    auto save = machines({1});
    save["skill_tap_timer"] = std::int64_t{4500};
    start({3}, save);
    EXPECT_LE(run.room().giftSeconds(false), 4);
    // The restored gift shows its boosted per-tap number, not the plain one; after a pause as well.
    const auto perTap = [&] { return run.harness.describe("_tap_status._in._big._tap_num").text.value(); };
    EXPECT_EQ(perTap().rfind("10.000", 0), std::string::npos) << perTap();
    run.harness.away(40);
    run.harness.frames(1);
    EXPECT_EQ(perTap().rfind("10.000", 0), std::string::npos) << perTap();
    const int left = run.room().giftSeconds(false);
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 3); // 1.5 s of settling and frames passed, none of the 40 s away
    run.room()._time_checker();
    const auto saved = run.intKey("skill_tap_timer");
    EXPECT_GT(saved, 1000);
    EXPECT_LT(saved, 3100);
}

// The countdowns are measured at the model's last production step, the previous frame step's: after a stall of the
// device the first frame still counts from before it, the next one catches up.
TEST_F(GiftTest, GiftCountdownsGoByTheClockOfTheLastProductionStep) {
    auto save = machines({1});
    save["skill_tap_timer"] = std::int64_t{20000};
    start({3}, save);
    // The frame in which a whole second has just gone: from here, more than 900 ms are left of that second.
    const int before = run.room().giftSeconds(false);
    ASSERT_GT(run.until([&] { return run.room().giftSeconds(false) < before; }, 40), 0);
    const int seconds = run.room().giftSeconds(false);
    ASSERT_GE(seconds, 10);

    run.harness.clock().advanceBy(3000); // a stall: the clock moves on, no production step runs
    run.harness.frames(1);
    EXPECT_EQ(run.room().giftSeconds(false), seconds);
    run.harness.frames(1);
    EXPECT_LE(run.room().giftSeconds(false), seconds - 3);
    EXPECT_GE(run.room().giftSeconds(false), seconds - 4);
}

TEST_F(GiftTest, ARobotStillFlyingInWhenTheRoomIsLeftComesBackWithTheSameGift) {
    start({3, 3, 1});
    ASSERT_GT(run.until([&] { return robot().moveFlg == SkillItem::flyingIn; }, 700), 0);
    EXPECT_EQ(robot().myItem, GameScene::cheeseItem);
    // A long absence sends the app back to its first scene, which here is a new power room.
    const GameScene* left = &run.room();
    run.harness.away(1000);
    const auto current = [] { return Main::getInstance()->sceneController->currentScene(); };
    ASSERT_GT(run.until([&] { return current() && current() != left && run.harness.state().started; }, 400), 0);
    run.harness.frames(2);
    EXPECT_EQ(robot().moveFlg, SkillItem::flyingIn);
    EXPECT_EQ(robot().myItem, GameScene::cheeseItem);
    EXPECT_EQ(run.intKey("gift_robo_flg"), 0);
    EXPECT_EQ(run.intVector("skill_stock"), (std::vector<std::int64_t>{3, 3})); // not drawn from the bag again
}

TEST_F(GiftTest, TheGiftEffectStaysHiddenAsTheRoomOpensAndPlaysOnceForATakenGift) {
    auto save = machines({1});
    save["skill_stock"] = std::vector<std::int64_t>{3};
    run.harness.preset(save);
    run.harness.launch();
    // From the frame in which the room is built, behind the loading cover, until well after the cover has opened.
    int built = 0;
    int shown = 0;
    for (int frame = 0; frame < 400 && built < 60; ++frame) {
        run.harness.frames(1);
        if (run.harness.state().scene != "GameScene") continue;
        ++built;
        shown += run.harness.describe("skill_effect").visible ? 1 : 0;
    }
    ASSERT_EQ(built, 60);
    EXPECT_TRUE(run.harness.state().started);
    EXPECT_EQ(shown, 0) << "frames in which the gift effect showed";

    // A gift taken plays it at the box, in the power gift's look, and it hides again at its end.
    ASSERT_GT(catchTheRobot(), 0);
    const auto effect = [&] { return run.harness.describe("skill_effect"); };
    EXPECT_EQ(run.harness.describe("skill_effect._in").frame, GameScene::powerItem);
    const int firstFrame = effect().frame.value_or(0);
    int playing = 1;
    while (effect().visible && playing < 100) {
        run.harness.frames(1);
        playing += effect().visible ? 1 : 0;
    }
    EXPECT_GE(firstFrame, 1);
    EXPECT_LE(firstFrame, 2);
    EXPECT_GE(playing, 24) << "frames in which it showed";
    EXPECT_LE(playing, 27);
    run.harness.frames(40);
    EXPECT_FALSE(effect().visible);
    EXPECT_EQ(effect().frame, 27) << "stopped on its last frame";
}

TEST(GiftRobotTest, ATapOnTheRobotCatchesItOnATallScreenToo) {
    PowerRoomRun run(false, ScreenSize{640, 1160});
    auto save = machines({1});
    save["skill_stock"] = std::vector<std::int64_t>{3};
    run.start(save);
    auto& robot = run.part<SkillItem>("skillItem");
    ASSERT_GT(run.until([&] { return robot.moveFlg == SkillItem::flyingIn; }, 700), 0);
    // Swinging in the part of the room that the taller screen shows above the stage, and on the screen.
    run.harness.frames(60);
    ASSERT_GT(run.until([&] { return robot.x() > 60 && robot.x() < 580; }, 400), 0);
    EXPECT_LT(robot.y(), 160);
    run.harness.tap({robot.x(), robot.y()});
    EXPECT_EQ(robot.moveFlg, SkillItem::leaving);
}

TEST_F(GiftTest, AFullBagHoldsThreePowerFourTouchAndThreeCheeseGifts) {
    start({});
    auto bag = run.intVector("skill_stock");
    std::sort(bag.begin(), bag.end());
    EXPECT_EQ(bag, (std::vector<std::int64_t>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3}));
}

TEST_F(GiftTest, AGiftLevelIsBoughtOnTheBoardAndThePopupTurnsTheOldValueIntoTheNew) {
    auto save = machines({});
    save["shoji_point"] = 5000.0;
    start({3}, save);
    EXPECT_TRUE(run.harness.describe("toTab.check_mark").visible); // a gift level is affordable
    run.tap("toTab.toChange");
    run.harness.frames(25);
    EXPECT_EQ(run.room().shownTab(), 2);
    EXPECT_TRUE(run.harness.describe("skill_bar1").visible);
    EXPECT_FALSE(run.harness.describe("scroller").visible);
    // Slid in, the board rests whole and in its place.
    const double restX = run.harness.describe("skill_bar1").bounds.x;
    for (int wait : {0, 10, 10, 10}) {
        run.harness.frames(wait);
        const double shown = run.harness.describe("skill_bar.skill_board").alpha *
                             run.harness.describe("skill_bar.skill_board._in").alpha;
        EXPECT_DOUBLE_EQ(shown, 1);
        EXPECT_DOUBLE_EQ(run.harness.describe("skill_bar1").bounds.x, restX);
    }

    run.tap("skill_bar1._in_lvup");
    EXPECT_EQ(run.harness.state().popup, GameScene::giftLevelUp);
    EXPECT_EQ(run.intKey("skill_lv_esa"), 2);
    EXPECT_LT(run.power(), 1);
    EXPECT_EQ(run.harness.describe("skill_lv_pop._in.shitaji._bairitsu._text").text, "10초");
    auto& popup = run.part<Skill_pop>("skill_lv_pop");
    run.tap("skill_lv_pop._in.toOk"); // not yet: the value has not changed
    ASSERT_GT(run.until([&] { return popup.stage() == Skill_pop::Stage::ready; }, 80), 0);
    EXPECT_EQ(run.harness.describe("skill_lv_pop._in.shitaji._bairitsu._text").text, "20초");
    EXPECT_EQ(run.harness.describe("skill_lv_pop._in.shitaji._plus_num._text").text, "＋10");
    run.harness.frames(3);
    run.tap("skill_lv_pop._in.toOk");
    ASSERT_GT(run.until([&] { return run.harness.state().popup == 0; }, 20), 0);
    run.harness.frames(2);
    EXPECT_FALSE(run.harness.describe("toTab.check_mark").visible); // hidden at the first repaint after it

    // Too little power: the button does nothing.
    run.tap("skill_bar1._in_lvup");
    run.harness.frames(2);
    EXPECT_EQ(run.harness.state().popup, 0);
    EXPECT_EQ(run.intKey("skill_lv_esa"), 2);

    // The footer's power-room tab brings the list back.
    run.room()._toTab();
    run.harness.frames(25);
    EXPECT_EQ(run.room().shownTab(), 1);
    EXPECT_TRUE(run.harness.describe("scroller").visible);
}

// Each gift's popup, fully open with its advert, on each screen shape: every part stands inside the paper with room
// around it, no two parts meet, and the popup clears the header and the banner.
TEST(GiftPopupLayoutTest, EveryPartHasItsRoomBesideTheAdvertOnEveryScreen) {
    constexpr double room = 8;
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{1080, 1920}}) {
        for (int gift = 1; gift <= 3; ++gift) {
            SCOPED_TRACE(::testing::Message() << "gift " << gift << " on " << screen.width << " x " << screen.height);
            PowerRoomRun run(false, screen);
            auto save = machines({12, 3, 5});
            save["shoji_point"] = 1e40;
            run.start(save);
            run.tap("toTab.toChange");
            run.harness.frames(25);
            run.tap("skill_bar" + std::to_string(gift) + "._in_lvup");
            auto& popup = run.part<Skill_pop>("skill_lv_pop");
            ASSERT_GT(run.until([&] { return popup.stage() == Skill_pop::Stage::ready; }, 80), 0);
            run.harness.frames(12); // the OK button has faded in

            auto part = [&](const std::string& name) -> Node& { return run.harness.find("skill_lv_pop._in." + name); };
            const Rect paper = part("_paper").stageBounds();
            const Rect art = seen(part("_setumei._art" + std::to_string(gift)));
            const Rect caption = seen(part("_setumei._caption" + std::to_string(gift)));
            const Rect advert = part("ad_450").stageBounds();
            const Rect bezel = seen(part("symbol1"));
            const Rect ok = seen(part("toOk"));
            EXPECT_TRUE(apart(art, caption, 4)) << "the art and its caption";
            EXPECT_TRUE(within(advert, bezel, 2)) << "the advert in its bezel";
            EXPECT_DOUBLE_EQ(advert.width, 450);
            const std::vector<std::pair<const char*, Rect>> parts{{"name", seen(part("_name_space"))},
                                                                  {"effect", seen(part("_setumei"))},
                                                                  {"value", seen(part("shitaji"))},
                                                                  {"advert", bezel},
                                                                  {"OK", ok}};
            for (std::size_t one = 0; one < parts.size(); ++one) {
                EXPECT_TRUE(within(parts[one].second, paper, room)) << parts[one].first << " inside the frame";
                for (std::size_t other = one + 1; other < parts.size(); ++other) {
                    EXPECT_TRUE(apart(parts[one].second, parts[other].second, room))
                        << parts[one].first << " and " << parts[other].first;
                }
            }

            // The popup and its gears stand below the whole header, and above the banner.
            const double shift = (Main::getInstance()->displayHeight - Main::stageHeight) / 2.0;
            const Rect plate = seen(part("_plate")).united(seen(part("_bristanes")));
            for (const char* name : {"shoji_point_text", "toOption", "toHelp", "douga"}) {
                EXPECT_TRUE(apart(plate, run.harness.find(std::string("header.") + name).stageBounds(), 4)) << name;
            }
            EXPECT_LE(plate.bottom(), Main::stageHeight + shift - 100) << "the banner";
        }
    }
}

} // namespace
} // namespace vellmoor
