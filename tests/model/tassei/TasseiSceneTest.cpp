/*
 * Plays the achievements scene in the whole game through the headless harness, by taps on named
 * buttons and by letting frames pass. A test presets save values, launches, and reads the result
 * from the displayed objects, the harness state or the saved data. The game runs at 20 frames a
 * second here, so the 60 frames after a launch are about three seconds, and that time counts in
 * the gift timers and countdowns. Restarts are played with quit() and launch() on the same data
 * folder, absences with away().
 */
#include "model/tassei/TasseiScene.h"
#include "platform/headless/Harness.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vellmoor {
namespace {

/// The achievements scene played through the real game, with the title replaced by the scene itself so that a
/// launch and a restart after a long absence land on it.
class TasseiSceneTest : public ::testing::Test {
protected:
    // The ordinary game entry is used with its own list of scenes, so that start-up, saving and
    // popups run as in the game.
    TasseiSceneTest() : harness(HarnessOptions{.dataDir = folder.path}, gameEntry(registrar())) {}

    static Main::SceneRegistrar registrar() {
        // Three scene tokens all build the same scene, so wherever the game decides to go, the
        // achievements are shown.
        return [](SceneController& controller) {
            // The power room's token stands in for a scene switch away from the achievements.
            for (Scene scene : {Scene::TasseiScene, Scene::TitleScene, Scene::GameScene}) {
                controller.registScence(scene, [] { return std::make_shared<TasseiScene>(); });
            }
        };
    }

    void start(SaveValues values) {
        // emplace() leaves an existing entry alone, so a test can still pass its own tutorial_flg.
        values.emplace("tutorial_flg", std::int64_t{2});
        harness.preset(values);
        harness.launch();
        harness.frames(60);
        // A failed ASSERT leaves this helper but not the test that called it, so further failures
        // may follow from this one.
        ASSERT_EQ(harness.state().scene, "TasseiScene");
    }

    void tap(std::string_view path) { harness.tap(harness.pointOf(path)); }

    [[nodiscard]] std::int64_t intKey(const std::string& key) const {
        // Both at() and get() throw if the key is absent or holds another type, so a test cannot
        // mistake that for a stored 0.
        return std::get<std::int64_t>(harness.saveData().at(key));
    }
    [[nodiscard]] std::vector<std::int64_t> intVector(const std::string& key) const {
        return std::get<std::vector<std::int64_t>>(harness.saveData().at(key));
    }

