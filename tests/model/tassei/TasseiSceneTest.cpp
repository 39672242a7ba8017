#include "model/tassei/TasseiScene.h"
#include "platform/headless/Harness.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

/// The achievements scene played through the real game, with the title replaced by the scene itself so that a
/// launch and a restart after a long absence land on it.
class TasseiSceneTest : public ::testing::Test {
protected:
    TasseiSceneTest() : harness(HarnessOptions{.dataDir = folder.path}, gameEntry(registrar())) {}

    static Main::SceneRegistrar registrar() {
        return [](SceneController& controller) {
            for (Scene scene : {Scene::TasseiScene, Scene::TitleScene}) {
                controller.registScence(scene, [] { return std::make_shared<TasseiScene>(); });
            }
        };
    }

    void start(SaveValues values) {
        values.emplace("tutorial_flg", std::int64_t{2});
        harness.preset(values);
        harness.launch();
        harness.frames(60);
        ASSERT_EQ(harness.state().scene, "TasseiScene");
    }

    void tap(std::string_view path) { harness.tap(harness.pointOf(path)); }

    [[nodiscard]] std::int64_t intKey(const std::string& key) const {
        return std::get<std::int64_t>(harness.saveData().at(key));
    }
    [[nodiscard]] std::vector<std::int64_t> intVector(const std::string& key) const {
        return std::get<std::vector<std::int64_t>>(harness.saveData().at(key));
    }

    TempFolder folder;
    Harness harness;
};

TEST_F(TasseiSceneTest, AClaimIsAppliedOnlyAfterThePopupHasClosedAndOkActsOncePerOpening) {
    start({{"tassei_cnt", std::vector<double>{0, 250, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});

    tap("_pop_tassei._container._shosai1.toOk");
    EXPECT_EQ(harness.state().popup, TasseiScene::claimPopup);
    tap("_kanryou._in.toOk"); // still opening: ignored
    harness.frames(20);
    EXPECT_EQ(harness.state().popup, TasseiScene::claimPopup);
    EXPECT_EQ(intVector("tassei_bonus")[1], 0);

    tap("_kanryou._in.toOk");
    tap("_kanryou._in.toOk"); // closing: ignored
    harness.frames(10);
    EXPECT_EQ(harness.state().popup, 0);
    EXPECT_EQ(intVector("tassei_bonus")[1], 1);
}

TEST_F(TasseiSceneTest, AClaimButtonBelowItsGoalOpensNothing) {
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
    tap("asobi_pop.toNext");
    tap("asobi_pop.toNext");
    EXPECT_EQ(harness.state().popup, 0);
    EXPECT_FALSE(harness.describe("asobi_pop").visible);
}

TEST_F(TasseiSceneTest, TheRestartAfterALongAbsenceKeepsTheGiftTimeThatThePauseSaved) {
    start({{"skill_energy_timer", std::int64_t{8000}}});
    harness.frames(40); // five of the eight seconds have passed since the scene began
    harness.away(1000);
    harness.frames(60);
    const auto left = intKey("skill_energy_timer");
    EXPECT_GT(left, 2500);
    EXPECT_LE(left, 3500);
}

TEST_F(TasseiSceneTest, IdleEarningsArePaidOnceAndShownAfterAMinuteAway) {
    start({{"kaihouFlg", std::vector<std::int64_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
           {"lv", std::vector<std::int64_t>{0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    const double before = harness.state().power;
    harness.away(120);
    harness.frames(20);
    EXPECT_EQ(harness.state().popup, 4);
    const double after = harness.state().power;
    EXPECT_GT(after, before);
    harness.frames(100);
    EXPECT_EQ(harness.state().power >= after, true);
}

} // namespace
} // namespace vellmoor
