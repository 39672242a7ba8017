#pragma once

#include "runtime/display/TextField.h"

#include <cairo.h>

#include <memory>
#include <vector>

namespace vellmoor {

/// Sets a text image's runs with Pango: wrapped inside the field's width, at most its number of lines, set smaller
/// until it fits, aligned, outlined. Korean breaks between words, as Korean is set; kana and kanji between any two
/// characters. It keeps one Pango context, so use it from one thread.
class TextSetter {
public:
    TextSetter();
    ~TextSetter();
    TextSetter(const TextSetter&) = delete;
    TextSetter& operator=(const TextSetter&) = delete;

    /// What the fitting decided, for a caller that wants to know without drawing.
    struct Fit {
        double fontScale = 1;
        int lines = 0;
        /// Where each line starts, in bytes of the runs' texts put together.
        std::vector<std::size_t> lineStarts;
    };

    /// Draws the glyphs in the text's own coordinates: its first baseline on y = 0, at the edge that it aligns to.
    /// The canvas's present transformation decides the pixels; the line breaks do not depend on it.
    Fit paint(cairo_t* canvas, const TextImage& text);
    [[nodiscard]] Fit fit(const TextImage& text);

private:
    struct Pango;
    std::unique_ptr<Pango> pango;
};

} // namespace vellmoor
