// A drawing filled with a pattern is drawn at any scale where it belongs and in its colours, also at the scales where
// its tiles do not come to whole pixels, which it takes a way of its own to draw.
#include "platform/art/SvgPicture.h"
#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

/// Stripes of a 10-unit tile, red on the left half and blue on the right, over a rectangle from (2, 4) to (82, 64).
const char* const striped = R"svg(<svg xmlns="http://www.w3.org/2000/svg"><defs>
<pattern id="stripes" width="10" height="10" patternUnits="userSpaceOnUse">
<rect width="5" height="10" fill="#FF0000"/><rect x="5" width="5" height="10" fill="#0000FF"/></pattern></defs>
<g id="drawing"><rect x="2" y="4" width="80" height="60" fill="url(#stripes)"/></g></svg>)svg";

std::uint32_t at(const Bitmap& bitmap, double x, double y, double scale) {
    return bitmap.row(static_cast<int>(y * scale))[static_cast<int>(x * scale)];
}

TEST(SvgPattern, APatternedDrawingKeepsItsPlaceAndColoursAtEveryScale) {
    const SvgPicture picture(striped, "striped.svg");
    for (const double scale : {1.0, 1.5, 1.6875, 2.0, 2.3}) {
        Bitmap bitmap(static_cast<int>(90 * scale), static_cast<int>(70 * scale));
        Canvas canvas = canvasOn(bitmap);
        cairo_scale(canvas.get(), scale, scale);
        picture.paint(canvas.get());
        cairo_surface_flush(bitmap.surface());
        // The middles of the stripes, and of the space around the rectangle.
        EXPECT_EQ(at(bitmap, 12.5, 30, scale), 0xFFFF0000U) << scale;
        EXPECT_EQ(at(bitmap, 17.5, 30, scale), 0xFF0000FFU) << scale;
        EXPECT_EQ(at(bitmap, 77.5, 60, scale), 0xFF0000FFU) << scale;
        EXPECT_EQ(at(bitmap, 1, 30, scale), 0U) << scale;
        EXPECT_EQ(at(bitmap, 40, 2, scale), 0U) << scale;
        EXPECT_EQ(at(bitmap, 85, 30, scale), 0U) << scale;
        EXPECT_EQ(at(bitmap, 40, 67, scale), 0U) << scale;
    }
}

} // namespace
} // namespace vellmoor
