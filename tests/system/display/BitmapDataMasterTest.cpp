/*
 * Checks which pictures a BitmapDataMaster hands out, using small symbols put on the shelf in
 * code. Clips are shelved first, a cache is built over the stage, and its pictures are then
 * compared by identity, size or the place where a known image lands. Moving images turn that place
 * into a frame number: with a step of 10 and no offset, a spark at x = 30 can only come from frame
 * 3. drawingsOf and placeOf read such places out of the draw list, while filledColumns renders
 * real pixels for the meter strips.
 */
#include "system/display/BitmapDataMaster.h"

#include "platform/graphics/Renderer.h"
#include "system/StageFixture.h"

#include <algorithm>
#include <optional>

namespace vellmoor {
namespace {

using testing::nested;
using testing::rectangle;
using testing::symbolOf;

/// A picture that stands at x = `step` times the frame number, or at y = that when `down`.
Placement mover(const ImagePtr& image, int frames, bool down = false, double step = 10) {
    Placement placement;
    placement.content = image;
    // Poses are stored from index 0, so poses[0] belongs to frame 1. With the default step frame 1
    // stands at 10 and frame 14, held in poses[13], at 140. No frame stands at 0, so an image that
    // was never moved cannot pass for one of the frames.
    for (int frame = 1; frame <= frames; ++frame) {
        Pose pose;
        (down ? pose.y : pose.x) = step * frame;
        placement.poses.push_back(pose);
    }
    return placement;
}

// A hidden rectangle draws nothing, yet the cache is expected to take its measurements from it.
// For the area {-50, -40, 100, 80} the light effect test expects pictures of 100 by 80 and tilts
// of -50 and -40.
Placement guide(const Rect& area, std::string name) {
    Placement placement = rectangle(area, std::move(name));
    placement.hidden = true;
    return placement;
}

/// What a picture draws, with the snapshots that it hands over whole opened up.
DrawList drawingsOf(const ImagePtr& picture) {
    DrawList list;
    picture->draw(list, DrawState{});
    // Each pass opens snapshots one level deep, so a snapshot inside another takes a second pass.
    // The loop ends after a pass that found none to open.
    for (bool opened = true; opened;) {
        opened = false;
        DrawList next;
        for (const DrawOp& op : list) {
            if (dynamic_cast<const Snapshot*>(op.image.get())) {
                // Handing on the op's own state lets the offsets add up, so the final matrix is in
                // the coordinates of the outermost picture.
                op.image->draw(next, op.state);
                opened = true;
            } else {
                next.push_back(op);
            }
        }
        list = std::move(next);
    }
    return list;
}

/// Where a picture draws one of the images it was made from; nothing when it does not draw it.
std::optional<Point> placeOf(const ImagePtr& picture, const ImagePtr& part) {
    // Images are matched by pointer, not by look, and the first match wins. Where several children
    // draw the same image, as the two rank parts do, only the first one drawn is examined.
    for (const DrawOp& op : drawingsOf(picture)) {
        if (op.image == part) return Point{op.state.matrix.tx, op.state.matrix.ty};
    }
    return std::nullopt;
}

class BitmapDataMasterTest : public testing::StageTest {
protected:
    // These symbols must be on the shelf before a test asks its cache for them. spark is declared
    // further down but is already set here, because members are initialised before the constructor
    // body runs. The two level-up clips differ in length, 14 and 13 frames, so that a fallback
    // tied to the clip's length shows up at a different entry for each.
    BitmapDataMasterTest() {
        shelf.add(symbolOf("meter_bitmapD", 1, {rectangle({0, 0, 96, 10})}));
        shelf.add(symbolOf("meterCharge_bitmapD", 1, {rectangle({0, 0, 200, 10})}));
        shelf.add(symbolOf("Tasseimeter", 1, {rectangle({0, 0, 100, 10})}));
        shelf.add(symbolOf("LvupAnim1", 14, {rectangle({0, 0, 200, 30}), mover(spark, 14)}));
        shelf.add(symbolOf("LvupAnim2", 13, {rectangle({0, 0, 200, 30}), mover(spark, 13)}));
        const auto& rankPart = shelf.add(symbolOf("RankPart", 5, {mover(spark, 5)}));
        shelf.add(
            symbolOf("RankUpEF", 1, {rectangle({0, 0, 100, 30}), nested(rankPart, "_in1"), nested(rankPart, "_in2")}));
    }

