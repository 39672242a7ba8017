#include "platform/graphics/TextSetter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

namespace vellmoor {

namespace {

// Hangul comes from the style's face; what it lacks (kana, kanji) from the fallback.
constexpr const char* fallbackFamily = "Droid Sans Fallback";
constexpr double smallestScale = 0.2;

template <class T, void (*release)(T*)>
struct Owned {
    T* object;
    explicit Owned(T* object) : object(object) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { release(object); }
    T* get() const { return object; }
};

void releaseObject(void* object) {
    g_object_unref(object);
}
void releaseLayout(PangoLayout* layout) {
    releaseObject(layout);
}
void releaseContext(PangoContext* context) {
    releaseObject(context);
}
void releaseFontMap(PangoFontMap* fonts) {
    releaseObject(fonts);
}
using Layout = Owned<PangoLayout, releaseLayout>;

guint16 channel(Colour colour, int shift) {
    return static_cast<guint16>(((colour >> shift) & 0xFF) * 257);
}

void setSource(cairo_t* canvas, Colour colour) {
    cairo_set_source_rgb(canvas, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
}

double runSize(const TextStyle& style, const TextRun& run) {
    return run.size > 0 ? run.size : style.size;
}

/// Whether a character is set without spaces between words, so that a line may break before any of them.
bool breaksAnywhere(gunichar c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

/// Keeps each word that has spaces around it on one line: Hangul syllables may otherwise break anywhere.
void keepWordsWhole(const std::string& text, PangoAttrList* attributes) {
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    const char* word = nullptr;
    bool anywhere = false;
    const auto close = [&](const char* at) {
        if (word && !anywhere && g_utf8_strlen(word, at - word) > 1) {
            PangoAttribute* whole = pango_attr_allow_breaks_new(FALSE);
            whole->start_index = static_cast<guint>(word - begin);
            whole->end_index = static_cast<guint>(at - begin);
            pango_attr_list_insert(attributes, whole);
        }
        word = nullptr;
        anywhere = false;
    };
    for (const char* at = begin; at < end; at = g_utf8_next_char(at)) {
        const gunichar c = g_utf8_get_char(at);
        if (g_unichar_isspace(c)) {
            close(at);
            continue;
        }
        if (!word) word = at;
        anywhere = anywhere || breaksAnywhere(c);
    }
    close(end);
}

int roomFor(const TextStyle& style) {
    return std::max(style.lines, 1);
}

/// The lines that the text breaks itself.
int paragraphs(const TextImage& text) {
    int count = 1;
    for (const TextRun& run : text.runs) count += static_cast<int>(std::count(run.text.begin(), run.text.end(), '\n'));
    return count;
}

/// How many lines of a layout are shown.
int shownLines(PangoLayout* layout, const TextImage& text) {
    return std::min(pango_layout_get_line_count(layout), std::max(roomFor(text.style), paragraphs(text)));
}

/// A line of the layout and where it stands.
struct PlacedLine {
    PangoLayoutLine* line;
    double x;
    double baseline;
};

} // namespace

struct TextSetter::Pango {
    // A font map of its own rather than the thread's default, so that all of Pango's memory goes with the setter.
    Owned<PangoFontMap, releaseFontMap> fonts{pango_cairo_font_map_new()};
    Owned<PangoContext, releaseContext> context{pango_font_map_create_context(fonts.get())};

    Pango() {
        // Unhinted metrics, so that a text breaks and fits alike at every scale at which it is drawn.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context.get(), options);
        cairo_font_options_destroy(options);
        pango_context_set_language(context.get(), pango_language_from_string("ko"));
    }

    /// The runs laid out at `scale` times their sizes, wrapped at the field's width when it has lines to wrap into.
    [[nodiscard]] PangoLayout* layOut(const TextImage& text, double scale) const {
        const TextStyle& style = text.style;
        PangoLayout* layout = pango_layout_new(context.get());

        PangoFontDescription* font = pango_font_description_new();
        const std::string families = style.font + "," + fallbackFamily;
        pango_font_description_set_family(font, families.c_str());
        pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, style.size * scale * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);

        std::string all;
        PangoAttrList* attributes = pango_attr_list_new();
        for (const TextRun& run : text.runs) {
            const auto start = static_cast<guint>(all.size());
            all += run.text;
            const auto end = static_cast<guint>(all.size());
            if (start == end) continue;
            PangoAttribute* colour =
                pango_attr_foreground_new(channel(run.colour, 16), channel(run.colour, 8), channel(run.colour, 0));
            PangoAttribute* size =
                pango_attr_size_new_absolute(static_cast<int>(runSize(style, run) * scale * PANGO_SCALE));
            for (PangoAttribute* attribute : {colour, size}) {
                attribute->start_index = start;
                attribute->end_index = end;
                pango_attr_list_insert(attributes, attribute);
            }
        }
        keepWordsWhole(all, attributes);
        pango_layout_set_text(layout, all.c_str(), static_cast<int>(all.size()));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);

        if (style.lines > 1) {
            pango_layout_set_width(layout, static_cast<int>(style.width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        return layout;
    }

    /// A text fits when it is no wider than the field and takes no more lines than it has. Breaks that the text
    /// makes itself are all kept: where they are more than the field's lines, the text is set smaller until all of
    /// them fit in the field's height.
    [[nodiscard]] static bool fits(PangoLayout* layout, const TextImage& text, double scale) {
        const int room = roomFor(text.style);
        const int lines = pango_layout_get_line_count(layout);
        if (lines > std::max(room, paragraphs(text))) return false;
        if (lines > room && lines * scale > room + 1e-9) return false;
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return logical.width <= text.style.width * PANGO_SCALE + PANGO_SCALE / 2;
    }

    /// The largest scale, up to 1, at which the text fits; the smallest allowed one when none does.
    [[nodiscard]] double fitScale(const TextImage& text) const {
        const TextStyle& style = text.style;
        {
            Layout whole(layOut(text, 1));
            if (fits(whole.get(), text, 1)) return 1;
            if (style.lines <= 1 && paragraphs(text) == 1) {
                // One line: the width shrinks in proportion, so start there and correct for rounding.
                PangoRectangle logical;
                pango_layout_get_extents(whole.get(), nullptr, &logical);
                double scale = std::clamp(style.width * PANGO_SCALE / std::max(logical.width, 1), smallestScale, 1.0);
                for (int attempt = 0; attempt < 8 && scale > smallestScale; ++attempt) {
                    Layout trial(layOut(text, scale));
                    if (fits(trial.get(), text, scale)) return scale;
                    scale = std::max(smallestScale, scale * 0.98);
                }
                return scale;
            }
        }
        double low = smallestScale, high = 1;
        for (int step = 0; step < 10; ++step) {
            const double middle = (low + high) / 2;
            Layout trial(layOut(text, middle));
            (fits(trial.get(), text, middle) ? low : high) = middle;
        }
        return low;
    }
};

TextSetter::TextSetter() : pango(std::make_unique<Pango>()) {}
TextSetter::~TextSetter() = default;

TextSetter::Fit TextSetter::fit(const TextImage& text) {
    const double scale = pango->fitScale(text);
    Layout layout(pango->layOut(text, scale));
    Fit fit{scale, shownLines(layout.get(), text), {}};
    for (int index = 0; index < fit.lines; ++index)
        fit.lineStarts.push_back(
            static_cast<std::size_t>(pango_layout_get_line_readonly(layout.get(), index)->start_index));
    return fit;
}

TextSetter::Fit TextSetter::paint(cairo_t* canvas, const TextImage& text) {
    const TextStyle& style = text.style;
    pango_cairo_update_context(canvas, pango->context.get());
    const double scale = pango->fitScale(text);
    Layout layout(pango->layOut(text, scale));

    const int used = shownLines(layout.get(), text);
    const double advance = style.lineHeight * style.size * scale;
    const double top =
        style.middle ? std::max(0.0, roomFor(style) * style.lineHeight * style.size - used * advance) / 2 : 0;

    std::vector<PlacedLine> lines;
    for (int index = 0; index < used; ++index) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), index);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        const double width = static_cast<double>(logical.width) / PANGO_SCALE;
        double x = 0;
        if (style.align == TextStyle::Align::Centre)
            x = -width / 2;
        else if (style.align == TextStyle::Align::Right)
            x = -width;
        lines.push_back({line, x - static_cast<double>(logical.x) / PANGO_SCALE, top + index * advance});
    }

    cairo_save(canvas);
    if (style.outlineWidth > 0) {
        cairo_new_path(canvas);
        for (const PlacedLine& placed : lines) {
            cairo_move_to(canvas, placed.x, placed.baseline);
            pango_cairo_layout_line_path(canvas, placed.line);
        }
        setSource(canvas, style.outlineColour);
        // The stroke is centred on the glyphs' edge: twice the width puts the whole width outside.
        cairo_set_line_width(canvas, style.outlineWidth * 2);
        cairo_set_line_join(canvas, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(canvas);
    }
    setSource(canvas, style.colour);
    for (const PlacedLine& placed : lines) {
        cairo_move_to(canvas, placed.x, placed.baseline);
        pango_cairo_show_layout_line(canvas, placed.line);
    }
    cairo_restore(canvas);
    return {scale, used, {}};
}

} // namespace vellmoor

#if defined(__SANITIZE_ADDRESS__)
// Pango loads fontconfig on a thread of its own, and fontconfig keeps a little of that thread's state to the end of
// the process. That is theirs and bounded; the leak checker of sanitised builds is told to look past it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
