/*
 * Builds a small tree of runtime nodes, lets it write itself into a draw list and reads the
 * rendered pixels back. Each look goes through one lambda that clears the list, draws the tree and
 * renders it, so a change to the panel shows in the next frame.
 */
#include "Drawing.h"
#include "runtime/display/Container.h"
#include "runtime/display/Picture.h"
#include "runtime/display/TextField.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using testing::pixel;
using testing::redOf;

// What the runtime's nodes hand over: a masked, tinted, faded container with a picture and a text field in it.
TEST(DisplayList, NodesReachTheScreenAsTheirDrawListSays) {
    Container root;
    auto& panel = root.add<Container>();
    panel.setPosition({10.3, 20.6});
    auto& picture = panel.add<Picture>(testing::block({0, 0, 100, 60}, 0xFFFFFF));
    // The mask lends its area alone: its black is never seen. With the panel's corner rounded to
    // (10, 21), the picture shows in columns 10 to 59.
    auto& window = panel.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, 50, 60}, 0));
    picture.setMask(&window);
    TextStyle style;
    style.width = 100;
    style.colour = 0x1B2A44;
    auto& label = panel.add<TextField>(style, "전력");
    label.setPosition({0, 90});

    DrawList list;
    root.draw(list, DrawState{});
    ASSERT_EQ(list.size(), 2u) << "the mask is not drawn";

    Renderer renderer;
    const auto shown = [&]() -> const Bitmap& {
        list.clear();
        root.draw(list, DrawState{});
        renderer.render(list, 640, 960);
        return renderer.screen();
    };
    // Refers to the renderer's own screen, which later calls of shown() draw over, so it is read
    // before them.
    const Bitmap& plain = shown();
    EXPECT_EQ(pixel(plain, 10, 21), 0xFFFFFFFFu) << "on the whole pixel nearest its corner";
    EXPECT_EQ(pixel(plain, 59, 80), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(plain, 60, 50), 0xFF000000u) << "cut by the mask";
    int textInk = 0;
    for (int y = 85; y < 115; ++y)
        for (int x = 10; x < 110; ++x) textInk += pixel(plain, x, y) == 0xFF1B2A44 ? 1 : 0;
    EXPECT_GT(textInk, 20);

    panel.setColourTransform(ColourTransform::towards(0x000000, 0.3));
    // White keeps 0.7 of 255, about 179; at half alpha over black, about 90 is left.
    EXPECT_NEAR(redOf(pixel(shown(), 30, 50)), 179, 1);
    panel.setAlpha(0.5);
    EXPECT_NEAR(redOf(pixel(shown(), 30, 50)), 90, 1);
    testing::keep(renderer.screen(), "display-list");
}

} // namespace
} // namespace vellmoor
