#include "platform/graphics/RasterCache.h"
#include "Drawing.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(RasterCache, KeepsWhatIsShownAndForgetsWhatIsGoneOrOverBudget) {
    RasterCache cache([](const DrawList&, const Matrix&, Bitmap&) {}, 3 * 100 * 100 * 4);
    auto kept = testing::block({0, 0, 100, 100}, 0xFFFFFF);
    ASSERT_TRUE(cache.raster(*kept, 1, {}));
    {
        const auto passing = testing::block({0, 0, 100, 100}, 0xFFFFFF);
        ASSERT_TRUE(cache.raster(*passing, 1, {}));
        EXPECT_EQ(cache.size(), 2u);
        cache.trim();
    }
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
    EXPECT_LE(cache.bytes(), std::size_t{3 * 100 * 100 * 4});
    ASSERT_TRUE(cache.raster(*kept, 1, {}));
    EXPECT_EQ(kept->paints, 2) << "the oldest, drawn again";
}

TEST(RasterCache, AnAnimatedTintKeepsOneCopy) {
    RasterCache cache([](const DrawList&, const Matrix&, Bitmap&) {}, std::size_t{1} << 30);
    const auto picture = testing::block({0, 0, 100, 100}, 0xFFFFFF);
    for (int step = 1; step <= 10; ++step) {
        ASSERT_TRUE(cache.raster(*picture, 1, ColourTransform::towards(0x000000, step / 10.0)));
        cache.trim();
    }
    EXPECT_EQ(cache.size(), 2u) << "the plain pixels and the last tint";
    EXPECT_EQ(picture->paints, 1);
}

} // namespace
} // namespace vellmoor
