/*
 * Checks how a text field turns plain text or markup into runs of one colour and size, and how its
 * layout box is measured. Each field starts from the same base style, which applies wherever
 * markup sets nothing else.
 */
#include "runtime/display/TextField.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TextStyle style() {
    TextStyle style;
    style.colour = 0x111111;
    style.size = 20;
    return style;
}

TEST(TextField, BreaksLinesAtCrLfAndCrLf) {
    // Only CR followed by LF counts as one break; LF followed by CR makes two, hence the empty
    // line before "five".
    TextField field(style(), "one\rtwo\nthree\r\nfour\n\rfive");
    EXPECT_EQ(field.text(), "one\ntwo\nthree\nfour\n\nfive");
    ASSERT_EQ(field.runs().size(), 1U);
    EXPECT_EQ(field.runs()[0], (TextRun{"one\ntwo\nthree\nfour\n\nfive", 0x111111, 20}));
    field.setText("");
    EXPECT_TRUE(field.runs().empty());
    EXPECT_EQ(field.text(), "");
}

TEST(TextField, MarkupSetsColourAndSizeNestedAndBreaksLines) {
    const struct {
        const char* markup;
        std::vector<TextRun> runs;
        const char* plain;
    } cases[] = {
        {"plain", {{"plain", 0x111111, 20}}, "plain"},
        {"a<font color='#FF0000'>red</font>b",
         {{"a", 0x111111, 20}, {"red", 0xFF0000, 20}, {"b", 0x111111, 20}},
         "aredb"},
        {"<font size='30' color=\"#00ff00\">big<font color='#0000FF'>blue</font>big</font>",
         {{"big", 0x00FF00, 30}, {"blue", 0x0000FF, 30}, {"big", 0x00FF00, 30}},
         "bigbluebig"},
        {"1<br>2<BR/>3<br />4\r\n5", {{"1\n2\n3\n4\n5", 0x111111, 20}}, "1\n2\n3\n4\n5"},
        {"<font color='#123456'></font>x", {{"x", 0x111111, 20}}, "x"},
    };
    // An inner font tag inherits what it does not set, so the blue text keeps size 30, and closing
    // it brings the outer green back. Line breaks do not split a run, and an empty font element
    // leaves none.
    for (const auto& example : cases) {
        TextField field(style());
        field.setMarkup(example.markup);
        EXPECT_EQ(field.runs(), example.runs) << example.markup;
        EXPECT_EQ(field.text(), example.plain) << example.markup;
    }
}

TEST(TextField, UnknownOrUnbalancedMarkupShowsAsItWasGiven) {
    const char* broken[] = {
        "<b>bold</b>",
        "<font color='#FF0000'>never closed",
        "closed</font> without opening",
        "<font color='red'>named colour</font>",
        "<font color='#FF0000' face='x'>other attribute</font>",
        "<font size='-3'>negative</font>",
        "<font color=#FF0000>no quotes</font>",
        "a < b",
        "<br>fine, then <i>not</i>",
    };
    // Markup is taken whole or not at all: in the last example even the valid br stays as written,
    // in a single run of the base style.
    for (const char* markup : broken) {
        TextField field(style());
        field.setMarkup(markup);
        EXPECT_EQ(field.text(), markup);
        ASSERT_EQ(field.runs().size(), 1U) << markup;
        EXPECT_EQ(field.runs()[0], (TextRun{markup, 0x111111, 20}));
    }
}

TEST(TextField, ANewColourAppliesToTextsSetFromThenOn) {
    TextField field(style(), "old");
    field.setColour(0xABCDEF);
    // A run keeps the colour it was made with.
    EXPECT_EQ(field.runs()[0].colour, 0x111111U);
    field.setMarkup("new<font size='10'>small</font>");
    EXPECT_EQ(field.runs(), (std::vector<TextRun>{{"new", 0xABCDEF, 20}, {"small", 0xABCDEF, 10}}));
}

TEST(TextImage, BoundsAreTheLayoutBoxFromTheFirstBaseline) {
    TextStyle box = style();
    box.width = 300;
    box.lines = 3;
    box.lineHeight = 1.5;
    const struct {
        TextStyle::Align align;
        double left;
    } cases[] = {{TextStyle::Align::Left, 0}, {TextStyle::Align::Centre, -150}, {TextStyle::Align::Right, -300}};
    for (const auto& example : cases) {
        box.align = example.align;
        // The box depends on the style, not on the text. Its top lies one font size above the
        // baseline, at -20, and its height is 3 * 20 * 1.5 = 90. Alignment shifts the left edge by
        // none, half or all of the width.
        EXPECT_EQ(TextField(box, "x").localBounds(), (Rect{example.left, -20, 300, 90}));
    }
}

} // namespace
} // namespace vellmoor
