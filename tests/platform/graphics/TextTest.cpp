/*
 * Checks text layout and drawing by the ink that ends up in a rendered picture, with no stored
 * reference images. text() wraps words and a style into an image, Sheet renders it and returns the
 * ink's box relative to the text's origin, and the tests compare such boxes with each other or
 * with the style. Line breaks and shrinking are also asked of TextSetter directly. Each
 * measurement replaces Sheet::last, so a test that looks at single pixels has to do so before it
 * measures again.
 */
#include "Drawing.h"
#include "platform/graphics/TextSetter.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using testing::alphaOf;
using testing::pixel;

constexpr Colour ink = 0x40220F;

// Fields not set here keep TextStyle's defaults; the pixel limits in the tests count on the size
// of 20.
TextStyle style(double width, int lines = 1, TextStyle::Align align = TextStyle::Align::Left) {
    TextStyle style;
    style.size = 20;
    style.width = width;
    style.lines = lines;
    style.align = align;
    style.colour = ink;
    return style;
}

std::shared_ptr<TextImage> text(const TextStyle& style, std::string words) {
    return std::make_shared<TextImage>(style, std::vector<TextRun>{{std::move(words), style.colour, 0}});
}

// The box is relative to the text's origin, so negative y is above the baseline. Without ink,
// pixels is 0 and the box keeps its default.
struct Ink {
    Rect box;
    int pixels = 0;
};

/// Draws a text with its origin at (x, y) of a 300 x 120 picture, and measures its ink.
struct Sheet {
    Renderer renderer;
    Bitmap last{1, 1};

    // The picture is handed to testing::keep only when a name is given.
    Ink measure(const ImagePtr& image, double x = 20, double y = 30, const std::string& name = {}) {
        last = renderer.picture({testing::at(image, x, y)}, {0, 0, 300, 120});
        if (!name.empty()) testing::keep(last, name);
        Ink found;
        // Starting values beyond the opposite edges let the first inked pixel set all four; right
        // still at -1 afterwards means that there was none.
        int left = 300, top = 120, right = -1, bottom = -1;
        // Only alpha above 96 of 255 counts, so the faint rim of smoothed edges doesn't widen the
        // box.
        for (int row = 0; row < last.height(); ++row)
            for (int column = 0; column < last.width(); ++column)
                if (alphaOf(pixel(last, column, row)) > 96) {
                    ++found.pixels;
                    left = std::min(left, column), right = std::max(right, column);
                    top = std::min(top, row), bottom = std::max(bottom, row);
                }
        // Both end pixels belong to the ink, hence the + 1: columns 22 to 41 with x = 20 give a
        // box at 2, 20 wide.
        if (right >= 0)
            found.box = {double(left - x), double(top - y), double(right - left + 1), double(bottom - top + 1)};
        return found;
    }
};

TEST(Text, DrawsKoreanGlyphsOnTheBaseline) {
    Sheet sheet;
    const Ink hello = sheet.measure(text(style(250), "안녕하세요 마을"), 20, 30, "korean");
    ASSERT_GT(hello.pixels, 100);
    EXPECT_LT(hello.box.y, -10) << "glyphs stand above the baseline";
    EXPECT_GT(hello.box.bottom(), -3);
    EXPECT_LT(hello.box.bottom(), 6);
    EXPECT_GE(hello.box.x, -1);
    // Takes the first fully opaque pixel, as those on smoothed edges hold only part of the colour.
    // Without one it is 0, which fails the comparison below.
    const std::uint32_t sample = [&] {
        for (int y = 0; y < sheet.last.height(); ++y)
            for (int x = 0; x < sheet.last.width(); ++x)
                if (alphaOf(pixel(sheet.last, x, y)) == 255) return pixel(sheet.last, x, y);
        return 0u;
    }();
    EXPECT_EQ(sample, 0xFF000000u | ink);

    // Missing glyphs would all be the same box: different syllables must give different ink.
    const Ink other = sheet.measure(text(style(250), "가나다라마 바사"));
    EXPECT_NE(hello.pixels, other.pixels);
    // Kana come from the fallback face, and break between any two of them.
    EXPECT_GT(sheet.measure(text(style(250), "こんにちは"), 20, 30, "japanese").pixels, 100);
    TextSetter setter;
    // Eight kana without a space, so a second line can only come from a break between two of them.
    EXPECT_EQ(setter.fit(*text(style(60, 2), "こんにちはせかい")).lines, 2);
}