    // The folder has to be declared before the harness. Members are built in this order, and the
    // harness takes folder.path in its constructor. On the way out the harness goes first, while
    // its folder still exists.
    TempFolder folder;
    Harness harness;
};

TEST_F(TasseiSceneTest, AClaimIsAppliedOnlyAfterThePopupHasClosedAndOkActsOncePerOpening) {
    // 250 level-ups cover the first goal of 200 but not the following one of 300, so one claim is
    // due.
    start({{"tassei_cnt", std::vector<double>{0, 250, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});

    tap("_pop_tassei._container._shosai1.toOk");
    EXPECT_EQ(harness.state().popup, TasseiScene::claimPopup);
    tap("_kanryou._in.toOk"); // still opening: ignored
    harness.frames(20);
    EXPECT_EQ(harness.state().popup, TasseiScene::claimPopup);
    // The popup is fully open and the stored level is still 0, so opening it has not claimed
    // anything.
    EXPECT_EQ(intVector("tassei_bonus")[1], 0);

    tap("_kanryou._in.toOk");
    tap("_kanryou._in.toOk"); // closing: ignored
    harness.frames(10);
    EXPECT_EQ(harness.state().popup, 0);
    // The level is 1 and not 2: the second tap on the closing popup did not claim again.
    EXPECT_EQ(intVector("tassei_bonus")[1], 1);
}

TEST_F(TasseiSceneTest, AClaimButtonBelowItsGoalOpensNothing) {
    // All counters are at their start, so achievement 3 has not reached its goal.
    start({});
    tap("_pop_tassei._container._shosai3.toOk");
    harness.frames(5);
    EXPECT_EQ(harness.state().popup, 0);
}

TEST_F(TasseiSceneTest, SoundSwitchedOffStaysOffAfterARestart) {
    start({});
    tap("header.toOption");
    tap("option_pop._in.toSound"); // answers during the opening
    harness.frames(20);
    // Frame 2 of the button is its picture for sound off. It is read again after the restart,
    // together with the saved key, to show that display and save agree.
    EXPECT_EQ(harness.describe("option_pop._in.toSound").frame, 2);
    tap("option_pop._in.toClose");
    harness.frames(20);
    EXPECT_EQ(harness.state().popup, 0);
    harness.quit();

    harness.launch();
    harness.frames(60);
    EXPECT_EQ(intKey("soundNg"), 1);
    EXPECT_EQ(harness.describe("option_pop._in.toSound").frame, 2);
}

TEST_F(TasseiSceneTest, TheSettingsShareButtonSharesTheTownPictureAndLeavesThePopupOpen) {
    start({});
    tap("header.toOption");
    harness.frames(20);
    tap("option_pop._in.toTwitter");
    // On a desktop the picture lands in the data folder as a PNG, and the text on the clipboard.
    EXPECT_TRUE(std::filesystem::exists(folder.path / "shared.png"));
    // The size shows that a real picture was written and not just an empty file.
    EXPECT_GT(std::filesystem::file_size(folder.path / "shared.png"), 1000U);
    EXPECT_NE(harness.state().popup, 0) << "the settings stay open";
}

TEST_F(TasseiSceneTest, HowToPlayTurnsItsPagesAndClosesFromTheLastOne) {
    start({});
    tap("header.toHelp");
    tap("asobi_pop.toNext"); // fading in: ignored
    harness.frames(20);
    EXPECT_EQ(harness.describe("asobi_pop").frame, 1);
    tap("asobi_pop.toNext");
    EXPECT_EQ(harness.describe("asobi_pop").frame, 2);
    tap("asobi_pop.toBack");
    EXPECT_EQ(harness.describe("asobi_pop").frame, 1);
    // The first tap goes to page 2 and the second, on that last page, closes the popup. Both
    // answer without frames between them, unlike the tap during the fade-in.
    tap("asobi_pop.toNext");
    tap("asobi_pop.toNext");
    EXPECT_EQ(harness.state().popup, 0);
    EXPECT_FALSE(harness.describe("asobi_pop").visible);
}

TEST_F(TasseiSceneTest, TheRestartAfterALongAbsenceKeepsTheGiftTimeThatThePauseSaved) {
    start({{"skill_energy_timer", std::int64_t{8000}}});
    harness.frames(40); // five of the eight seconds have passed since the scene began
    // This absence is long enough to make the game start again when it comes back, which loads the
    // saved gift time anew.
    harness.away(1000);
    harness.frames(60);
    // About 3000 ms were left at the pause. The key must still say so 60 frames after the restart,
    // with 500 ms to either side for the frames around the pause.
    const auto left = intKey("skill_energy_timer");
    EXPECT_GT(left, 2500);
    EXPECT_LE(left, 3500);
}

TEST_F(TasseiSceneTest, IdleEarningsArePaidOnceForTheTimeAwayAtMostThreeHoursAlsoAfterARestart) {
    // One machine that makes 100 A a second.
    start({{"kaihouFlg", std::vector<std::int64_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
           {"lv", std::vector<std::int64_t>{0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    harness.away(59);
    harness.frames(5);
    EXPECT_EQ(harness.state().popup, 0) << "under a minute away: paid, but no popup";

    // 120 seconds at 100 a second are 12000, displayed as 12.000 B. The letter moves on by one for
    // every factor of 1000, so A stands for units and B for thousands.
    harness.away(120);
    // An advertisement may appear on the return. It is closed only if it is there, so that the tap
    // on the popup's button can reach it.
    if (harness.state().interstitial) tap("/InterAdMC.close_btn");
    harness.frames(20);
    ASSERT_EQ(harness.state().popup, 4);
    EXPECT_EQ(harness.describe("houchi_pop._in._get_money").text, "12.000 B");
    tap("houchi_pop._in.toOk");
    harness.frames(10);
    EXPECT_EQ(harness.state().popup, 0);

    harness.quit();
    harness.away(5 * 3600); // the app is closed: only the clock moves
    harness.launch();
    harness.frames(30);
    // Five hours are 18000 seconds but are cut to 10800, so 1080000 is paid, displayed as 1.080 C.
    ASSERT_EQ(harness.state().popup, 4);
    EXPECT_EQ(harness.describe("houchi_pop._in._get_money").text, "1.080 C");
}

TEST_F(TasseiSceneTest, TheVideoCountdownRunsOnTheModelClockAndTheFirstRunMayWatchAtOnce) {
    start({});
    EXPECT_EQ(harness.describe("header.douga._in").frame, 1);

    // The model's own clock is stored as the time of the last video, so the countdown starts as if
    // a video had just been watched. The save is changed while the game is closed, and the next
    // launch loads it.
    const double playTimer = std::get<double>(harness.saveData().at("PlayTimer"));
    harness.quit();
    harness.preset({{"douga_backTime", playTimer}});
    harness.launch();
    harness.frames(60);
    EXPECT_EQ(harness.describe("header.douga._in").frame, 2);
    // The wait is 20 minutes. After the three seconds since the launch, 19 minutes and somewhat
    // more than 50 seconds are left.
    EXPECT_EQ(harness.describe("header.douga._in._min").text, "19");
    const int seconds = std::stoi(*harness.describe("header.douga._in._sec").text);
    EXPECT_GE(seconds, 50);
    // 20 frames are one second, so the display must have gone down by exactly one.
    harness.frames(20);
    EXPECT_EQ(std::stoi(*harness.describe("header.douga._in._sec").text), seconds - 1);
    EXPECT_EQ(harness.describe("header.douga._in._sec").text->size(), 2U);
}

TEST_F(TasseiSceneTest, GiftLogsStackInTheOrderTheyCameAndMoveUpWhenOneHasGone) {
    // The gifts have 5 and 20 seconds left. The 60 frames in start() use about three, so both logs
    // are still there for the first comparison.
    start({{"skill_energy_timer", std::int64_t{5000}}, {"skill_tap_timer", std::int64_t{20000}}});
    const double first = harness.describe("header.skill_text_energy").bounds.y;
    const double second = harness.describe("header.skill_text_tap").bounds.y;
    EXPECT_LT(first, second);
    EXPECT_NE(harness.describe("header.skill_text_tap._in._in_text").text->find("앞으로"), std::string::npos);

    // With these frames six seconds have passed, more than the first gift's five. The second log
    // must then stand exactly where the first one stood.
    harness.frames(60); // the cheese gift ends and its log slides out
    EXPECT_EQ(harness.describe("header.skill_text_energy").frame, 22);
    EXPECT_EQ(harness.describe("header.skill_text_tap").bounds.y, first);
}

TEST_F(TasseiSceneTest, TheEndingButtonShowsOnlyOnceTheTownIsWhole) {
    // Level 17 is the whole town. 16 is the last level below it, so the two launches test both
    // sides of the limit.
    start({{"fukkou_lv", std::int64_t{16}}});
    EXPECT_FALSE(harness.describe("header.toEd").visible);
    harness.quit();
    harness.preset({{"fukkou_lv", std::int64_t{17}}});
    harness.launch();
    harness.frames(60);
    EXPECT_TRUE(harness.describe("header.toEd").visible);
}

TEST_F(TasseiSceneTest, TheTownBadgeShowsWhenThePowerCoversTheRestorationUntilTheTownIsWhole) {
    // 1e40 covers the restoration at level 1, so the badge shows. At level 17 nothing is left to
    // restore, and the same power must not bring it up.
    for (const auto& [level, shown] : {std::pair{1, true}, std::pair{17, false}}) {
        start({{"shoji_point", 1e40}, {"fukkou_lv", std::int64_t{level}}});
        EXPECT_EQ(harness.describe("footer.btn_all.check_mark_machi").visible, shown) << "restoration level " << level;
        EXPECT_FALSE(harness.describe("footer.btn_all.check_mark").visible) << "never tested in this scene";
        // The game has to be closed before the next round, because start() presets a save and
        // launches again.
        harness.quit();
    }
}

TEST_F(TasseiSceneTest, ProductionGoesOnUnderAnOpenPopup) {
    start({{"kaihouFlg", std::vector<std::int64_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
           {"lv", std::vector<std::int64_t>{0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    tap("header.toHelp");
    // The power is read after the tap that opens the popup, so the difference comes from the 40
    // frames under it.
    const double before = harness.state().power;
    harness.frames(40);
    EXPECT_EQ(harness.state().popup, 2);
    EXPECT_DOUBLE_EQ(harness.state().power, before + 200) << "two seconds at 100 a second";
    EXPECT_EQ(harness.describe("header.shoji_point_text._byoukan._in._text").text, "100.000 A / 초");
}

TEST_F(TasseiSceneTest, LeavingByATabSavesTheGiftTimeLeftAndTheOwnTabIsDisabled) {
    start({{"skill_tap_timer", std::int64_t{20000}}});
    (void)harness.events();
    // The events of the launch have already been read off, so an empty list after this tap means
    // that it caused none.
    tap("footer.btn_all.toTassei");
    harness.frames(2);
    EXPECT_TRUE(harness.events().empty()) << "the tab of the scene that shows does nothing";

    tap("footer.btn_all.toSetsubi");
    // The save is read right after the tap. Of the 20000 ms about three seconds are gone, the 60
    // frames of start() and the two after the first tap, which leaves nearly 17000.
    const auto left = intKey("skill_tap_timer");
    EXPECT_GT(left, 16000);
    EXPECT_LT(left, 18000) << "the gift has run for the seconds the scene was shown";
    // Other events can be in the list as well, so it is searched for the sound of a scene change
    // instead of being compared as a whole.
    bool switched = false;
    for (const auto& event : harness.events()) switched = switched || event.name == "GamenMoveSound";
    EXPECT_TRUE(switched);
}

} // namespace
} // namespace vellmoor