    /// Opaque columns across the middle row of a picture, which keeps its full size.
    int filledColumns(const ImagePtr& picture) {
        DrawList list;
        picture->draw(list, DrawState{});
        const Bitmap pixels = renderer.picture(list, picture->bounds());
        int filled = 0;
        // The top byte of a pixel is its alpha, so any pixel that is not fully transparent counts
        // as filled. For a picture 10 high the row read is row 5.
        for (int x = 0; x < pixels.width(); ++x) filled += (pixels.row(pixels.height() / 2)[x] >> 24) != 0;
        return filled;
    }

    const ImagePtr spark = std::make_shared<SolidImage>(Rect{0, 0, 4, 4}, 0xFFEE00);
    Renderer renderer;
};

TEST_F(BitmapDataMasterTest, MeterStripsFillFromTheLeftAndWrapPastTheirLastStep) {
    BitmapDataMaster cache(*stage);
    struct Case {
        ImagePtr strip;
        int columns;
    };
    // The widths make the steps countable. The meter is 96 wide with 24 steps, so each step adds 4
    // columns: step 12 fills 48 and step 24 all 96. Step 25 starts over at 0 and 26 gives 4 again.
    // The charge meter has 100 steps of 2 columns, the third meter 100 steps of 1, and both are
    // empty at 101. Negative steps give an empty strip and do not wrap backwards.
    const Case cases[] = {
        {cache.meter_mask(0), 0},         {cache.meter_mask(1), 4},          {cache.meter_mask(12), 48},
        {cache.meter_mask(24), 96},       {cache.meter_mask(25), 0},         {cache.meter_mask(26), 4},
        {cache.meter_mask(-3), 0},        {cache.meterCharge_mask(50), 100}, {cache.meterCharge_mask(100), 200},
        {cache.meterCharge_mask(101), 0}, {cache.meterTassei_mask(1), 1},    {cache.meterTassei_mask(100), 100},
        {cache.meterTassei_mask(101), 0}, {cache.meterTassei_mask(-100), 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(cases[i].strip) << i;
        EXPECT_EQ(filledColumns(cases[i].strip), cases[i].columns) << "case " << i;
    }
    EXPECT_EQ(cache.meter_mask(0)->bounds(), (Rect{0, 0, 96, 10})) << "every strip has the meter's size";
    EXPECT_EQ(cache.meterCharge_mask(3)->bounds(), (Rect{0, 0, 200, 10}));
    // The meter has 25 strips, 0 to 24, so 32 wraps to 32 - 25 = 7. Comparing the pointers shows
    // that no second strip is drawn for it.
    EXPECT_EQ(cache.meter_mask(7), cache.meter_mask(32)) << "one shared picture";
}

TEST_F(BitmapDataMasterTest, SparkleFramesCountFromOneAndFallBackToTheFirst) {
    BitmapDataMaster cache(*stage);
    for (int k = 1; k <= 13; ++k) {
        // Entry k shows the clip's frame k + 1; the mover stood at x = 10 on the measured frame 1.
        EXPECT_EQ(placeOf(cache.lvupAnim1_bitmapdata(k), spark), (Point{10.0 * (k + 1), 0})) << k;
    }
    // A 14-frame clip gives 13 pictures, because entry 1 already shows frame 2. Entry 14 is
    // therefore the first one past the end, and 0 is below the start; both fall back to entry 1.
    EXPECT_EQ(cache.lvupAnim1_bitmapdata(14), cache.lvupAnim1_bitmapdata(1));
    EXPECT_EQ(cache.lvupAnim1_bitmapdata(0), cache.lvupAnim1_bitmapdata(1));
    EXPECT_EQ(cache.lvupAnim2_bitmapdata(13), cache.lvupAnim2_bitmapdata(1)) << "a 13-frame clip has 12 pictures";
    EXPECT_NE(cache.lvupAnim2_bitmapdata(12), cache.lvupAnim2_bitmapdata(1));

    // Unlike the level-up clips, these entries are not shifted: entry i shows frame i of the
    // parts, so entry 1 has the spark at x = 10. The parts have 5 frames, which makes 6 the first
    // entry to fall back.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(placeOf(cache.rankupAnim_bitmapdata(i), spark), (Point{10.0 * i, 0}));

    // A frame reaches a renderer as one image, to be turned into pixels once, not as the drawings it shows.
    DrawList shown;
    // Drawn directly and not through drawingsOf, which would open the snapshot and hide the
    // difference tested here.
    cache.lvupAnim1_bitmapdata(3)->draw(shown, DrawState{});
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].image, spark);
    EXPECT_EQ(shown[0].image->bounds(), (Rect{0, 0, 200, 30}));
    EXPECT_EQ(cache.rankupAnim_bitmapdata(6), cache.rankupAnim_bitmapdata(1));
    EXPECT_EQ(cache.rankupAnim_bitmapdata(43), cache.rankupAnim_bitmapdata(1));
}

TEST_F(BitmapDataMasterTest, TapSmokePuffsLoopThroughTwentyFramesWhileTheSmokeRunsOn) {
    const ImagePtr puffImage = std::make_shared<SolidImage>(Rect{0, 0, 6, 6}, 0xFFFFFF);
    const ImagePtr column = std::make_shared<SolidImage>(Rect{0, 0, 2, 2}, 0x000000);
    // The reference points into the shelf's std::map, where later additions do not move existing
    // entries, so it stays valid while TapSmoke is added. The puff has 30 frames on purpose: a
    // loop after 20 then cannot come from the clip simply reaching its end.
    const auto& puff = shelf.add(symbolOf("Puff", 30, {mover(puffImage, 30)}));
    // The rectangle reaches furthest left and up, so it alone sets the tilt of -40 and -60. The
    // column moves down and the puffs move right, which lets one picture reveal the frame of each
    // separately.
    std::vector<Placement> parts{rectangle({-40, -60, 300, 500}), mover(column, 35, true)};
    for (int k = 1; k <= 8; ++k) parts.push_back(nested(puff, "_mokumoku" + std::to_string(k)));
    shelf.add(symbolOf("TapSmoke", 35, parts));

    BitmapDataMaster cache(*stage);
    // The tilt is filled in by the first request for the frames, so reading it earlier gives 0.
    EXPECT_EQ(cache._tapsmoke_tiltx, 0);
    const auto& frames = cache._tap_smoke_cash();
    ASSERT_EQ(frames.size(), 35U);
    EXPECT_FALSE(frames[0]);
    EXPECT_EQ(cache._tapsmoke_tiltx, -40);
    EXPECT_EQ(cache._tapsmoke_tilty, -60);
    for (int i = 1; i <= 34; ++i) {
        // Entry 20 shows puff frame 20 and entry 21 is back at frame 1, so the puff lands at x =
        // 10 + 40 = 50. The column runs one frame ahead of the entry and does not loop: entry 1
        // has it at y = 20 + 60 = 80, entry 34 shows frame 35. The added 40 and 60 undo the tilt,
        // since a picture's own corner lies at 0, 0.
        const int puffFrame = (i - 1) % 20 + 1;
        EXPECT_EQ(placeOf(frames[static_cast<std::size_t>(i)], puffImage), (Point{10.0 * puffFrame + 40, 60})) << i;
        EXPECT_EQ(placeOf(frames[static_cast<std::size_t>(i)], column), (Point{40, 10.0 * (i + 1) + 60})) << i;
    }
    EXPECT_EQ(&cache._tap_smoke_cash(), &frames);
}

TEST_F(BitmapDataMasterTest, TheLightEffectLeavesItsLastTwoEntriesEmpty) {
    const ImagePtr lamp = std::make_shared<SolidImage>(Rect{0, 0, 6, 6}, 0xFFCC00);
    const ImagePtr glow = std::make_shared<SolidImage>(Rect{0, 0, 8, 8}, 0xFFAA00);
    // A step of 1 keeps both images inside the 100 by 80 guide on all 30 frames; the glow's lower
    // edge ends at 30 + 8 = 38, with the guide's at 40.
    const auto& light = shelf.add(symbolOf("Lamp", 30, {mover(lamp, 30, false, 1)}));
    std::vector<Placement> parts{guide({-50, -40, 100, 80}, "_dummy"), mover(glow, 30, true, 1)};
    for (int k = 1; k <= 6; ++k) parts.push_back(nested(light, "_in" + std::to_string(k)));
    shelf.add(symbolOf("_light_effect", 30, parts));

    BitmapDataMaster cache(*stage);
    const auto& frames = cache._light_effect_cash();
    ASSERT_EQ(frames.size(), 30U);
    EXPECT_EQ(cache._light_effect_tiltx, -50);
    EXPECT_EQ(cache._light_effect_tilty, -40);
    // Entry 0 is unused because entries count from 1. With 30 frames the last filled entry is 27,
    // which shows the clip's frame 28 with the lights at frame 27.
    for (std::size_t empty : {0U, 28U, 29U}) EXPECT_FALSE(frames[empty]) << empty;
    for (int k = 1; k <= 27; ++k) {
        const ImagePtr& picture = frames[static_cast<std::size_t>(k)];
        ASSERT_TRUE(picture) << k;
        EXPECT_EQ(picture->bounds(), (Rect{0, 0, 100, 80}));
        EXPECT_EQ(placeOf(picture, glow), (Point{50, k + 1 + 40.0})) << "clip frame k + 1";
        EXPECT_EQ(placeOf(picture, lamp), (Point{k + 50.0, 40})) << "lights at frame k";
    }
}

TEST_F(BitmapDataMasterTest, ARotationSlotIsDrawnByItsFirstRequestAndSharedAfterwards) {
    const ImagePtr tooth = std::make_shared<SolidImage>(Rect{0, 0, 4, 4}, 0x884400);
    // The tooth has no offset of its own, so it sits on the point the wheel turns about. Its
    // translation then stays the same at each angle and only the rest of the matrix changes.
    shelf.add(symbolOf("Wheel", 1, {rectangle({-20, -20, 40, 40}), Placement{.content = tooth}}));
    shelf.add(symbolOf("OtherWheel", 1, {rectangle({-50, -50, 100, 100})}));
    BitmapDataMaster cache(*stage);
    auto& wheel = stage->content().add<Clip>("Wheel");
    auto& other = stage->content().add<Clip>("OtherWheel");

    const auto& frames = cache._get_rot_bitmap(wheel, 4, 6);
    ASSERT_EQ(frames.size(), 5U);
    EXPECT_FALSE(frames[0]);
    struct Turn {
        double a, b, c, d;
    };
    // Entry i is turned by i quarter turns, so entry 1 is already at 90 degrees and entry 4, a
    // full turn, looks like the unturned part. The comparison allows 1e-9 because the sine and
    // cosine of these angles are not exact in floating point.
    const Turn turns[] = {{0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}, {1, 0, 0, 1}}; // clockwise quarter turns
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(frames[i]->bounds(), (Rect{0, 0, 40, 40}));
        const DrawList list = drawingsOf(frames[i]);
        const auto op = std::ranges::find(list, tooth, &DrawOp::image);
        // Stops here if the tooth is not drawn, since the next line dereferences the iterator.
        ASSERT_NE(op, list.end());
        const Matrix& m = op->state.matrix;
        EXPECT_NEAR(m.a, turns[i - 1].a, 1e-9) << i;
        EXPECT_NEAR(m.b, turns[i - 1].b, 1e-9) << i;
        EXPECT_NEAR(m.c, turns[i - 1].c, 1e-9) << i;
        EXPECT_NEAR(m.d, turns[i - 1].d, 1e-9) << i;
        EXPECT_EQ(m.tx, 20) << "the part's origin in the middle";
        EXPECT_EQ(m.ty, 20);
    }

