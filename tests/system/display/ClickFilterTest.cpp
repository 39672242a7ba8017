#include "system/display/ClickFilter.h"

#include "platform/art/ArtLibrary.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "system/StageFixture.h"

namespace vellmoor {
namespace {

/// A scene of the real art: a button over the whole stage, the backdrop, and a popup on top.
class ClickFilterTest : public ::testing::Test {
protected:
    ClickFilterTest() {
        pressesOnScene = scene.listen(PointerEvent::press, [this](const PointerEvent& event) {
            if (event.target == &scene) ++sceneTaps;
        });
        auto& panel = popup.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, 200, 100}, 0xFFEEDD));
        (void)panel;
        popup.setPosition({220, 400});
        stage.settle();
    }

    /// Whether a press in the open, away from the popup, reaches the scene below the backdrop.
    bool sceneTakesTaps() {
        const int before = sceneTaps;
        stage.pointer(PointerEvent::press, {40, 800});
        stage.pointer(PointerEvent::release, {40, 800});
        return sceneTaps > before;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) stage.advance();
    }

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
        scene.setChildIndex(popup, scene.childCount() - 1);
        EXPECT_EQ(backdrop.x(), 0);
        EXPECT_EQ(backdrop.anim.frame(), 2);
        EXPECT_FALSE(sceneTakesTaps());
        EXPECT_EQ(stage.content().targetAt({300, 430}), &popup) << "the popup above stays usable";

        frames(13);
        EXPECT_EQ(backdrop.anim.frame(), 15);
        EXPECT_EQ(backdrop.picture.alpha(), 1);
        frames(5);
        EXPECT_EQ(backdrop.anim.frame(), 15) << "rests shown";
        EXPECT_FALSE(sceneTakesTaps());

        backdrop._close();
        frames(10);
        EXPECT_EQ(backdrop.anim.frame(), 26);
        EXPECT_FALSE(sceneTakesTaps());
        frames(1);
        EXPECT_EQ(backdrop.picture.alpha(), 0);
        EXPECT_FALSE(backdrop.anim.visible());
        EXPECT_TRUE(sceneTakesTaps());
    }
    EXPECT_EQ(backdrop.alpha(), 0) << "the blocker is invisible";
}

TEST_F(ClickFilterTest, ItLiesJustBelowTheHostsTopChild) {
    auto& extra = scene.add<Container>();
    backdrop._set(scene, ClickFilter::darkening, 1);
    EXPECT_EQ(scene.indexOf(backdrop), scene.childCount() - 2);
    EXPECT_EQ(scene.indexOf(extra), scene.childCount() - 1);
}

TEST_F(ClickFilterTest, APopupLookKeepsTheTownVariantOfTheSceneItFirstServed) {
    backdrop._set(scene, ClickFilter::popupLook, 2);
    EXPECT_EQ(backdrop.picture.frame(), 3);
    backdrop._set(scene, ClickFilter::popupLook, 1);
    EXPECT_EQ(backdrop.picture.frame(), 3);
    backdrop._set(scene, ClickFilter::darkening, 1);
    EXPECT_EQ(backdrop.picture.frame(), 1);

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
    backdrop._set(scene, ClickFilter::darkening, 1);
    EXPECT_EQ(backdrop.anim.frame(), 2);
    EXPECT_EQ(backdrop.alpha(), 1);
    frames(4);
    backdrop._close();
    EXPECT_EQ(backdrop.anim.frame(), 16);
    frames(11);
    EXPECT_FALSE(backdrop.anim.visible());
}

} // namespace
} // namespace vellmoor
