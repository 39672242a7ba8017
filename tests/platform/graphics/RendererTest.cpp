/*
 * Draws small lists and checks the pixels that come out: placement, tints, clips, reuse of pixels,
 * partial repaints and painting on several threads. A test gets its operations from at() or fills
 * in a DrawState itself, then hands the list to picture(), which returns a bitmap of its own, or
 * to render(), which updates the renderer's screen and tells whether anything changed. Reuse is
 * seen through two counters, paints on the image and rastersDrawn() on the renderer. The repaint
 * tests need a fixed order: a first render fills the screen, marks are written into it, and the
 * next render must wipe them or leave them.
 */
#include "Drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace vellmoor {
namespace {

using testing::alphaOf;
using testing::at;
using testing::block;
using testing::blueOf;
using testing::greenOf;
using testing::pixel;
using testing::redOf;

// What a screen shows where nothing is drawn. A bitmap from picture() is transparent there
// instead, so the two are compared with different values.
constexpr std::uint32_t black = 0xFF000000;

/// A list drawn into a small transparent bitmap, stage units as pixels.
Bitmap draw(Renderer& renderer, const DrawList& list, int width = 16, int height = 16) {
    // The area starts at the stage's origin and nothing is centred as it would be on a screen, so
    // the expected positions can be read straight off the matrices.
    return renderer.picture(list, {0, 0, static_cast<double>(width), static_cast<double>(height)});
}

/// Whether every pixel is either untouched or fully covered: what a picture on whole pixels looks like.
bool crisp(const Bitmap& bitmap) {
    // An empty bitmap passes as well, so tests that expect crisp edges also check inked() to prove
    // that something was drawn.
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (const int alpha = alphaOf(pixel(bitmap, x, y)); alpha != 0 && alpha != 255) return false;
    return true;
}

/// The upright rectangle of pixels that are not transparent.
Rect inked(const Bitmap& bitmap) {
    // The right and bottom edges start at -1, below any pixel, so a bitmap without ink is known by
    // right < 0 and gives an empty Rect. Both ends belong to the box, hence the + 1 below: ink in
    // columns 6 and 7 gives a width of 2.
    int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (alphaOf(pixel(bitmap, x, y)) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

TEST(Bitmap, StartsTransparentAndEncodesAsPng) {
    const Bitmap bitmap(3, 2);
    EXPECT_EQ(pixel(bitmap, 2, 1), 0u);
    const std::string png = bitmap.png();
    // A PNG starts with a signature of eight bytes, and its letters follow one byte that is not
    // text, so they are looked for from index 1.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_THROW(Bitmap(0, 5), std::invalid_argument);
}

TEST(Renderer, StageIsShownWholeAndCentredOnAnyScreen) {
    struct Case {
        int width, height;
        double scale, x, y;
    };
    // The scale is the smaller of width / 640 and height / 960, and the space left over is split
    // evenly. For 1080 x 1920 that is the smaller of 1.6875 and 2; the stage is then 960 * 1.6875
    // = 1620 pixels high, and half of the remaining 300 gives the offset of 150.
    for (const Case& c : {Case{640, 960, 1, 0, 0}, Case{1280, 1920, 2, 0, 0}, Case{1080, 1920, 1.6875, 0, 150},
                          Case{800, 960, 1, 80, 0}, Case{320, 960, 0.5, 0, 240}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Matrix view = Renderer::stageToScreen(c.width, c.height);
        EXPECT_DOUBLE_EQ(view.a, c.scale);
        EXPECT_DOUBLE_EQ(view.d, c.scale);
        EXPECT_DOUBLE_EQ(view.tx, c.x);
        EXPECT_DOUBLE_EQ(view.ty, c.y);
    }
}

TEST(Renderer, WiderScreenSeesBeyondTheStage) {
    Renderer renderer;
    const auto stage = std::make_shared<SolidImage>(Rect{0, 0, 640, 960}, 0xFF0000);
    const auto beyond = std::make_shared<SolidImage>(Rect{-200, 0, 200, 960}, 0x0000FF);
    // At a width of 1000 the scale is 1 and the stage starts at column (1000 - 640) / 2 = 180, so
    // it fills columns 180 to 819. The second solid ends at the stage's left edge and fills the
    // 180 columns before it.
    ASSERT_TRUE(renderer.render({at(stage, 0, 0), at(beyond, 0, 0)}, 1000, 960));
    const Bitmap& screen = renderer.screen();
    ASSERT_EQ(screen.width(), 1000);
    EXPECT_EQ(pixel(screen, 179, 500), 0xFF0000FFu) << "the backdrop reaches past the stage's left edge";
    EXPECT_EQ(pixel(screen, 180, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(screen, 819, 959), 0xFFFF0000u);
    EXPECT_EQ(pixel(screen, 820, 500), black) << "nothing is drawn right of the stage";
    testing::keep(screen, "wide-screen");
}

TEST(Renderer, UnturnedPicturesLandOnWholePixels) {
    Renderer renderer;
    const auto solid = std::make_shared<SolidImage>(Rect{0, 0, 4, 4}, 0x00FF00);
    const auto painted = block({0, 0, 4, 4}, 0x00FF00);
    for (const ImagePtr& image : {ImagePtr(solid), ImagePtr(painted)}) {
        // Each coordinate goes to its nearest whole number: 2.4 to 2 and 3.6 to 4. The size stays
        // 4 x 4; a picture that was smoothed into its neighbours would cover more pixels and fail
        // crisp().
        const Bitmap fractional = draw(renderer, {at(image, 2.4, 3.6)});
        EXPECT_TRUE(crisp(fractional));
        EXPECT_EQ(inked(fractional), (Rect{2, 4, 4, 4}));
    }
}

TEST(Renderer, TurnedPictureIsDrawnFromItsPixels) {
    Renderer renderer;
    const auto bar = block({0, 0, 10, 2}, 0xFFFFFF);
    DrawState turned;
    // The matrix sends (x, y) to (8 - y, 2 + x), so the bar of 10 x 2 becomes 2 wide and 10 high,
    // in columns 6 and 7 and rows 2 to 11.
    turned.matrix = Matrix{0, 1, -1, 0, 8, 2}; // a quarter turn clockwise about (8, 2)
    const Bitmap quarter = draw(renderer, {{bar, turned}});
    EXPECT_EQ(inked(quarter), (Rect{6, 2, 2, 10}));
    EXPECT_EQ(pixel(quarter, 7, 6), 0xFFFFFFFFu);

    const double half = std::sqrt(0.5);
    turned.matrix = Matrix{half, half, -half, half, 4, 2}; // an eighth of a turn
    const Bitmap eighth = draw(renderer, {{bar, turned}});
    EXPECT_FALSE(crisp(eighth)) << "a turned edge is smoothed";
    // Mapped back into the bar, the centre of pixel (7, 6) is at about (5.7, 0.7), more than half
    // a pixel inside its edges, so it stays fully white. The centre of (12, 4) maps to a y of
    // about -4.2, well outside.
    EXPECT_EQ(pixel(eighth, 7, 6), 0xFFFFFFFFu) << "on the diagonal";
    EXPECT_EQ(alphaOf(pixel(eighth, 12, 4)), 0) << "off it";
    EXPECT_EQ(bar->paints, 1) << "turning reuses the pixels";
    testing::keep(eighth, "turned");
}

TEST(Renderer, AlphaFadesSolidsAndPictures) {
    Renderer renderer;
    const auto solid = std::make_shared<SolidImage>(Rect{0, 0, 4, 4}, 0xFFFFFF);
    const auto painted = block({0, 0, 4, 4}, 0xFFFFFF);
    for (const ImagePtr& image : {ImagePtr(solid), ImagePtr(painted)}) {
        const Bitmap faded = draw(renderer, {at(image, 0, 0, 0.5)});
        // Pixels are premultiplied, so white at half alpha has about 128 in its colour channels
        // too, not 255.
        EXPECT_NEAR(alphaOf(pixel(faded, 1, 1)), 128, 1);
        EXPECT_NEAR(redOf(pixel(faded, 1, 1)), 128, 1);
        // With an alpha of 0 not even a faint trace may be left, for either kind of image.
        EXPECT_EQ(inked(draw(renderer, {at(image, 0, 0, 0)})), Rect{});
    }
}

TEST(Renderer, ColourTransformsTintAndKeepTheirPixels) {
    Renderer renderer;
    // An opaque white square with a half-transparent white border: a tint must keep the border's alpha.
    const auto picture = std::make_shared<testing::Painted>(Rect{0, 0, 6, 6}, [](cairo_t* canvas) {
        cairo_set_source_rgba(canvas, 1, 1, 1, 0.5);
        cairo_paint(canvas);
        cairo_set_source_rgb(canvas, 1, 1, 1);
        cairo_rectangle(canvas, 1, 1, 4, 4);
        cairo_fill(canvas);
    });
    // A channel becomes its value times the factor plus the offset, held within 0 to 255. Halfway
    // to night blue, red is 255 * 0.5 + 27 * 0.5 = 141. In the last case red would be 355 and is
    // held at 255, and green would be -45 and is held at 0.
    struct Case {
        const char* name;
        ColourTransform colour;
        int red, green, blue;
    };
    const Case cases[] = {
        {"pressed: lightness -0.3", {{0.7f, 0.7f, 0.7f}, {0, 0, 0}}, 179, 179, 179},
        {"halfway to night blue", {{0.5f, 0.5f, 0.5f}, {0x1B * 0.5f, 0x2A * 0.5f, 0x44 * 0.5f}}, 141, 148, 161},
        {"offset past the top stays in range", {{1, 1, 1}, {100, -300, 0}}, 255, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawOp op = at(picture, 0, 0);
        op.state.colour = c.colour;
        const int drawnBefore = static_cast<int>(renderer.rastersDrawn());
        const Bitmap tinted = draw(renderer, {op});
        const std::uint32_t inside = pixel(tinted, 2, 2);
        EXPECT_NEAR(redOf(inside), c.red, 1);
        EXPECT_NEAR(greenOf(inside), c.green, 1);
        EXPECT_NEAR(blueOf(inside), c.blue, 1);
        const std::uint32_t edge = pixel(tinted, 0, 0);
        EXPECT_NEAR(alphaOf(edge), 128, 1);
        // A premultiplied channel can't exceed its alpha. The offset therefore has to be scaled by
        // the border's alpha: added in full to a half-transparent pixel, it would push the colour
        // past that limit.
        EXPECT_LE(redOf(edge), alphaOf(edge));
        EXPECT_NEAR(redOf(edge), c.red / 2.0, 2);

        // The same tint again is served from memory.
        const int drawnAfter = static_cast<int>(renderer.rastersDrawn());
        EXPECT_EQ(pixel(draw(renderer, {op}), 2, 2), inside);
        EXPECT_EQ(static_cast<int>(renderer.rastersDrawn()), drawnAfter);
        // The first tint needs two rasters, the plain one and the tinted one; a later tint can
        // start from the plain one that is kept.
        EXPECT_LE(drawnAfter - drawnBefore, 2);
    }
    EXPECT_EQ(picture->paints, 1) << "every tint is made from the one plain raster";

    // A solid colour has no painter to count, so what matters here is that it takes the same tint
    // as a picture: 255 * 0.7, about 179.
    const auto solid = std::make_shared<SolidImage>(Rect{0, 0, 2, 2}, 0xFFFFFF);
    DrawOp pressed = at(solid, 0, 0);
    pressed.state.colour = cases[0].colour;
    EXPECT_NEAR(redOf(pixel(draw(renderer, {pressed}), 1, 1)), 179, 1);
}

TEST(Renderer, ClipLimitsDrawing) {
    Renderer renderer;
    const auto solid = std::make_shared<SolidImage>(Rect{0, 0, 16, 16}, 0xFFFFFF);
    const auto painted = block({0, 0, 16, 16}, 0xFFFFFF);
    for (const ImagePtr& image : {ImagePtr(solid), ImagePtr(painted)}) {
        DrawOp op = at(image, 0, 0);
        // The clip's edges are rounded, not its size: 3.2 to 8.2 becomes columns 3 to 7, and 4 to
        // 10.6 becomes rows 4 to 10. That makes the height 7, although the clip is 6.6 high, and
        // leaves no half-covered edge.
        op.state.clip = Rect{3.2, 4, 5, 6.6};
        const Bitmap cut = draw(renderer, {op});
        EXPECT_EQ(inked(cut), (Rect{3, 4, 5, 7}));
        EXPECT_TRUE(crisp(cut));
        // A clip that misses both the picture and the bitmap must leave nothing, not fall back to
        // drawing without a clip.
        op.state.clip = Rect{20, 20, 4, 4};
        EXPECT_EQ(inked(draw(renderer, {op})), Rect{});
    }
}

TEST(Renderer, EqualDrawingsSharePixelsAndEachScaleIsDrawnOnce) {
    Renderer renderer;
    const auto gear = block({0, 0, 4, 4}, 0xFFFFFF);
    // The third use differs in its alpha, which is applied when the pixels are put on the bitmap
    // and so needs no raster of its own.
    DrawList list{at(gear, 0, 0), at(gear, 8, 0), at(gear, 0, 8, 0.5)};
    (void)draw(renderer, list);
    (void)draw(renderer, list);
    EXPECT_EQ(gear->paints, 1);

    // A drawing that the art shows at twice its size is kept at that size, and stays sharp.
    list[1].state.restScale = 2;
    // The matrix and the rest scale grow together. The 4 x 4 drawing covers 8 x 8 pixels from a
    // raster of that size, which is the second paint; stretching the first raster would blur its
    // edges.
    list[1].state.matrix = Matrix{2, 0, 0, 2, 8, 0};
    const Bitmap large = draw(renderer, {list[1]});
    EXPECT_EQ(gear->paints, 2);
    EXPECT_TRUE(crisp(large));
    EXPECT_EQ(inked(large), (Rect{8, 0, 8, 8}));
}

TEST(Renderer, HiDpiScreensGetPixelsDrawnAtTheirScale) {
    // A checker of stage units: drawn once at the screen's scale, each square is exactly 2 x 2 screen pixels.
    const auto checker = std::make_shared<testing::Painted>(Rect{0, 0, 4, 4}, [](cairo_t* canvas) {
        // Odd rows start one square further right, which makes the checker. White squares are
        // those where x + y is even, the same rule that the last loop applies after halving screen
        // coordinates.
        cairo_set_source_rgb(canvas, 1, 1, 1);
        for (int y = 0; y < 4; ++y)
            for (int x = (y % 2); x < 4; x += 2) cairo_rectangle(canvas, x, y, 1, 1);
        cairo_fill(canvas);
    });
    Renderer renderer;
    // At the odd scale of a window of any size, an upright picture is still its pixels, moved by whole pixels.
    const double odd = 777.0 / 640;
    // The scale is about 1.214. An offset of 10 lands at 12.14 and rounds to 12, while 10.3 lands
    // at 12.50 and rounds to 13, so the second bitmap must be the first one moved right by exactly
    // one pixel.
    const Bitmap near = renderer.picture({at(checker, 10, 10)}, {0, 0, 20, 20}, odd);
    const Bitmap moved = renderer.picture({at(checker, 10.3, 10)}, {0, 0, 20, 20}, odd);
    EXPECT_EQ(checker->paints, 1);
    for (int y = 0; y < near.height(); ++y)
        for (int x = 0; x + 1 < near.width(); ++x)
            ASSERT_EQ(pixel(moved, x + 1, y), pixel(near, x, y)) << x << ", " << y;
    // Here the scale is 2 and the screen has no border, so the checker's corner at (10, 10) is at
    // pixel (20, 20).
    renderer.render({at(checker, 10, 10)}, 1280, 1920);
    const Bitmap& screen = renderer.screen();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool white = ((x / 2) + (y / 2)) % 2 == 0;
            EXPECT_EQ(pixel(screen, 20 + x, 20 + y), white ? 0xFFFFFFFFu : black) << x << ", " << y;
        }
}

class Damage : public ::testing::Test {
protected:
    /// Marks a screen pixel that a repaint of its area would overwrite.
    void mark(int x, int y) { const_cast<Bitmap&>(renderer.screen()).row(y)[x] = marker; }
    // A mark that is still there proves that its pixel was not painted again. Marks must be set
    // after a render, since they stand for pixels that an earlier frame left behind.
    [[nodiscard]] bool marked(int x, int y) const { return pixel(renderer.screen(), x, y) == marker; }

    // Must differ from every colour the tests draw, or a repainted pixel could pass for a marked
    // one.
    static constexpr std::uint32_t marker = 0xFF123456;
    // The test framework builds a new fixture for each test, so every test starts with a renderer
    // that has shown nothing and whose first frame is painted in full.
    Renderer renderer;
    std::shared_ptr<SolidImage> backdrop = std::make_shared<SolidImage>(Rect{0, 0, 640, 960}, 0x202020);
    std::shared_ptr<testing::Painted> red = block({0, 0, 20, 20}, 0xFF0000);
    std::shared_ptr<testing::Painted> blue = block({0, 0, 20, 20}, 0x0000FF);
};

TEST_F(Damage, AnUnchangedFrameChangesNoPixel) {
    const DrawList frame{at(backdrop, 0, 0), at(red, 100, 100), at(blue, 300.5, 300)};
    ASSERT_TRUE(renderer.render(frame, 640, 960));
    mark(5, 5);
    // Taken before the repeated frame, to show that it draws no new raster either.
    const std::size_t drawn = renderer.rastersDrawn();
    EXPECT_FALSE(renderer.render(frame, 640, 960));
    EXPECT_TRUE(marked(5, 5));
    // In the frame below, 100.2 rounds to 100 as before, and 300.5 and 300.6 both have to land on
    // 301, so a half is rounded up.
    EXPECT_EQ(renderer.rastersDrawn(), drawn);
    // A move too small to reach another pixel is no change either.
    EXPECT_FALSE(renderer.render({at(backdrop, 0, 0), at(red, 100.2, 100), at(blue, 300.6, 300)}, 640, 960));
}

TEST_F(Damage, OnlyTheChangedAreaIsRepaintedWithWhatLiesUnderAndOver) {
    ASSERT_TRUE(
        renderer.render({at(backdrop, 0, 0), at(red, 100, 100), at(blue, 110, 110), at(red, 400, 400)}, 640, 960));
    mark(5, 5);     // far from everything
    mark(405, 405); // on the red square that does not move
    mark(135, 101); // where the moved square lands
    // The lower square moves right: the upper one, which stays, must be put back over it.
    ASSERT_TRUE(
        renderer.render({at(backdrop, 0, 0), at(red, 120, 100), at(blue, 110, 110), at(red, 400, 400)}, 640, 960));
    // The moved square leaves columns 100 to 119 and takes 120 to 139, both in rows 100 to 119.
    // The two marks that must survive lie outside these areas; the third, at (135, 101), must be
    // gone.
    EXPECT_TRUE(marked(5, 5));
    EXPECT_TRUE(marked(405, 405));
    const Bitmap& screen = renderer.screen();
    EXPECT_EQ(pixel(screen, 135, 101), 0xFFFF0000u);
    EXPECT_EQ(pixel(screen, 105, 105), 0xFF202020u) << "the backdrop where the square was";
    // Pixel (125, 115) lies in both the new place of the red square and the blue one, so
    // repainting the red one alone would put the wrong colour on top.
    EXPECT_EQ(pixel(screen, 125, 115), 0xFF0000FFu) << "the upper square stays over the lower one";
    EXPECT_EQ(pixel(screen, 115, 125), 0xFF0000FFu);
}

TEST_F(Damage, RemovingOnePictureRepaintsOnlyItsArea) {
    const DrawList full{at(backdrop, 0, 0), at(red, 10, 10), at(blue, 50, 50), at(red, 90, 90), at(blue, 130, 130)};
    ASSERT_TRUE(renderer.render(full, 640, 960));
    mark(95, 95);
    mark(135, 135);
    // Without the third entry, the two after it move up one place in the list. Comparing the lists
    // entry by entry at equal indices would call both of them changed and wipe their marks.
    ASSERT_TRUE(renderer.render({full[0], full[1], full[3], full[4]}, 640, 960));
    EXPECT_EQ(pixel(renderer.screen(), 55, 55), 0xFF202020u);
    EXPECT_TRUE(marked(95, 95)) << "the pictures after the removed one did not change";
    EXPECT_TRUE(marked(135, 135));
}

TEST_F(Damage, OverlappingChangesRepaintTheBoxAroundThemNotTheScreen) {
    // Large panels in the top third that each move a little: their old and new boxes overlap and add up to more
    // than half the screen, though together they cover only the top third of it.
    const auto panel = std::make_shared<SolidImage>(Rect{0, 0, 300, 300}, 0x808080);
    // Six boxes of 300 x 300 add up to 540,000 of the screen's 614,400 pixels, yet the box around
    // them is only 624 x 304, in columns 10 to 633 and rows 10 to 313. A rule that went by the sum
    // would repaint the whole screen.
    const auto busy = [&](double shift) {
        return DrawList{at(backdrop, 0, 0), at(panel, 10 + shift, 10), at(panel, 170 - shift, 12),
                        at(panel, 330 + shift, 14)};
    };
    ASSERT_TRUE(renderer.render(busy(0), 640, 960));
    mark(30, 700); // well below them
    mark(200, 20); // under them
    ASSERT_TRUE(renderer.render(busy(4), 640, 960));
    EXPECT_TRUE(marked(30, 700));
    EXPECT_FALSE(marked(200, 20));
}

TEST_F(Damage, ACrowdOfMovingPartsAndALoneChangeFarFromThemLeaveTheRowsBetween) {
    // Forty parts that overlap as they move, like a room of turning gears, and one small light far below them.
    const auto frame = [&](int step) {
        // Ten parts to a row, 15 units apart and 20 wide, so neighbours overlap. The division i /
        // 10 is meant to drop its remainder: it is the row number, from 0 to 3.
        DrawList list{at(backdrop, 0, 0)};
        for (int i = 0; i < 40; ++i) list.push_back(at(red, 10.0 + (i % 10) * 15 + step, 10.0 + (i / 10) * 15));
        list.push_back(at(blue, 300, 800, step % 2 ? 0.5 : 1));
        return list;
    };
    ASSERT_TRUE(renderer.render(frame(0), 640, 960));
    // The parts end at row 74 and the light starts at row 800. One box around both would include
    // this pixel, so the repaint has to keep the two areas apart.
    mark(100, 400); // between them
    ASSERT_TRUE(renderer.render(frame(1), 640, 960));
    EXPECT_TRUE(marked(100, 400));
    const Bitmap& screen = renderer.screen();
    // The first part moves from column 10 to 11 and uncovers exactly one column, which is read
    // here.
    EXPECT_EQ(pixel(screen, 10, 15), 0xFF202020u) << "the backdrop where the first part was";
    EXPECT_EQ(pixel(screen, 160, 15), 0xFFFF0000u) << "where the last of a row moved to";
    EXPECT_NEAR(blueOf(pixel(screen, 310, 810)), (255 + 0x20) / 2, 1) << "the light dimmed";
}

TEST_F(Damage, FadingRepaintsAndAnotherScreenSizeRepaintsAll) {
    ASSERT_TRUE(renderer.render({at(backdrop, 0, 0), at(red, 10, 10)}, 640, 960));
    ASSERT_TRUE(renderer.render({at(backdrop, 0, 0), at(red, 10, 10, 0.5)}, 640, 960));
    // Half of the red's 255 and half of the backdrop's 0x20 give 143.5. Fading the red over its
    // own old pixels, without putting the backdrop back first, would leave it brighter.
    EXPECT_NEAR(redOf(pixel(renderer.screen(), 15, 15)), (255 + 0x20) / 2.0, 1);
    mark(5, 500);
    ASSERT_TRUE(renderer.render({at(backdrop, 0, 0), at(red, 10, 10, 0.5)}, 720, 960));
    // On a screen 720 wide the stage starts at column 40, so column 45 now shows the backdrop and
    // column 5, marked before, lies outside the stage and must be black.
    EXPECT_EQ(pixel(renderer.screen(), 45, 500), 0xFF202020u);
    EXPECT_EQ(pixel(renderer.screen(), 5, 500), black);
}

TEST(Picture, ShowsAnAreaAtAScale) {
    Renderer renderer;
    const auto square = block({0, 0, 10, 10}, 0xFF0000);
    const Bitmap picture = renderer.picture({at(square, 20, 30)}, {15, 25, 10, 10}, 2);
    ASSERT_EQ(picture.width(), 20);
    ASSERT_EQ(picture.height(), 20);
    // The square starts 5 units inside the area and reaches past its far edge. At scale 2 that is
    // pixel 10 up to the edge at 20, so 10 of its 20 pixels are seen each way.
    EXPECT_EQ(inked(picture), (Rect{10, 10, 10, 10}));
    EXPECT_EQ(pixel(picture, 0, 0), 0u) << "transparent where nothing is drawn";
    EXPECT_EQ(pixel(picture, 19, 19), 0xFFFF0000u);
}

TEST(Picture, SnapshotShowsItsFrozenContentCutToItsSize) {
    Renderer renderer;
    const auto square = block({0, 0, 10, 10}, 0x00FF00);
    // The square runs from 4 to 14, but the snapshot is 8 x 8, so only 4 to 8 remains. Placed at
    // (1, 1), that is 5 to 9: a box of 4 x 4 at (5, 5).
    const auto snapshot = std::make_shared<Snapshot>(DrawList{at(square, 4, 4)}, 8, 8);
    DrawList list;
    DrawState placed;
    placed.matrix = Matrix::translation(1, 1);
    snapshot->draw(list, placed);
    EXPECT_EQ(inked(draw(renderer, list)), (Rect{5, 5, 4, 4}));
    // Handed over as one image, it is drawn as one.
    EXPECT_EQ(inked(draw(renderer, {{snapshot, placed}})), (Rect{5, 5, 4, 4}));
}

} // namespace
} // namespace vellmoor

namespace vellmoor {
namespace {

TEST(Renderer, OnlyAWhollyOpaquePictureHidesWhatLiesUnder) {
    const auto under = std::make_shared<SolidImage>(Rect{0, 0, 640, 960}, 0xFF0000);
    const auto cover = block({0, 0, 640, 960}, 0x00FF00);
    // The same cover with one transparent pixel at (300, 300).
    const auto holed = std::make_shared<testing::Painted>(Rect{0, 0, 640, 960}, [](cairo_t* canvas) {
        // Four rectangles around one pixel: the rows above it, the parts of its row to the left
        // and right, and the rows below. Their edges lie on whole pixels, so none of them bleeds
        // into the hole.
        cairo_set_source_rgb(canvas, 0, 1, 0);
        cairo_rectangle(canvas, 0, 0, 640, 300);
        cairo_rectangle(canvas, 0, 300, 300, 1);
        cairo_rectangle(canvas, 301, 300, 339, 1);
        cairo_rectangle(canvas, 0, 301, 640, 659);
        cairo_fill(canvas);
    });
    const auto glass = std::make_shared<SolidImage>(Rect{0, 0, 20, 20}, 0x0000FF);
    for (const ImagePtr& over : {ImagePtr(cover), ImagePtr(holed)}) {
        Renderer renderer;
        ASSERT_TRUE(renderer.render({at(under, 0, 0), at(over, 0, 0), at(glass, 305, 295, 0.5)}, 640, 960));
        // Written straight into the screen at the hole. The glass moves over this pixel next, so
        // it is repainted, and if the cover were taken for opaque there, the red below would be
        // skipped and this white would tint the result.
        const_cast<Bitmap&>(renderer.screen()).row(300)[300] = 0xFFFFFFFF; // stale pixels must not show through
        ASSERT_TRUE(renderer.render({at(under, 0, 0), at(over, 0, 0), at(glass, 295, 295, 0.5)}, 640, 960));
        const Bitmap& screen = renderer.screen();
        // The glass moves from columns 305 to 324 to columns 295 to 314, so column 318 is
        // uncovered and must be plain green again, without a trace of blue.
        EXPECT_EQ(pixel(screen, 318, 298), 0xFF00FF00u) << "where the glass was";
        // Half the glass over the cover, or over the red that shows through the cover's hole.
        const std::uint32_t seen = pixel(screen, 300, 300);
        EXPECT_NEAR(redOf(seen), over == cover ? 0 : 128, 1);
        EXPECT_NEAR(greenOf(seen), over == cover ? 128 : 0, 1);
        EXPECT_NEAR(blueOf(seen), 128, 1);
    }
}

/// A picture of rectangles, each of one colour and opacity, on transparency.
struct Patch {
    // In the picture's own units. Patches are painted in list order, each blended over those
    // before it.
    Rect area;
    double red, green, blue, alpha;
};
std::shared_ptr<testing::Painted> patches(Rect bounds, std::vector<Patch> list) {
    // The painter runs long after this function has returned, so it takes the list over and owns
    // it.
    return std::make_shared<testing::Painted>(bounds, [list = std::move(list)](cairo_t* canvas) {
        for (const Patch& patch : list) {
            cairo_set_source_rgba(canvas, patch.red, patch.green, patch.blue, patch.alpha);
            cairo_rectangle(canvas, patch.area.x, patch.area.y, patch.area.width, patch.area.height);
            cairo_fill(canvas);
        }
    });
}

TEST(Renderer, FramesOfOpaqueWallsSparseLayersAndMovingPartsMatchPlainCompositing) {
    // Like a busy room: walls that fill the width with holes and rims, layers that are transparent but for a few
    // specks, parts behind the walls and over them that move in every frame. Each frame must equal every picture
    // painted over the last in order, which Cairo does here on its own, with nothing skipped and nothing kept.
    const auto backdrop = std::make_shared<SolidImage>(Rect{0, 0, 640, 960}, 0x203040);
    const auto wall = patches(
        {0, 0, 640, 420},
        {{{0, 2, 640, 418}, 0.5, 0.3, 0.2, 1}, {{500, 200, 40, 40}, 0, 0, 0, 0}, {{0, 0, 640, 2}, 0.9, 0.9, 0.9, 0.5}});
    const auto panel = patches({0, 0, 640, 200}, {{{1, 0, 639, 200}, 0.2, 0.6, 0.3, 1}});
    const auto specks =
        patches({0, 0, 640, 960},
                {{{630, 950, 10, 10}, 1, 1, 0, 1}, {{0, 0, 3, 3}, 0, 1, 1, 1}, {{100, 410, 400, 6}, 1, 1, 1, 0.4}});
    const auto behind = patches({0, 0, 60, 60}, {{{0, 0, 60, 60}, 1, 0, 0, 1}});
    const auto glass = patches({0, 0, 120, 50}, {{{0, 0, 120, 50}, 0, 0, 1, 0.5}, {{10, 10, 20, 20}, 1, 1, 1, 1}});
    // Positions are whole numbers and nothing is faded, turned or clipped. This keeps the
    // comparison exact and lets expected() use no more of a state than its offset. An entry with
    // other settings would need support there first.
    const auto frame = [&](int step) {
        return DrawList{at(backdrop, 0, 0),
                        at(behind, 470 + 7 * step, 190 + 3 * step),
                        at(wall, 0, 0),
                        at(panel, 0, 600),
                        at(behind, 3 * step, 640 + 20 * step),
                        at(specks, 0, 0),
                        at(glass, 40 + 90 * step, 380 + 60 * step),
                        at(glass, 500 - 50 * step, 100)};
    };
    const auto expected = [&](const DrawList& list) {
        Bitmap bitmap(640, 960);
        Canvas canvas = canvasOn(bitmap);
        cairo_set_source_rgb(canvas.get(), 0, 0, 0);
        cairo_paint(canvas.get());
        for (const DrawOp& op : list) {
            cairo_save(canvas.get());
            cairo_translate(canvas.get(), op.state.matrix.tx, op.state.matrix.ty);
            if (const auto* solid = dynamic_cast<const SolidImage*>(op.image.get())) {
                cairo_set_source_rgb(canvas.get(), ((solid->colour >> 16) & 0xFF) / 255.0,
                                     ((solid->colour >> 8) & 0xFF) / 255.0, (solid->colour & 0xFF) / 255.0);
                // Fills the whole bitmap without regard to the solid's area. That is right for the
                // backdrop, the one solid in these frames, which covers the entire screen.
                cairo_paint(canvas.get());
            } else {
                const Rect bounds = op.image->bounds();
                // The picture is painted into a bitmap of its own first and then laid over the
                // frame as a whole, so its patches blend with each other before they meet what
                // lies below. Its bounds start at (0, 0), so the painter needs no shift.
                Bitmap own(static_cast<int>(bounds.width), static_cast<int>(bounds.height));
                static_cast<const testing::Painted&>(*op.image).paint(canvasOn(own).get());
                // Flushes what Cairo may still hold back, so that the pixels are complete before
                // the surface is used as a source.
                cairo_surface_flush(own.surface());
                cairo_set_source_surface(canvas.get(), own.surface(), 0, 0);
                cairo_paint(canvas.get());
            }
            cairo_restore(canvas.get());
        }
        cairo_surface_flush(bitmap.surface());
        return bitmap;
    };
    // One thread and four must give the same pixels. The renderer lives through all five frames,
    // so from the second one on the test also covers what is kept from the frame before.
    for (const std::size_t threads : {std::size_t{1}, std::size_t{4}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        Renderer renderer;
        renderer.setPaintingThreads(threads);
        for (int step = 0; step < 5; ++step) {
            SCOPED_TRACE("frame " + std::to_string(step));
            const DrawList list = frame(step);
            ASSERT_TRUE(renderer.render(list, 640, 960));
            const Bitmap want = expected(list);
            // Counts every wrong pixel but reports the first three only, since a misplaced picture
            // could otherwise print many thousands of lines.
            int wrong = 0;
            for (int y = 0; y < 960; ++y)
                for (int x = 0; x < 640; ++x)
                    if (pixel(renderer.screen(), x, y) != pixel(want, x, y) && ++wrong <= 3)
                        ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << pixel(renderer.screen(), x, y)
                                      << " for " << pixel(want, x, y);
            EXPECT_EQ(wrong, 0);
            if (step == 4) testing::keep(renderer.screen(), "walls-and-layers");
        }
    }
}

TEST(Renderer, ALargerScreenKeepsAsManyPicturesOffScreen) {
    // Two large pictures shown in turn fit the cache together at the stage's own size. On a screen twice as large
    // each takes four times the bytes, and they must still both be kept rather than drawn again at every turn.
    const auto first = block({0, 0, 2500, 2500}, 0x336699);
    const auto second = block({0, 0, 2500, 2500}, 0x996633);
    for (const auto& [width, height] : {std::pair{640, 960}, std::pair{1280, 1920}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Renderer renderer;
        for (int turn = 0; turn < 3; ++turn) {
            ASSERT_TRUE(renderer.render({at(first, -100, -100)}, width, height));
            ASSERT_TRUE(renderer.render({at(second, -100, -100)}, width, height));
        }
        // Six renders, but two rasters: each picture is drawn in the first turn and found again in
        // the other two. The pixel checked next proves that the second picture is really the one
        // on the screen.
        EXPECT_EQ(renderer.rastersDrawn(), 2u);
        EXPECT_EQ(pixel(renderer.screen(), width / 2, height / 2), 0xFF996633u);
    }
}

TEST(Renderer, FilteredPicturesShowTheSoftEdgesOfTheirInk) {
    // Ink in the middle and at one edge of a large empty picture. Turned or scaled, it is filtered, and its edges
    // soften into the pixels around it: they must come out as they do when the whole picture is inked (here, by
    // four corner specks so faint that they round away to nothing or nearly).
    const std::vector<Patch> ink{{{40, 30, 7, 5}, 1, 0.5, 0, 1}, {{0, 60, 3, 9}, 0, 0.5, 1, 0.8}};
    std::vector<Patch> inkAndCorners = ink;
    // The specks sit in the four corner pixels, so the box around all ink becomes the full 100 x
    // 80. The renderer then can't leave out empty margins for this picture, which makes it the
    // reference for the sparse one.
    for (const Point corner : {Point{0, 0}, Point{99, 0}, Point{0, 79}, Point{99, 79}})
        inkAndCorners.push_back({{corner.x, corner.y, 1, 1}, 0, 0, 0, 1.0 / 255});
    const auto sparse = patches({0, 0, 100, 80}, ink);
    const auto full = patches({0, 0, 100, 80}, inkAndCorners);
    const double turn = 0.3;
    // A turn, an enlargement and a reduction, each with an offset that is not whole, so that the
    // pixels can't simply be copied.
    const Matrix maps[] = {{std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), 60.2, 10.7},
                           {2.37, 0, 0, 2.37, 3.4, 1.6},
                           {0.61, 0, 0, 0.61, 10.5, 20.25}};
    Renderer renderer;
    for (const Matrix& map : maps) {
        DrawState state;
        state.matrix = map;
        const Bitmap shown = renderer.picture({{sparse, state}}, {0, 0, 240, 200});
        const Bitmap whole = renderer.picture({{full, state}}, {0, 0, 240, 200});
        int largest = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 240; ++x)
                for (const int shift : {0, 8, 16, 24})
                    largest = std::max(largest, std::abs(int((pixel(shown, x, y) >> shift) & 0xFF) -
                                                         int((pixel(whole, x, y) >> shift) & 0xFF)));
        EXPECT_LE(largest, 1) << "scale " << map.a;
        // Two empty bitmaps would agree perfectly, so the picture must also have left some ink.
        EXPECT_GT(inked(shown).width, 0);
    }
}

} // namespace
} // namespace vellmoor

namespace vellmoor {
namespace {

/// A block that may be painted off the frame thread, and says on which thread it was.
class ThreadedBlock final : public PaintedImage {
public:
    explicit ThreadedBlock(Colour colour) : colour(colour) {}
    [[nodiscard]] Rect bounds() const override { return {0, 0, 10, 10}; }
    // The renderer may paint an image on another thread when this is true.
    [[nodiscard]] bool paintsOnAnyThread() const override { return true; }
    void paint(cairo_t* canvas) const override {
        // Recorded on the thread that does the painting. The fields are plain ones without a lock,
        // so the test reads them only after picture() has returned.
        painter = std::this_thread::get_id();
        ++paints;
        cairo_set_source_rgb(canvas, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             (colour & 0xFF) / 255.0);
        cairo_paint(canvas);
    }

    mutable std::thread::id painter;
    mutable int paints = 0;

private:
    Colour colour;
};

TEST(Renderer, PaintsWhatAllowsItOnWorkerThreadsOnce) {
    std::vector<std::shared_ptr<ThreadedBlock>> blocks;
    DrawList list;
    for (int i = 0; i < 12; ++i) {
        // Gives every block its own red, from 10 for the first to 20 * 11 + 10 = 230 for the last,
        // which still fits into one byte. A block shown in another's place is then noticed.
        blocks.push_back(std::make_shared<ThreadedBlock>(0x010000u * static_cast<Colour>(20 * i + 10)));
        list.push_back(at(blocks.back(), 10.0 * i, 0));
        list.push_back(at(blocks.back(), 10.0 * i, 20));
    }
    Renderer renderer;
    const Bitmap picture = renderer.picture(list, {0, 0, 120, 30});
    (void)renderer.picture(list, {0, 0, 120, 30});
    // Each block is in the list twice and the list is drawn twice, so four uses must lead to one
    // paint. The pixel is read from the lower copy, in rows 20 to 29, which shows that both copies
    // got the pixels.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(blocks[i]->paints, 1);
        EXPECT_NE(blocks[i]->painter, std::this_thread::get_id());
        EXPECT_EQ(pixel(picture, 10 * i + 5, 25), 0xFF000000u | (0x010000u * static_cast<Colour>(20 * i + 10)));
    }
    EXPECT_EQ(renderer.rastersDrawn(), 12u);
}

} // namespace
} // namespace vellmoor

namespace vellmoor {
namespace {

TEST(Renderer, WildStatesDrawNothingOrSomethingSane) {
    const auto picture = block({0, 0, 4, 4}, 0xFFFFFF);
    // Its bounds, not its matrix, put it out of reach, so looking at the matrix alone would not
    // catch this case.
    const auto far = block({1e12, 1e12, 4, 4}, 0xFFFFFF);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ImagePtr image;
        Matrix matrix;
        double restScale;
        bool drawn;
    };
    // In the two cases that fall back, the matrix is a plain move by (2, 2), so the picture has to
    // appear at its normal size in the box that the check below expects.
    const Case cases[] = {
        {"a map that is not a number", picture, {nan, 0, 0, 1, 0, 0}, 1, false},
        {"an endless offset", picture, {1, 0, 0, 1, infinity, 0}, 1, false},
        {"a flattened map", picture, {0, 0, 0, 0, 5, 5}, 1, false},
        {"an endless rest scale falls back to 1", picture, {1, 0, 0, 1, 2, 2}, infinity, true},
        {"a rest scale of 0 falls back to 1", picture, {1, 0, 0, 1, 2, 2}, 0, true},
        {"a drawing far beyond any raster", far, {1, 0, 0, 1, 0, 0}, 1, false},
    };
    Renderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawOp op{c.image, {}};
        op.state.matrix = c.matrix;
        op.state.restScale = c.restScale;
        const Bitmap drawn = draw(renderer, {op});
        EXPECT_EQ(inked(drawn) == (Rect{2, 2, 4, 4}), c.drawn);
        // When nothing should be drawn, not being in the expected box is too weak a test: the
        // picture could have landed elsewhere. The bitmap must be empty.
        if (!c.drawn) {
            EXPECT_EQ(inked(drawn), Rect{});
        }
    }
}

} // namespace
} // namespace vellmoor

