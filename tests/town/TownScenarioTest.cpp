// The whole town, played through on a headless host: sixteen restorations in turn, each by holding the charge button
// until the gauge is full and letting go, each raising its bonus, a notice after every third, a zoom out to the new
// page, and after the sixteenth the bars slide away and the ending comes.

#include "ads/Ad.h"
#include "model/economy/Pro.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Image.h"
#include "runtime/display/Node.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "town/ZentaiScene.h"
#include "town/ending/EndingScene.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vellmoor {
namespace {

// Every test starts in the town view with its own save folder. The tests steer the game by
// presses, taps and counted frames, and check the outcome in the save keys, the scene's
// restoration state and the harness's report of scene and popup.
class TownScenarioTest : public ::testing::Test {
protected:
    // Level 1 with an empty gauge is only the default start: a test that calls enter() itself
    // drops this game and starts another on the same folder.
    void SetUp() override { enter(1, 0); }

    /// Enters the town view at `lv` with so much already injected into its gauge, as after a close mid-restoration.
    void enter(int lv, double injected, double power = 1e300) {
        // The old game has to be gone before the next is built on the same folder. Without this
        // reset, make_unique would build the new harness while the old one still lived, since the
        // assignment destroys the old one last.
        harness.reset();
        HarnessOptions options;
        options.dataDir = data.path;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(
            options, gameEntry([](SceneController& controller) {
                controller.registScence(Scene::ZentaiScene, [] { return std::make_shared<ZentaiScene>(); });
                controller.registScence(Scene::EndingScene, [] { return std::make_shared<EndingScene>(); });
            }));
        // The values must be in place before launch(). All four keys are written on each entry, so
        // nothing that an earlier game in the same folder left in them carries over.
        harness->preset({{"fukkou_lv", SaveValue(std::int64_t{lv})},
                         {"charge_point", SaveValue(injected)},
                         {"shoji_point", SaveValue(power)},
                         {"tutorial_flg", SaveValue(std::int64_t{2})}});
        harness->launch();
        harness->frames(5);
        Main::getInstance()->sceneController->toScene(Scene::ZentaiScene, false);
        harness->frames(60);
        ASSERT_EQ(harness->state().scene, "ZentaiScene");
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    // Looked up anew on each call, so no test holds a scene across enter(). A node of another type
    // makes the cast throw std::bad_cast.
    [[nodiscard]] ZentaiScene& scene() const { return dynamic_cast<ZentaiScene&>(harness->find("/ZentaiScene")); }
    [[nodiscard]] int level() const { return main().so->keys().get(IntKey::fukkou_lv); }
    [[nodiscard]] std::array<int, 4> bonus() const {
        // The four values are copied out of the save, so a `before` taken from here stays as it
        // was while the game goes on changing the vector.
        const auto& held = main().so->keys().vector(IntVectorKey::fukkou_bonus);
        return {held[0], held[1], held[2], held[3]};
    }
    /// Away for a few seconds, and back past the advert that greets a return.
    void pause() {
        harness->away(3);
        harness->frames(2);
        // Tapped only if the advert really came up, so a return without one passes through here
        // too.
        if (harness->state().interstitial) harness->tap(harness->pointOf("/InterAdMC.close_btn"));
        harness->frames(2);
    }
    /// The power held plus the power in the gauge: injecting only moves it from one to the other.
    [[nodiscard]] double power() const {
        return main().pro->shoji_point() + main().so->keys().get(DoubleKey::charge_point);
    }
    // Runs a frame before it asks, so a condition that already holds gives 1 and never 0. Callers
    // test for more than 0 because running out of frames gives -1.
    int until(const std::function<bool()>& done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            harness->frames(1);
            if (done()) return frame;
        }
        return -1;
    }
    // Written straight to the temp directory, not into `data`; a later run overwrites the picture
    // of the same name. No check reads it.
    void shot(const std::string& name) {
        std::ofstream(std::filesystem::temp_directory_path() / name, std::ios::binary) << harness->screenshot();
    }

