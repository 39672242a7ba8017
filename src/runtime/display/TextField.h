#pragma once

#include "runtime/display/Node.h"

namespace vellmoor {

/// How a text field sets its text. The field's origin lies on the first baseline, at the edge named by `align`.
struct TextStyle {
    enum class Align { Left, Centre, Right };

    std::string font = "NanumSquareRound";
    double size = 20;
    bool bold = true;
    Colour colour = 0x40220F;
    Align align = Align::Left;
    /// Text that needs more width, or more lines, is set smaller until it fits.
    double width = 200;
    int lines = 1;
    /// From baseline to baseline, in font sizes.
    double lineHeight = 1.35;
    /// Whether a text with lines to spare stands in the middle of the field in place of at its top.
    bool middle = false;
    double outlineWidth = 0;
    Colour outlineColour = 0x40220F;
};

/// A stretch of text in one colour and size. Lines end with LF.
struct TextRun {
    std::string text;
    Colour colour = 0;
    double size = 0;

    bool operator==(const TextRun&) const = default;
};

/// Text, ready for a renderer to set.
class TextImage final : public Image {
public:
    TextImage(TextStyle style, std::vector<TextRun> runs) : style(std::move(style)), runs(std::move(runs)) {}

    /// The field's layout box, from its style alone: `width` wide at the edge named by `align`, and `lines` times the
    /// line height tall, from one font size above the first baseline. The renderer sets the glyphs inside it.
    [[nodiscard]] Rect bounds() const override;

    const TextStyle style;
    const std::vector<TextRun> runs;
};

/// Text that code can change. CR, LF and CR LF each break the line.
class TextField final : public Node {
public:
    explicit TextField(const TextStyle& style, std::string_view text = {});

    /// Without mark-up.
    [[nodiscard]] const std::string& text() const { return plain; }
    void setText(std::string_view text);
    /// Understands `<font color='#RRGGBB' size='N'>`, nested too, and `<br>`. Mark-up that is unknown or unbalanced
    /// shows as it was given, every tag included, so that the mistake is seen.
    void setMarkup(std::string_view markup);
    /// The colour of the texts that are set from now on, where their mark-up names none.
    void setColour(Colour colour) { style.colour = colour; }

    [[nodiscard]] const std::vector<TextRun>& runs() const { return content->runs; }
    [[nodiscard]] Rect localBounds() const override { return content->bounds(); }

private:
    void drawContent(DrawList& list, const DrawState& state) const override;
    void setRuns(std::vector<TextRun> runs);

    TextStyle style;
    std::string plain;
    std::shared_ptr<const TextImage> content;
};

} // namespace vellmoor
