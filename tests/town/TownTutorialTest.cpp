// The town's part of the first-run tutorial on a headless host: it asks for an injection with every button but the
// power-room tab held back, tells the player to go on after the first restoration, and then gives back every button
// of the header and the footer.

#include "ads/AdManager.h"
#include "model/economy/Pro.h"
#include "platform/headless/Harness.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "town/ZentaiScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace vellmoor {
namespace {

// Starts the town with the tutorial still running, at level 1 with an empty save folder otherwise.
// Unlike the scenario's fixture it registers no scenes of its own with gameEntry(), as the test
// also goes on to the achievements.
class TownTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.dataDir = data.path;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry());
        // tutorial_flg 1 is the stage in which the town asks for its first injection; the
        // restoration moves it to 2. The power is ample for the price of level 1.
        harness->preset({{"fukkou_lv", SaveValue(std::int64_t{1})},
                         {"shoji_point", SaveValue(1e12)},
                         {"tutorial_flg", SaveValue(std::int64_t{1})}});
        harness->launch();
        harness->frames(5);
        Main::getInstance()->sceneController->toScene(Scene::ZentaiScene, false);
        harness->frames(60);
        ASSERT_EQ(harness->state().scene, "ZentaiScene");
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] ZentaiScene& scene() const { return dynamic_cast<ZentaiScene&>(harness->find("/ZentaiScene")); }
    /// The tutorial box's text, its line breaks written as the text tables write them.
    [[nodiscard]] std::string message() {
        // A box without text gives an empty string, so the comparison in the test fails with a
        // readable message.
        std::string text = harness->describe("header._tutorial._in_text").text.value_or("");
        std::ranges::replace(text, '\n', '\r');
        return text;
    }
    /// A button at rest in its usable look, not dimmed.
    [[nodiscard]] bool lit(const char* path) { return harness->find(path).colourTransform() == ColourTransform{}; }
    int until(const std::function<bool()>& done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            harness->frames(1);
            if (done()) return frame;
        }
        return -1;
    }
    // The two frames let the game act on the tap before the caller looks at the result.
    void tap(const char* path) {
        harness->tap(harness->pointOf(path));
        harness->frames(2);
    }

    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(TownTutorialTest, TheFirstRestorationEndsTheTutorialAndFreesEveryButton) {
    // The power-room tab is left out on purpose: it stays usable throughout and is checked by
    // itself.
    const char* held[] = {"header.toOption", "header.toHelp", "header.douga", "footer.btn_all.toTassei",
                          "footer.btn_all.toJisha"};
    harness->frames(30);
    EXPECT_EQ(message(), main().pro->_tutorial_mes[6]) << "it asks for an injection";
    for (const char* button : held) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(lit(button)) << "held back, and looks it";
        // Looking dimmed is not enough, so each button is also tapped and must open no popup and
        // leave the scene alone.
        tap(button);
        EXPECT_EQ(harness->state().popup, 0);
        EXPECT_EQ(harness->state().scene, "ZentaiScene");
    }
    // The app wall is asked of the ad manager, since the popup and scene checks in the loop do not
    // cover it.
    EXPECT_FALSE(main().adManager->_is_disp_jishaWall());
    EXPECT_TRUE(lit("footer.btn_all.toSetsubi")) << "the way back to the power room stays open";

    const Point charger = harness->pointOf("_charge._in1.charger.toCharge._in");
    harness->press(charger);
    ASSERT_GT(
        until([&] { return main().so->keys().get(DoubleKey::charge_point) >= main().pro->charge_kingaku[1]; }, 3000),
        0);
    harness->release(charger);
    ASSERT_GT(until([&] { return scene().restorationState() == 3; }, 400), 0);
    // Gives the bonus popup time to open before its close button is tapped.
    harness->frames(80);
    tap("bonus_kyouka._in.toClose");
    ASSERT_GT(until([&] { return scene().restorationState() == 5; }, 100), 0);
    harness->frames(30);
    // The save already says 2 while the closing message is on screen and the buttons are still
    // held, so the flag alone doesn't tell that they are free.
    EXPECT_EQ(main().so->keys().get(IntKey::tutorial_flg), 2);
    EXPECT_EQ(message(), main().pro->_tutorial_mes[7]) << "it tells the player to go on";
    EXPECT_FALSE(lit("header.toOption")) << "still held back while the closing message shows";

    ASSERT_GT(until([&] { return lit("header.toOption"); }, 600), 0) << "the tutorial ends";
    // Checked without another frame in between: all the buttons must come back in the same frame
    // as the option button.
    for (const char* button : held) EXPECT_TRUE(lit(button)) << button;
    EXPECT_TRUE(lit("footer.btn_all.toSetsubi"));
    EXPECT_FALSE(harness->describe("_charge._in1.charger.toCharge._tuto_light").visible) << "the glow is gone";

    tap("header.toHelp");
    EXPECT_NE(harness->state().popup, 0) << "how to play opens";
    // Leafs on until the last page closes the popup. Ten taps are the limit, so one that never
    // closes fails the check below instead of looping forever.
    for (int page = 0; page < 10 && harness->state().popup != 0; ++page) tap("asobi_pop.toNext");
    ASSERT_EQ(harness->state().popup, 0);
    harness->frames(30);
    tap("header.toOption");
    EXPECT_NE(harness->state().popup, 0) << "the settings open";
    harness->frames(20);
    tap("option_pop._in.toClose");
    harness->frames(30);
    ASSERT_EQ(harness->state().popup, 0);
    tap("footer.btn_all.toJisha");
    EXPECT_TRUE(main().adManager->_is_disp_jishaWall()) << "the app wall opens";
    // Closed through the manager, so that the wall is out of the way before the next tab is
    // tapped.
    main().adManager->_stop_jishaWall();
    harness->frames(30);
    // Comes last because it leaves the town, and the other buttons are tried from there.
    tap("footer.btn_all.toTassei");
    EXPECT_GT(until([&] { return harness->state().scene == "TasseiScene"; }, 200), 0) << "the achievements open";
}

} // namespace
} // namespace vellmoor
