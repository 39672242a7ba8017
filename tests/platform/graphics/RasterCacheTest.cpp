/*
 * Checks when the raster cache draws an image, hands out pixels it already has, or drops them.
 * raster() stands for showing an image and trim() for the end of a frame, and the tests call them
 * in that order because entries are dropped at a trim.
 */
#include "platform/graphics/RasterCache.h"
#include "Drawing.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(RasterCache, KeepsWhatIsShownAndForgetsWhatIsGoneOrOverBudget) {
    // The callback may be empty because the images here paint themselves. The budget holds exactly
    // three rasters of 100 x 100 pixels at 4 bytes.
    RasterCache cache([](const DrawList&, const Matrix&, Bitmap&) {}, std::size_t{3} * 100 * 100 * 4);
    auto kept = testing::block({0, 0, 100, 100}, 0xFFFFFF);
    ASSERT_TRUE(cache.raster(*kept, 1, {}));
    {
        const auto passing = testing::block({0, 0, 100, 100}, 0xFFFFFF);
        ASSERT_TRUE(cache.raster(*passing, 1, {}));
        EXPECT_EQ(cache.size(), 2u);
        cache.trim();
    }
    // The trim inside the block ran while the image was alive; this one runs after its last owner
    // has gone.
    cache.trim();
    EXPECT_EQ(cache.size(), 1u) << "the image that is gone";

    // Four idle rasters of 40 KB against a budget of 120 KB: the one shown longest ago goes.
    std::vector<std::shared_ptr<testing::Painted>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(testing::block({0, 0, 100, 100}, 0xFFFFFF));
        ASSERT_TRUE(cache.raster(*idle.back(), 1, {}));
        cache.trim();
    }
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_LE(cache.bytes(), std::size_t{3} * 100 * 100 * 4);
    ASSERT_TRUE(cache.raster(*kept, 1, {}));
    EXPECT_EQ(kept->paints, 2) << "the oldest, drawn again";
}

TEST(RasterCache, AnAnimatedTintKeepsOneCopy) {
    RasterCache cache([](const DrawList&, const Matrix&, Bitmap&) {}, std::size_t{1} << 30);
    const auto picture = testing::block({0, 0, 100, 100}, 0xFFFFFF);
    // The budget of 1 GiB never presses here, so an old tint has to go because the next one
    // replaced it.
    for (int step = 1; step <= 10; ++step) {
        ASSERT_TRUE(cache.raster(*picture, 1, ColourTransform::towards(0x000000, step / 10.0)));
        cache.trim();
    }
    EXPECT_EQ(cache.size(), 2u) << "the plain pixels and the last tint";
    EXPECT_EQ(picture->paints, 1);
}

TEST(RasterCache, EqualTextsShareTheirPixels) {
    RasterCache cache([](const DrawList&, const Matrix&, Bitmap&) {}, std::size_t{1} << 30);
    TextStyle style;
    const auto text = [&](Colour colour) {
        return std::make_shared<TextImage>(style, std::vector<TextRun>{{"Lv.1", colour, 0}});
    };
    auto first = text(0x40220F);
    const auto same = text(0x40220F), other = text(0xB13600);
    // A weak pointer, so that the test does not itself keep the pixels alive and expired() can
    // tell whether the cache let go.
    const std::weak_ptr<const Raster> shared = cache.raster(*first, 1, {});
    EXPECT_EQ(cache.raster(*same, 1, {}), shared.lock());
    EXPECT_NE(cache.raster(*other, 1, {}), shared.lock());
    EXPECT_EQ(cache.drawn(), 2u);

    // The pixels belong to the first text: when it goes, so do they, and the equal text that is left gets its own.
    first.reset();
    cache.trim();
    EXPECT_TRUE(shared.expired());
    EXPECT_TRUE(cache.raster(*same, 1, {}));
    EXPECT_EQ(cache.drawn(), 3u);
    // A new text equal to the one left finds its pixels, so the count stays at 3.
    EXPECT_EQ(cache.raster(*same, 1, {}), cache.raster(*text(0x40220F), 1, {}));
    EXPECT_EQ(cache.drawn(), 3u);
}

} // namespace
} // namespace vellmoor
