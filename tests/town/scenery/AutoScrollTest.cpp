/*
 * Steps a scrolling band of six tiles by hand and checks where tiles come back in and which
 * texture they then carry. The row reads 1, 2, 3, 4 over and over from left to right, so textures
 * entering at the left count down.
 */
#include "town/scenery/AutoScroll.h"

#include "town/scenery/SceneryFixture.h"

namespace vellmoor {
namespace {

using AutoScrollTest = testing::SceneryTest;

TEST_F(AutoScrollTest, TilesPassingTheRightEndComeBackAtTheLeftWithTheNextTexture) {
    auto band = std::make_shared<AutoScroll>();
    stage.content().addChild(band);
    // Tiles are numbered from 1; entry 0 is a filler.
    const std::array<int, 7> first{0, 4, 1, 2, 3, 4, 3};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(band->textureOf(i), first[static_cast<std::size_t>(i)]);
    const double width = band->tile(2).x() - band->tile(1).x();
    ASSERT_GT(width, 0);
    for (int i = 2; i <= 6; ++i) EXPECT_DOUBLE_EQ(band->tile(i).x() - band->tile(i - 1).x(), width) << "one row";

    band->_play_loop();
    EXPECT_NEAR(band->tile(6).x(), band->startX() + 2, 1e-9) << "the right tile comes round at once";
    EXPECT_EQ(band->textureOf(6), 3);
    EXPECT_NEAR(band->tile(6).x(), band->tile(1).x(), 1);

    std::vector<int> textures;
    std::vector<int> order;
    std::array<double, 7> before{};
    for (int step = 0; step < 2000 && order.size() < 7; ++step) {
        for (int i = 1; i <= 6; ++i) before[static_cast<std::size_t>(i)] = band->tile(i).x();
        band->_play_loop();
        for (int i = 1; i <= 6; ++i) {
            // Tiles move to the right, so a smaller x than before the step means that this one has
            // wrapped.
            if (band->tile(i).x() < before[static_cast<std::size_t>(i)]) {
                order.push_back(i);
                textures.push_back(band->textureOf(i));
                // With a step of 2, a tile may wrap only if that step would take it to the end or
                // past it.
                EXPECT_LE(band->endX() - before[static_cast<std::size_t>(i)] - 2, 0);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 2, 1, 6, 5}));
    EXPECT_EQ(textures, (std::vector<int>{2, 1, 4, 3, 2, 1, 4}));
}

} // namespace
} // namespace vellmoor
