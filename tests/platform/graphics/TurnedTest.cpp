/*
 * Checks blendTransformed, which draws a bitmap through a matrix onto another, against Cairo doing
 * the same job. Both start from equal backdrops and get the same picture, matrix, opacity and
 * reach, and largestDifference() reduces the two results to one number. Further tests need no
 * Cairo result: a quarter turn must carry a pixel over unchanged, and a faded-out or flattened
 * picture must leave the backdrop as it was. Bitmaps filled by hand are marked dirty before Cairo
 * reads them.
 */
#include "platform/graphics/Turned.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace vellmoor {
namespace {

/// A picture with soft and hard edges, holes and every opacity: premultiplied, as the renderer keeps them.
Bitmap testPicture() {
    // Width and height differ, so mixing them up in a turn would show.
    Bitmap picture(37, 23);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Every fifth pixel along a row is a hole; the others rise from 40 and are capped at
            // 255.
            const std::uint32_t alpha = (x * 7 + y * 11) % 5 == 0 ? 0 : std::min(255, 40 + x * 6 + y * 3);
            // Scaling by alpha keeps each channel at or below it, as premultiplied pixels require:
            // 100 at alpha 51 becomes 20.
            const auto channel = [&](int value) { return static_cast<std::uint32_t>(value % 256) * alpha / 255; };
            picture.row(y)[x] = alpha << 24 | channel(x * 9) << 16 | channel(y * 13) << 8 | channel(x * y);
        }
    cairo_surface_mark_dirty(picture.surface()); // else Cairo takes it for the blank bitmap it was made as
    return picture;
}

/// A backdrop of its own colours, so that what shows through is checked too.
Bitmap backdrop() {
    Bitmap screen(80, 80);
    // Red follows x and green follows y, so a shift in either direction shows. The largest value,
    // 79 * 3 = 237, still fits its byte.
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) screen.row(y)[x] = 0xFF000000u | (x * 3) << 16 | (y * 3) << 8 | 0x40;
    cairo_surface_mark_dirty(screen.surface());
    return screen;
}

/// What Cairo's bilinear filter makes of the same.
Bitmap throughCairo(Bitmap& picture, const Matrix& place, double alpha, const Rect& reach) {
    Bitmap screen = backdrop();
    Canvas canvas = canvasOn(screen);
    cairo_t* cr = canvas.get();
    // Clipped before the transform is set, so that reach stays in screen pixels and doesn't turn
    // with the picture.
    cairo_rectangle(cr, reach.x, reach.y, reach.width, reach.height);
    cairo_clip(cr);
    const cairo_matrix_t matrix{place.a, place.b, place.c, place.d, place.tx, place.ty};
    cairo_transform(cr, &matrix);
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Outside the picture Cairo then samples transparency, so its borders blend into the backdrop
    // instead of repeating edge pixels.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    cairo_paint_with_alpha(cr, alpha);
    // Cairo may hold back drawing; the flush brings it into the memory that row() reads.
    cairo_surface_flush(screen.surface());
    return screen;
}

// Compares byte by byte, alpha included, and returns the worst. q must be at least as large as p,
// whose size sets the loops.
int largestDifference(const Bitmap& p, const Bitmap& q) {
    int largest = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(static_cast<int>((p.row(y)[x] >> shift) & 0xFF) -
                                                     static_cast<int>((q.row(y)[x] >> shift) & 0xFF)));
    return largest;
}

// Turns about the picture's top left corner, which lands on (x, y); positive degrees are
// clockwise, as y points down. At 90 degrees the cosine comes out near 6e-17, not 0, so the exact
// quarter turns are written out as matrices.
Matrix turnedAbout(double degrees, double scale, double x, double y) {
    const double radians = degrees * M_PI / 180;
    const double c = std::cos(radians) * scale, s = std::sin(radians) * scale;
    return {c, s, -s, c, x, y};
}

TEST(BlendTransformed, MatchesCairosBilinearFilterToAUnitOrTwo) {
    struct Case {
        const char* what;
        Matrix place;
        double alpha;
        Rect reach;
    };
    const Case cases[] = {
        {"a quarter turn on whole pixels", {0, 1, -1, 0, 50, 10}, 1, {0, 0, 80, 80}},
        {"a small turn", turnedAbout(7, 1, 20.3, 15.7), 1, {0, 0, 80, 80}},
        {"turned, enlarged and faded", turnedAbout(-130, 1.6, 60.5, 65.2), 0.6, {0, 0, 80, 80}},
        {"turned, shrunk, cut off by the reach", turnedAbout(200, 0.7, 40, 40), 0.9, {25, 18, 30, 21}},
        {"mirrored and sheared", {-1, 0.2, 0.4, 1.1, 55, 12}, 1, {0, 0, 80, 80}},
        {"partly off the bitmap", turnedAbout(33, 1.2, 70, -5), 1, {0, 0, 80, 80}},
    };
    Bitmap picture = testPicture();
    for (const Case& c : cases) {
        // A fresh backdrop for each case, since blending changes it.
        Bitmap ours = backdrop();
        blendTransformed(picture, c.place, c.alpha, ours, c.reach);
        const Bitmap cairos = throughCairo(picture, c.place, c.alpha, c.reach);
        EXPECT_LE(largestDifference(ours, cairos), 3) << c.what;
    }
}

TEST(BlendTransformed, AQuarterTurnOnWholePixelsMovesPixelsExactly) {
    Bitmap picture = testPicture();
    Bitmap screen = backdrop();
    const Bitmap untouched = backdrop();
    blendTransformed(picture, {0, 1, -1, 0, 50, 10}, 1, screen, {0, 0, 80, 80});
    // Picture pixel (x, y) lands on screen pixel (49 - y, 10 + x), unchanged where it is opaque.
    const std::uint32_t opaque = picture.row(0)[36];
    // Pixel (36, 0) has alpha 40 + 36 * 6 = 256, capped at 255, and is no hole, as 252 % 5 is 2.
    ASSERT_EQ(opaque >> 24, 0xFFu);
    EXPECT_EQ(screen.row(46)[49], opaque);
    // Beyond the picture nothing changes.
    EXPECT_EQ(screen.row(9)[40], untouched.row(9)[40]);
    // The turned picture covers columns 27 to 49 and rows 10 to 46, so these points lie above,
    // below and just left of it.
    EXPECT_EQ(screen.row(60)[40], untouched.row(60)[40]);
    EXPECT_EQ(screen.row(20)[26], untouched.row(20)[26]);
}

TEST(BlendTransformed, DrawsNothingWhenFadedOutOrFlattened) {
    Bitmap picture = testPicture();
    const Bitmap untouched = backdrop();
    // Zero opacity, then two matrices with a determinant of 0, which can't be inverted: one
    // shrinks the picture to a point, the other (1 * 1 - 1 * 1) to a line.
    for (const auto& [place, alpha] : {std::pair{Matrix{1, 0, 0, 1, 10, 10}, 0.0},
                                       {Matrix{0, 0, 0, 0, 10, 10}, 1.0},
                                       {Matrix{1, 1, 1, 1, 10, 10}, 1.0}}) {
        Bitmap screen = backdrop();
        blendTransformed(picture, place, alpha, screen, {0, 0, 80, 80});
        EXPECT_EQ(largestDifference(screen, untouched), 0);
    }
}

} // namespace
} // namespace vellmoor