    // Declared before the harness and so destroyed after it: the folder object outlives the game
    // that uses it.
    TempFolder data;
    std::unique_ptr<Harness> harness;
};

/// What a part draws, as the renderer would get it, relative to the part.
DrawList drawingOf(const Node& part) {
    DrawList drawn;
    part.draw(drawn, DrawState{});
    return drawn;
}

TEST_F(TownScenarioTest, SixteenRestorationsInTurnReachTheEnding) {
    std::vector<DrawList> notices; // the picture in each notice of a new page
    for (int restoring = 1; restoring <= 16; ++restoring) {
        SCOPED_TRACE(restoring);
        ASSERT_EQ(level(), restoring);
        const auto before = bonus();
        const Point button = harness->pointOf("_charge._in1.charger.toCharge._in");
        harness->press(button);
        // charge_kingaku is indexed by the level itself, not from zero: restoration 1 is paid for
        // by entry 1. The button stays held through all these frames.
        ASSERT_GT(until(
                      [&] {
                          return main().so->keys().get(DoubleKey::charge_point) >=
                                 main().pro->charge_kingaku[static_cast<std::size_t>(restoring)];
                      },
                      3000),
                  0);
        harness->release(button);
        // State 3 is reached at level 16 as well, but without a popup, so the branch below closes
        // nothing and just waits for the ending.
        ASSERT_GT(until([&] { return scene().restorationState() == 3; }, 400), 0) << "the bonus popup opens";
        if (restoring == 16) {
            harness->frames(10);
            shot("town-final.png");
            ASSERT_GT(until([&] { return harness->state().scene == "EndingScene"; }, 400), 0);
            // The level names the restoration that is due next, so it ends one past the sixteenth.
            EXPECT_EQ(level(), 17);
            EXPECT_EQ(bonus(), before) << "the last restoration raises no bonus";
            // One each after restorations 3, 6, 9 and 12. Index 0 belongs to page 2, hence the + 2
            // in the message below.
            ASSERT_EQ(notices.size(), 4U);
            for (std::size_t a = 0; a < notices.size(); ++a) {
                EXPECT_FALSE(notices[a].empty());
                for (std::size_t b = a + 1; b < notices.size(); ++b)
                    EXPECT_TRUE(notices[a] != notices[b])
                        << "the notices of pages " << a + 2 << " and " << b + 2 << " draw alike";
            }
            return;
        }
        harness->frames(60);
        harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
        ASSERT_GT(until([&] { return level() == restoring + 1 && scene().restorationState() == 5; }, 100), 0);
        // The bonus raised goes round in threes: level 1 raises entry 2, level 2 entry 3, level 3
        // entry 1, and level 4 entry 2 again. Entry 0 is never raised, and comparing the whole
        // array also catches a rise in the wrong place.
        const int kind = restoring % 3 == 1 ? 2 : restoring % 3 == 2 ? 3 : 1;
        auto expected = before;
        ++expected[static_cast<std::size_t>(kind)];
        EXPECT_EQ(bonus(), expected);
        harness->frames(30); // the backdrop fades out
        // The fifteenth is a third one too, but opens no page. The check below works both ways:
        // after any other restoration the notice must not be up.
        const bool newPage = restoring % 3 == 0 && restoring < 15;
        EXPECT_EQ(harness->state().popup == ZentaiScene::newPagePopup, newPage);
        if (!newPage) continue;
        harness->frames(20);
        if (restoring == 9 || restoring == 12) shot("town-notice" + std::to_string(restoring) + ".png");
        // Kept as a list of its own, so it can still be compared after the notice has closed.
        notices.push_back(drawingOf(harness->find("next_machi._in._kaihou")));
        harness->tap(harness->pointOf("next_machi._in.toOk"));
        harness->frames(20);
        harness->tap(harness->pointOf("_zoomin._zoom2"));
        // The page changes 30 frames into the zoom and the change ends ten frames later, so 45
        // frames see it through.
        harness->frames(45);
        // Restoration 3 leads to page 2, restoration 12 to page 5.
        EXPECT_EQ(*harness->describe("_zoomin._in._kyori").frame, restoring / 3 + 1) << "the new page is shown";
        shot("town-page" + std::to_string(restoring / 3 + 1) + "-dark.png");
    }
}

TEST_F(TownScenarioTest, ARestorationCutShortByAClosePlaysOnceMoreOnReturnAndPaysOnce) {
    // None of these levels is a multiple of three, so no notice of a new page follows the bonus
    // popup. Levels 10 and 13 both raise entry 2.
    for (const int lv : {10, 13, 16}) {
        SCOPED_TRACE(lv);
        // The gauge is entered with far more than it needs, so the game finds it full without a
        // press.
        enter(lv, 1e200);
        const auto before = bonus();
        EXPECT_EQ(scene().restorationState(), 1) << "replayed on the first step";
        ASSERT_GT(until([&] { return scene().restorationState() == 3; }, 400), 0);
        if (lv == 16) {
            EXPECT_FALSE(main().ad_rectan360->started()) << "the last restoration shows no bonus, nor its advert";
            ASSERT_GT(until([&] { return harness->state().scene == "EndingScene"; }, 400), 0);
            EXPECT_EQ(bonus(), before);
            continue;
        }
        harness->frames(60);
        harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
        ASSERT_GT(until([&] { return level() == lv + 1 && scene().restorationState() == 5; }, 100), 0);
        auto expected = before;
        ++expected[static_cast<std::size_t>(lv % 3 == 1 ? 2 : lv % 3 == 2 ? 3 : 1)];
        EXPECT_EQ(bonus(), expected);
        // The surplus of the 1e200 is not carried into the next gauge.
        EXPECT_EQ(main().so->keys().get(DoubleKey::charge_point), 0) << "the next gauge starts empty";
        harness->frames(120);
        EXPECT_EQ(bonus(), expected) << "and nothing is paid twice";
    }
}

TEST_F(TownScenarioTest, PausingAtEveryStepOfARestorationLosesNothingAndPaysOnce) {
    // Read from the game that SetUp() started, because enter() needs the price before the new game
    // exists.
    const double need = main().pro->charge_kingaku[3];
    // Four times the price keeps the sums exact enough to check. At the default 1e300 a price
    // would vanish in a double's rounding, and a lost or doubled payment would go unseen.
    enter(3, 0, need * 4);
    const auto before = bonus();
    const double total = power();
    // Holds for every step before the popup is closed: until then nothing is spent, no bonus is
    // raised and the level stays 3, whichever state the restoration is in.
    const auto pauseKeeps = [&](const char* when, int state) {
        SCOPED_TRACE(when);
        pause();
        EXPECT_NEAR(power(), total, total * 1e-9) << "power held plus injected";
        EXPECT_EQ(bonus(), before);
        EXPECT_EQ(level(), 3);
        EXPECT_EQ(scene().restorationState(), state);
    };

    const Point button = harness->pointOf("_charge._in1.charger.toCharge._in");
    harness->press(button);
    harness->frames(20);
    // Makes sure that the pause really falls in the middle of an injection.
    ASSERT_GT(main().so->keys().get(DoubleKey::charge_point), 0);
    pauseKeeps("while injecting", 0);
    // Letting go and pressing again starts a fresh hold, so filling the gauge doesn't depend on
    // what the pause did to the first one.
    harness->release(button);
    harness->frames(2);
    harness->press(button);
    ASSERT_GT(until([&] { return main().so->keys().get(DoubleKey::charge_point) >= need; }, 3000), 0);
    harness->release(button);
    EXPECT_NEAR(power(), total, total * 1e-9);

    ASSERT_GT(until([&] { return scene().restorationState() == 1; }, 10), 0);
    harness->frames(20);
    pauseKeeps("during the light show", 1);
    ASSERT_GT(until([&] { return scene().restorationState() == 3; }, 400), 0);

    harness->frames(20);
    pauseKeeps("with the bonus popup opening", 3);
    harness->frames(60);
    EXPECT_TRUE(main().ad_rectan360->started()) << "the advert is back after the pause";
    pauseKeeps("with the bonus popup open", 3);
    EXPECT_TRUE(main().ad_rectan360->started());
    harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
    // Level 3 completes a page, so closing the bonus popup brings up the notice.
    ASSERT_GT(until([&] { return harness->state().popup == ZentaiScene::newPagePopup; }, 100), 0);
    auto expected = before;
    ++expected[1]; // level 3 raises the gift bonus
    EXPECT_EQ(bonus(), expected);
    EXPECT_EQ(level(), 4);
    // Three of the four prices remain, wherever they lie between the held power and the gauge.
    const double left = total - need;
    EXPECT_NEAR(power(), left, total * 1e-9) << "the restoration spent exactly its price";

    harness->frames(20);
    pause();
    EXPECT_EQ(harness->state().popup, ZentaiScene::newPagePopup) << "the notice waits through the pause";
    EXPECT_EQ(bonus(), expected);
    EXPECT_EQ(level(), 4);
    harness->tap(harness->pointOf("next_machi._in.toOk"));
    harness->frames(60);
    EXPECT_EQ(harness->state().popup, 0);
    EXPECT_EQ(bonus(), expected) << "nothing paid twice";
    EXPECT_EQ(level(), 4);
    EXPECT_NEAR(power(), left, total * 1e-9);
}

} // namespace
} // namespace vellmoor
