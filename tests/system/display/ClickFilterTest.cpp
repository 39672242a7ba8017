/*
 * Checks the backdrop that is laid under popups: when it catches touches, where it sits among its
 * host's children, which look it takes and how its fades run. The fixture stacks a cover, the
 * backdrop and a popup in one scene, then presses an open spot to see whether the scene still
 * receives it. _set starts the fade-in at frame 2, which rests at frame 15; _close jumps to frame
 * 16 and the backdrop is gone 11 frames later. A last test runs the whole app on a wide screen and
 * compares the bands over the side pillars with the backdrop.
 */
#include "system/display/ClickFilter.h"

#include "platform/art/ArtLibrary.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "system/StageFixture.h"

#include "../../powerroom/PowerRoomRun.h"

namespace vellmoor {
namespace {

/// A scene of the real art: a button over the whole stage, the backdrop, and a popup on top.
class ClickFilterTest : public ::testing::Test {
protected:
    ClickFilterTest() {
        // The listener counts a press only when the scene itself is the target. One that lands on
        // the backdrop or the popup has another target and is left out.
        pressesOnScene = scene.listen(PointerEvent::press, [this](const PointerEvent& event) {
            if (event.target == &scene) ++sceneTaps;
        });
        auto& panel = popup.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, 200, 100}, 0xFFEEDD));
        (void)panel;
        // The panel now covers x 220 to 420 and y 400 to 500. The probe at 300, 430 lies inside
        // it, the open spot at 40, 800 well outside.
        popup.setPosition({220, 400});
        stage.settle();
    }

    /// Whether a press in the open, away from the popup, reaches the scene below the backdrop.
    bool sceneTakesTaps() {
        // The count runs on through a test, so only the change made by this one press tells the
        // answer.
        const int before = sceneTaps;
        stage.pointer(PointerEvent::press, {40, 800});
        stage.pointer(PointerEvent::release, {40, 800});
        return sceneTaps > before;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) stage.advance();
    }

    // The order of these members matters. The stage is built from the art and the clock, and the
    // references after it are bound to nodes made in the stage. The order of the add calls is also
    // the stacking order, with the cover lowest and the popup on top.
    ArtLibrary art{"assets/art"};
    testing::FixedClock clock;
    Stage stage{art, clock};
    Container& scene = stage.content().add<Container>();
    Picture& cover = scene.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, 640, 960}, 0x445566));
    ClickFilter& backdrop = scene.add<ClickFilter>();
    Container& popup = scene.add<Container>();
    Connection pressesOnScene;
    int sceneTaps = 0;
};

TEST_F(ClickFilterTest, ParkedItCatchesNothing) {
    EXPECT_EQ(backdrop.x(), -3000);
    EXPECT_FALSE(backdrop.anim.visible());
    EXPECT_TRUE(sceneTakesTaps());
}

TEST_F(ClickFilterTest, CatchesTouchesFromTheFirstFrameOfTheFadeInToTheLastOfTheFadeOut) {
    for (const int mode : {ClickFilter::darkening, ClickFilter::blocker}) {
        SCOPED_TRACE(mode);
        backdrop._set(scene, mode, 1);
        // The popup must be the last child to lie above the backdrop, whatever place _set has just
        // given that.
        scene.setChildIndex(popup, scene.childCount() - 1);
        EXPECT_EQ(backdrop.x(), 0);
        EXPECT_EQ(backdrop.anim.frame(), 2);
        EXPECT_FALSE(sceneTakesTaps());
        EXPECT_EQ(stage.content().targetAt({300, 430}), &popup) << "the popup above stays usable";

        // From frame 2, 13 frames lead to 15, where the fade-in rests however long the popup stays
        // open.
        frames(13);
        EXPECT_EQ(backdrop.anim.frame(), 15);
        EXPECT_EQ(backdrop.picture.alpha(), 1);
        frames(5);
        EXPECT_EQ(backdrop.anim.frame(), 15) << "rests shown";
        EXPECT_FALSE(sceneTakesTaps());

        backdrop._close();
        // Closing jumps to frame 16, so 10 frames lead to 26, the last one that still catches
        // touches. One more frame hides the backdrop and lets the scene have its taps back.
        frames(10);
        EXPECT_EQ(backdrop.anim.frame(), 26);
        EXPECT_FALSE(sceneTakesTaps());
        frames(1);
        EXPECT_EQ(backdrop.picture.alpha(), 0);
        EXPECT_FALSE(backdrop.anim.visible());
        EXPECT_TRUE(sceneTakesTaps());
    }
    // The blocker ran last in the loop. Its inner picture fades like the darkening one, but the
    // alpha of the whole backdrop is 0, and it caught touches even so.
    EXPECT_EQ(backdrop.alpha(), 0) << "the blocker is invisible";
}

TEST_F(ClickFilterTest, ItLiesJustBelowTheHostsTopChild) {
    auto& extra = scene.add<Container>();
    backdrop._set(scene, ClickFilter::darkening, 1);
    // With extra added there are four children, so _set moves the backdrop from index 1 to index
    // 2. It now lies above the popup as well: only the topmost child stays clear of it.
    EXPECT_EQ(scene.indexOf(backdrop), scene.childCount() - 2);
    EXPECT_EQ(scene.indexOf(extra), scene.childCount() - 1);
}