    // The last argument picks the slot. Slot 6 is already filled, so the other clip and the count
    // of 72 are ignored and the wheel's 5 entries come back. Slot 7 is new, so there the same clip
    // is drawn with 8 turns and 9 entries.
    const auto& again = cache._get_rot_bitmap(other, 72, 6);
    EXPECT_EQ(&again, &frames);
    EXPECT_EQ(again.size(), 5U);
    EXPECT_EQ(cache._get_rot_bitmap(other, 8, 7).size(), 9U);
    EXPECT_EQ(cache._get_rot_bitmap(other, 8, 7)[1]->bounds(), (Rect{0, 0, 100, 100}));
}

TEST_F(BitmapDataMasterTest, ThePopupOpeningEntryNShowsTheOpeningsFrameNPlusTwo) {
    const ImagePtr steam = std::make_shared<SolidImage>(Rect{0, 0, 6, 6}, 0xFFFFFF);
    const ImagePtr underlay = std::make_shared<SolidImage>(Rect{0, 0, 500, 300}, 0xF0E0C0);
    Placement fading = mover(steam, 14);
    // poses[11] is frame 12, which entry 10 shows. With the underlay hidden as well, nothing is
    // left to draw on that frame, so the entry must be empty.
    fading.poses[11].alpha = 0; // gone on frame 12
    shelf.add(
        symbolOf("PopAnimBase", 14,
                 {guide({-300, -200, 600, 400}, "_dummy"), Placement{.name = "shitaji", .content = underlay}, fading}));
    BitmapDataMaster cache(*stage);
    const auto& frames = cache._popup_anim_cash();
    ASSERT_EQ(frames.size(), 15U);
    EXPECT_EQ(cache._popup_anim_tiltx, -300);
    EXPECT_EQ(cache._popup_anim_tilty, -200);
    for (int n = 0; n <= 12; ++n) {
        if (n == 10) {
            EXPECT_FALSE(frames[10]) << "a frame that shows nothing is no picture";
            continue;
        }
        ASSERT_TRUE(frames[static_cast<std::size_t>(n)]) << n;
        // Entry 0 shows frame 2, with the steam at 20 + 300 = 320. Entry 12 shows frame 14, the
        // clip's last, which leaves entries 13 and 14 empty.
        EXPECT_EQ(placeOf(frames[static_cast<std::size_t>(n)], steam), (Point{10.0 * (n + 2) + 300, 200})) << n;
        EXPECT_FALSE(placeOf(frames[static_cast<std::size_t>(n)], underlay)) << "the underlay is hidden";
    }
    EXPECT_FALSE(frames[13]);
    EXPECT_FALSE(frames[14]);
}

