// The pixels that a renderer keeps of pictures not on screen follow the screen: a larger screen draws each picture
// larger and must still keep as many of them, or every revisit draws them all again.
#include "Drawing.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using testing::at;
using testing::block;

TEST(RasterBudget, AScreenOfAnySizeKeepsTheSamePicturesBetweenVisits) {
    // Sixteen pictures the size of the stage, each shown alone in turn and then all again: 40 MB at the stage's own
    // size, 110 MB on a screen twice as tall.
    std::vector<std::shared_ptr<testing::Painted>> pictures;
    for (int i = 0; i < 16; ++i) pictures.push_back(block({0, 0, 640, 960}, 0x102030 + static_cast<Colour>(i)));
    for (const auto& [width, height] : {std::pair{640, 960}, std::pair{1080, 1920}}) {
        Renderer renderer;
        for (int round = 0; round < 2; ++round)
            for (const auto& picture : pictures) renderer.render({at(picture, 0, 0)}, width, height);
        EXPECT_EQ(renderer.rastersDrawn(), pictures.size()) << width << "x" << height;
    }
}

} // namespace
} // namespace vellmoor