namespace vellmoor {
namespace {

TEST(Renderer, ALargeAreaPaintedInBandsMatchesOnePaintedWhole) {
    const auto backdrop = std::make_shared<testing::Painted>(Rect{0, 0, 640, 960}, [](cairo_t* canvas) {
        // A smooth vertical gradient, so that a band shifted by a few rows shows up as a
        // difference. The canvas keeps its own reference to the pattern, which is why it can be
        // released right after painting.
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 960);
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.1, 0.1, 0.3);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.8, 0.5, 0.2);
        cairo_set_source(canvas, sky);
        cairo_paint(canvas);
        cairo_pattern_destroy(sky);
    });
    // The bounds are centred on the origin, so the matrices below turn the gear about its own
    // middle. The dark bar across the disc makes the angle visible.
    const auto gear = std::make_shared<testing::Painted>(Rect{-30, -30, 60, 60}, [](cairo_t* canvas) {
        cairo_set_source_rgba(canvas, 0.9, 0.7, 0.2, 0.9);
        cairo_arc(canvas, 0, 0, 28, 0, 6.2832);
        cairo_fill(canvas);
        cairo_set_source_rgb(canvas, 0.25, 0.13, 0.06);
        cairo_rectangle(canvas, -4, -28, 8, 56);
        cairo_fill(canvas);
    });
    DrawList list{at(backdrop, 0, 0)};
    for (int i = 0; i < 30; ++i) {
        DrawState state;
        const double turn = i * 0.37;
        // Six gears to a row, 50 units apart and 60 wide, so they overlap and their order matters.
        // Every gear has its own angle, and the alphas run from 0.3 to 0.9.
        state.matrix = Matrix{std::cos(turn), std::sin(turn),      -std::sin(turn),
                              std::cos(turn), 40.0 + (i % 6) * 50, 80.0 + static_cast<double>(i / 6) * 45.3};
        state.alpha = 0.3 + (i % 7) * 0.1;
        list.push_back({gear, state});
    }
    list.push_back(at(std::make_shared<SolidImage>(Rect{0, 0, 200, 30}, 0x336699), 70.4, 180.2, 0.6));

    Renderer banded, single;
    // Two renderers get the same lists and differ only in their thread count, so a difference
    // between their screens comes from how the painting was divided.
    banded.setPaintingThreads(4);
    single.setPaintingThreads(1);
    ASSERT_TRUE(banded.render(list, 1080, 1920));
    ASSERT_TRUE(single.render(list, 1080, 1920));
    // Bilinear weights may round a channel one step apart where a band cuts through a turned picture; a seam, a
    // band painted twice or not at all, or a picture out of place would be far more.
    const auto largestDifference = [&] {
        int largest = 0;
        for (int y = 0; y < 1920; ++y)
            for (int x = 0; x < 1080; ++x) {
                const std::uint32_t p = pixel(banded.screen(), x, y), q = pixel(single.screen(), x, y);
                for (const int shift : {0, 8, 16, 24})
                    largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            }
        return largest;
    };
    EXPECT_LE(largestDifference(), 1);
    // A small change after it is repainted alike by both.
    list[3].state.alpha = 1;
    ASSERT_TRUE(banded.render(list, 1080, 1920));
    ASSERT_TRUE(single.render(list, 1080, 1920));
    EXPECT_LE(largestDifference(), 1);
    testing::keep(banded.screen(), "bands");
}

} // namespace
} // namespace vellmoor