TEST_F(BitmapDataMasterTest, LettersAndSmokeAreTheLibrarysOwnPictures) {
    for (int k = 1; k <= 26; ++k) {
        shelf.add(symbolOf("Alphabet" + std::to_string(k), 1, {rectangle({0, 0, 20, 30})}));
    }
    shelf.add(symbolOf("smoke1", 1, {rectangle({0, 0, 50, 40})}));
    shelf.add(symbolOf("smoke2", 1, {rectangle({0, 0, 60, 40})}));
    BitmapDataMaster cache(*stage);

    const auto& letters = cache.alphabetBitmapdata_cash();
    ASSERT_EQ(letters.size(), 27U);
    EXPECT_FALSE(letters[0]);
    // Equal pointers mean that the cache passes on the stage's picture itself and makes no
    // snapshot of it.
    EXPECT_EQ(letters[1], stage->image("Alphabet1"));
    EXPECT_EQ(letters[26], stage->image("Alphabet26"));
    EXPECT_EQ(cache.smokeBitmapdata(2), stage->image("smoke2"));
    EXPECT_EQ(cache.smokeBitmapdata(2), cache.smokeBitmapdata(2));
    EXPECT_FALSE(cache.smokeBitmapdata(0));
}

TEST_F(BitmapDataMasterTest, MissingArtFailsAtTheFirstRequest) {
    // TapSmoke exists here but holds none of the named puffs, while _light_effect is not on the
    // shelf at all. Building the cache must succeed all the same; the error belongs to the
    // request.
    shelf.add(symbolOf("TapSmoke", 30, {rectangle({0, 0, 10, 10})}));
    BitmapDataMaster cache(*stage);
    EXPECT_THROW((void)cache._tap_smoke_cash(), ArtError);
    EXPECT_THROW((void)cache._light_effect_cash(), ArtError);
}

} // namespace
} // namespace vellmoor
