/*
 * Checks the real art against the code that relies on it: clips that hide, detach or turn off
 * input as soon as they are placed, the button's hit area, and the pictures that BitmapDataMaster
 * draws. place puts a clip on a holder, settles the stage and returns the clip in the state it has
 * then reached. The cache test asks for each group of pictures and checks that entries are
 * present, distinct or equal in size where its users depend on it.
 */
#include "platform/art/ArtLibrary.h"
#include "runtime/display/Stage.h"
#include "system/StageFixture.h"
#include "system/display/BitmapDataMaster.h"

namespace vellmoor {
namespace {

/// The real art of the shared clips and of the pictures that the bitmap cache draws.
class SharedArtTest : public ::testing::Test {
protected:
    /// Kept alive here, as the art keeps a clip's own children, since some leave their parent at once.
    Clip& place(std::string_view symbol) {
        // The vector holds shared pointers, so it can grow without moving the clips, and
        // references returned by earlier calls stay valid. Settling comes last, so the caller sees
        // the clip after its first frame has acted.
        const auto clip = placed.emplace_back(std::make_shared<Clip>(symbol));
        holder.addChild(clip);
        clip->setPosition({320, 480});
        stage.settle();
        return *clip;
    }

    ArtLibrary art{"assets/art"};
    testing::FixedClock clock;
    Stage stage{art, clock};
    Container& holder = stage.content().add<Container>();
    std::vector<std::shared_ptr<Clip>> placed;
};

TEST_F(SharedArtTest, LayoutGuidesAndMarkersActOnTheirFirstFrame) {
    Clip& advert = place("AdGuide");
    EXPECT_FALSE(advert.visible());
    EXPECT_EQ(advert.parent(), &holder) << "its place and width stay readable";
    EXPECT_GT(advert.width(), 0);

    Clip& marker = place("PictureMarker");
    // The marker has left its parent but keeps the position it was given, so it can still tell
    // where a picture belongs. The advert guide above is hidden too, but stays attached.
    EXPECT_EQ(marker.parent(), nullptr);
    EXPECT_EQ(marker.position(), (Point{320, 480}));

    EXPECT_FALSE(place("Placeholder").visible());
    Clip& box = place("EmptyBox");
    EXPECT_TRUE(box.visible());
    EXPECT_FALSE(box.child<Node>("dummy").visible());

    // These two do both: they are hidden and leave their parent.
    for (const char* guide : {"CentreGuide", "BackGuide"}) {
        Clip& clip = place(guide);
        EXPECT_FALSE(clip.visible()) << guide;
        EXPECT_EQ(clip.parent(), nullptr) << guide;
    }

    Clip& enlarger = place("Kakudai");
    EXPECT_FALSE(enlarger.takesInput());
    EXPECT_FALSE(enlarger.childrenTakeInput());
}

TEST_F(SharedArtTest, TheOkButtonIsOneTargetOverItsLargerHitArea) {
    Clip& ok = place("OkButton");
    Node& kakudai = ok.child<Node>("kakudai");
    EXPECT_FALSE(kakudai.visible());
    EXPECT_EQ(ok.hitArea(), &kakudai);
    EXPECT_FALSE(ok.childrenTakeInput());
    // Gathers the bounds of what the player sees, leaving out the hidden hit area, which would
    // otherwise hide the difference in size.
    Rect face;
    for (const auto& part : ok.children()) {
        if (part.get() != &kakudai) face = face.united(part->stageBounds());
    }
    const Rect area = kakudai.stageBounds();
    // If the hit area were no wider than the face, the probe 3 units inside its right edge would
    // show nothing about taps beyond the face.
    ASSERT_GT(area.width, face.width);
    EXPECT_EQ(stage.content().targetAt(face.centre()), &ok);
    EXPECT_EQ(stage.content().targetAt({area.right() - 3, area.centre().y}), &ok) << "beyond the face";
    EXPECT_EQ(stage.content().targetAt({area.right() + 3, area.centre().y}), nullptr);
    EXPECT_GE(face.height, 64) << "a button takes taps over 64 units or more";
}

TEST_F(SharedArtTest, TheCacheFindsEverythingItDrawsInTheArt) {
    BitmapDataMaster cache(stage);
    const Rect level = cache.meter_mask(24)->bounds();
    EXPECT_EQ(cache.meter_mask(0)->bounds(), level);
    EXPECT_GT(level.width, 100);
    // An entry past the end falls back to the first, so this also proves that there are at least
    // 43 pictures. With only 42, entries 43 and 44 would both be entry 1 and the last comparison
    // would fail.
    for (int i = 1; i <= 43; ++i) EXPECT_NE(cache.rankupAnim_bitmapdata(i), cache.rankupAnim_bitmapdata(i + 1)) << i;
    for (int k = 1; k <= 13; ++k) EXPECT_TRUE(cache.lvupAnim1_bitmapdata(k) && cache.lvupAnim2_bitmapdata(k)) << k;

    const auto& smoke = cache._tap_smoke_cash();
    // Entry 0 is unused, so 61 pictures need 62 entries.
    ASSERT_GE(smoke.size(), 62U) << "machine 1 shows 61 pictures";
    for (std::size_t i = 1; i < smoke.size(); ++i) EXPECT_TRUE(smoke[i]) << i;

    const auto& lights = cache._light_effect_cash();
    ASSERT_GE(lights.size(), 4U);
    // The last two entries are empty by design, so a cache of 30 entries is checked from 1 to 27.
    // The size check before it makes sure that at least entry 1 is looked at.
    for (std::size_t i = 1; i + 2 < lights.size(); ++i) EXPECT_TRUE(lights[i]) << i;

    const auto& opening = cache._popup_anim_cash();
    ASSERT_GE(opening.size(), 13U) << "popups ask for entries 0 to 11";
    for (std::size_t i = 0; i <= 9; ++i) EXPECT_TRUE(opening[i]) << i;
    // Entry 11 shows the opening's frame 13. An empty entry is a correct answer here, so whoever
    // shows the opening must expect one.
    EXPECT_FALSE(opening[11]) << "the steam has gone by the last opening frame, where the overlay stays";
    EXPECT_LT(cache._popup_anim_tiltx, -250) << "the steam reaches past the panel";

    const auto& letters = cache.alphabetBitmapdata_cash();
    for (int k = 1; k <= 26; ++k) {
        ASSERT_TRUE(letters[static_cast<std::size_t>(k)]) << k;
        // A letter is exchanged by swapping its picture, so a different size or origin in one of
        // them would make the text jump.
        EXPECT_EQ(letters[static_cast<std::size_t>(k)]->bounds(), letters[1]->bounds()) << "swappable in place";
    }
}

} // namespace
} // namespace vellmoor