TEST_F(ClickFilterTest, APopupLookKeepsTheTownVariantOfTheSceneItFirstServed) {
    backdrop._set(scene, ClickFilter::popupLook, 2);
    // Town 2 gives picture frame 3 and town 1 gives frame 2. The first popup look fixes the
    // choice, so the later request for town 1 still shows frame 3.
    EXPECT_EQ(backdrop.picture.frame(), 3);
    backdrop._set(scene, ClickFilter::popupLook, 1);
    EXPECT_EQ(backdrop.picture.frame(), 3);
    backdrop._set(scene, ClickFilter::darkening, 1);
    EXPECT_EQ(backdrop.picture.frame(), 1);

    // The choice is kept by each backdrop, so a new one is needed to see the look of town 1.
    auto& other = scene.add<ClickFilter>();
    other._set(scene, ClickFilter::popupLook, 1);
    EXPECT_EQ(other.picture.frame(), 2);
    other._set(scene, 7, 1);
    EXPECT_EQ(other.picture.frame(), 2) << "an unknown mode changes nothing";
    EXPECT_EQ(other.alpha(), 1);
}

TEST_F(ClickFilterTest, SetAgainRestartsTheFadeInAndCloseJumpsToTheFadeOut) {
    backdrop._set(scene, ClickFilter::blocker, 1);
    frames(20);
    // Besides restarting the fade, this must bring the alpha back to 1, which the blocker had left
    // at 0.
    backdrop._set(scene, ClickFilter::darkening, 1);
    EXPECT_EQ(backdrop.anim.frame(), 2);
    EXPECT_EQ(backdrop.alpha(), 1);
    frames(4);
    // Called at frame 6, in the middle of the fade-in. The rest of that fade is skipped and the
    // fade-out starts at 16.
    backdrop._close();
    EXPECT_EQ(backdrop.anim.frame(), 16);
    frames(11);
    EXPECT_FALSE(backdrop.anim.visible());
}

/// On a screen wider than the stage the app's side pillars stand above the scene, and with it above the backdrop:
/// the backdrop's bands must darken them with it, frame for frame, whether the popup opens in a running scene or
/// while the scene is still being built.
TEST(ClickFilterBandsTest, OnAWideScreenThePillarsDarkenAndBrightenWithTheBackdrop) {
    testing::PowerRoomRun run(false, ScreenSize{720, 960});
    run.start(testing::machines({1}));
    Main& app = *Main::getInstance();
    // The bands must clear both pillars, so the higher of the two indexes counts.
    const auto pillarsTop = [&] {
        return std::max(app.indexOf(*app.findChild("left")), app.indexOf(*app.findChild("right")));
    };
    // The bands are a child of the app and not of the backdrop, so nothing carries the state over
    // by itself. Visibility, both frame numbers and the alpha are therefore compared one by one.
    const auto expectBandsFollow = [&](ClickFilter& backdrop) {
        EXPECT_EQ(app.indexOf(backdrop.bands), pillarsTop() + 1) << "just above the pillars";
        EXPECT_EQ(backdrop.bands.visible(), backdrop.anim.visible());
        EXPECT_EQ(backdrop.bands.frame(), backdrop.anim.frame());
        EXPECT_EQ(backdrop.bands.picture.frame(), backdrop.picture.frame());
        EXPECT_DOUBLE_EQ(backdrop.bands.picture.alpha(), backdrop.picture.alpha());
    };

    run.tap("header.toOption");
    auto& backdrop = run.part<ClickFilter>("_clickFillter");
    // The fade-in takes 13 frames, so 16 are enough to reach its rest.
    for (int frame = 0; frame < 16; ++frame) {
        run.harness.frames(1);
        expectBandsFollow(backdrop);
    }
    EXPECT_EQ(backdrop.bands.picture.alpha(), 1);
    run.tap("option_pop._in.toClose");
    // The limit of 40 keeps a backdrop that stays open from hanging the test; the check after the
    // loop then fails. The frame on which it disappears is still compared, because the condition
    // is tested before each step.
    for (int frame = 0; frame < 40 && backdrop.anim.visible(); ++frame) {
        run.harness.frames(1);
        expectBandsFollow(backdrop);
    }
    EXPECT_FALSE(backdrop.bands.visible());

    // The idle earnings open while the next room is built, before it stands in the app.
    run.harness.quit();
    run.harness.away(600);
    run.harness.launch();
    ASSERT_GT(run.until([&] { return run.harness.state().started; }, 400), 0);
    run.harness.frames(testing::PowerRoomRun::settleFrames);
    if (run.harness.state().interstitial) run.tap("/InterAdMC.close_btn");
    ASSERT_EQ(run.harness.state().popup, GameScene::idleEarnings);
    // app and backdrop belong to the run that was quit, so both are looked up again. pillarsTop
    // refers to the old app and cannot be used here either.
    Main& relaunched = *Main::getInstance();
    auto& again = run.part<ClickFilter>("_clickFillter");
    EXPECT_EQ(relaunched.indexOf(again.bands), std::max(relaunched.indexOf(*relaunched.findChild("left")),
                                                        relaunched.indexOf(*relaunched.findChild("right"))) +
                                                   1);
    EXPECT_TRUE(again.bands.visible());
    EXPECT_EQ(again.bands.picture.alpha(), 1);
}

} // namespace
} // namespace vellmoor