TEST(Text, WrapsInsideTheWidthAndShrinksUntilItFits) {
    TextSetter setter;
    struct Case {
        const char* name;
        TextStyle style;
        const char* words;
        // The lines actually used, not the room the style offers: with room for three, the fourth
        // case still expects 2.
        int lines;
        // Whether fontScale has to drop below 1 for the words to fit.
        bool shrunk;
    };
    const Case cases[] = {
        {"short, one line", style(200), "전력", 1, false},
        {"too wide for one line", style(120), "오래된 증기 기관을 다시 돌려요", 1, true},
        {"wraps into two", style(200, 2), "오래된 증기 기관을 다시 돌려요", 2, false},
        {"three lines of room, two used", style(200, 3), "오래된 증기 기관을 다시 돌려요", 2, false},
        {"too long for two lines", style(120, 2), "오래된 증기 기관을 다시 돌려서 어두운 마을에 불을 밝혀요", 2, true},
        {"a line break of its own", style(200, 2), "첫 줄\n둘째 줄", 2, false},
        {"one long word", style(60, 2), "오래된증기기관을", 1, true},
        {"more breaks of its own than lines", style(200), "첫 줄\n둘째 줄", 2, true},
    };
    Sheet sheet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = text(c.style, c.words);
        // The same image is fitted here and drawn below, so the ink can be held against this fit.
        const TextSetter::Fit fit = setter.fit(*image);
        EXPECT_EQ(fit.lines, c.lines);
        EXPECT_EQ(fit.fontScale < 1, c.shrunk) << fit.fontScale;
        // Starts are byte offsets into the UTF-8 words. In the case with its own break, the first
        // line takes 3 + 1 + 3 bytes, the newline is byte 7 and the second line starts at 8. A
        // start of 0 has no byte before it, so it is tested first.
        for (const std::size_t start : fit.lineStarts) {
            EXPECT_TRUE(start == 0 || c.words[start - 1] == ' ' || c.words[start - 1] == '\n')
                << "a line starts inside a word, at byte " << start;
        }
        const Ink drawn = sheet.measure(image, 20, 30, std::string("fit-") + c.name);
        // One pixel of allowance for smoothed edges.
        EXPECT_LE(drawn.box.right(), c.style.width + 1);
        if (c.lines == 2) {
            // Measured against the shrunken size: at size 20 and scale 1 the ink must be over 30
            // high, more than one line reaches.
            EXPECT_GT(drawn.box.height, c.style.size * fit.fontScale * 1.5) << "two lines of ink";
        }
    }
}

TEST(Text, AlignsToTheOriginAndStandsInTheMiddleOfSpareLines) {
    Sheet sheet;
    const std::string words = "마을";
    // With the origin at x = 100, ink has room on both sides of it, as centred and right-aligned
    // text reach to its left.
    const Ink left = sheet.measure(text(style(200, 1, TextStyle::Align::Left), words), 100);
    const Ink centre = sheet.measure(text(style(200, 1, TextStyle::Align::Centre), words), 100);
    const Ink right = sheet.measure(text(style(200, 1, TextStyle::Align::Right), words), 100);
    EXPECT_NEAR(left.box.x, 0, 2);
    EXPECT_NEAR(centre.box.centre().x, 0, 2);
    EXPECT_NEAR(right.box.right(), 0, 2);

    // Three lines of room for one line of words leave two spare; middle puts half of them above,
    // which is one line.
    TextStyle room = style(200, 3);
    const Ink top = sheet.measure(text(room, words));
    room.middle = true;
    const Ink middle = sheet.measure(text(room, words));
    EXPECT_NEAR(middle.box.y - top.box.y, room.lineHeight * room.size, 1) << "one line down: the middle of three";
}

TEST(Text, RunsOutlineAndWeightChangeTheInk) {
    Sheet sheet;
    TextStyle plain = style(250);
    const auto runs =
        std::make_shared<TextImage>(plain, std::vector<TextRun>{{"전력 ", 0xB13600, 0}, {"999", 0x1B2A44, 30}});
    const Ink mixed = sheet.measure(runs, 20, 40, "runs");
    bool red = false, blue = false;
    // Exact colours match only on fully covered pixels. The scan has to come before the next
    // measure() replaces the picture.
    for (int y = 0; y < sheet.last.height(); ++y)
        for (int x = 0; x < sheet.last.width(); ++x) {
            const std::uint32_t p = pixel(sheet.last, x, y);
            red = red || p == 0xFFB13600;
            blue = blue || p == 0xFF1B2A44;
        }
    EXPECT_TRUE(red && blue) << "each run keeps its colour";
    EXPECT_GT(mixed.box.height, 22) << "the larger run is taller";

    TextStyle edged = plain;
    edged.outlineWidth = 3;
    edged.outlineColour = 0xFFFFFF;
    const Ink bare = sheet.measure(text(plain, "전력"));
    const Ink outlined = sheet.measure(text(edged, "전력"), 20, 30, "outline");
    // An outline of 3 adds 3 on the left and 3 on the right, so 6 to the width.
    EXPECT_NEAR(outlined.box.width, bare.box.width + 6, 2);

    TextStyle light = plain;
    light.bold = false;
    // plain never sets bold, so this also relies on bold being the style's default.
    EXPECT_LT(sheet.measure(text(light, "전력 마을")).pixels, sheet.measure(text(plain, "전력 마을")).pixels);
}

} // namespace
} // namespace vellmoor
