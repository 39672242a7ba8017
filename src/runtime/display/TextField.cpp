/*
 * Turns plain or marked-up text into runs of one colour and size, and keeps them in a `TextImage`
 * for drawing. Both setters first reduce line breaks to LF; `setText` makes one run in the style's
 * look, while `setMarkup` parses tags and falls back to `setText` when parsing gives nothing.
 * Either way the text shown goes to `plain` and the runs to `setRuns`, which replaces the image.
 * The constructor calls `setText`, so `content` is set before other methods use it.
 */
#include "runtime/display/TextField.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace vellmoor {

namespace {

/// CR, LF and CR LF all become LF.
std::string withLineFeeds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\r') {
            result += '\n';
            // Steps over the LF of a CR LF pair, so that the pair gives one break and not two.
            if (index + 1 < text.size() && text[index + 1] == '\n') ++index;
        } else {
            result += text[index];
        }
    }
    return result;
}

void append(std::vector<TextRun>& runs, std::string_view text, Colour colour, double size) {
    if (text.empty()) return;
    // Neighbouring stretches of one look merge, so two words around a br tag become a single run
    // with an LF inside.
    if (!runs.empty() && runs.back().colour == colour && runs.back().size == size) {
        runs.back().text += text;
    } else {
        runs.push_back({std::string(text), colour, size});
    }
}

bool equalsFolded(std::string_view text, std::string_view lower) {
    // Only `text` is folded, so `lower` must already be in lower case.
    return text.size() == lower.size() && std::equal(text.begin(), text.end(), lower.begin(), [](char one, char other) {
               return std::tolower(static_cast<unsigned char>(one)) == other;
           });
}

void skipSpaces(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
}

std::optional<Colour> parseColour(std::string_view value) {
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    Colour colour = 0;
    const auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), colour, 16);
    // The end check refuses trailing non-digits: "#12345G" has the seven characters, but reading
    // stops at the G.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return colour;
}

std::optional<double> parseSize(std::string_view value) {
    double size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // Written as `!(size > 0)` so that NaN, which `from_chars` can read, fails too; infinity fails
    // the upper limit.
    if (error != std::errc() || end != value.data() + value.size() || !(size > 0) || size > 1000) return std::nullopt;
    return size;
}

struct Look {
    Colour colour;
    double size;
};

/// The inside of `<font ...>`: which colour and size it gives, or nothing when it says anything else.
std::optional<Look> parseFont(std::string_view attributes, Look look) {
    while (true) {
        skipSpaces(attributes);
        if (attributes.empty()) return look;
        const auto equals = attributes.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        std::string_view name = attributes.substr(0, equals);
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
        attributes.remove_prefix(equals + 1);
        skipSpaces(attributes);
        if (attributes.empty() || (attributes.front() != '\'' && attributes.front() != '"')) return std::nullopt;
        const char quote = attributes.front();
        const auto close = attributes.find(quote, 1);
        if (close == std::string_view::npos) return std::nullopt;
        // For a quoted 20 the closing quote is at index 3, so the value is the 2 characters from
        // index 1.
        const std::string_view value = attributes.substr(1, close - 1);
        attributes.remove_prefix(close + 1);
        if (!attributes.empty() && !std::isspace(static_cast<unsigned char>(attributes.front()))) return std::nullopt;
        if (equalsFolded(name, "color")) {
            const auto colour = parseColour(value);
            if (!colour) return std::nullopt;
            look.colour = *colour;
        } else if (equalsFolded(name, "size")) {
            const auto size = parseSize(value);
            if (!size) return std::nullopt;
            look.size = *size;
        } else {
            return std::nullopt;
        }
    }
}

/// The runs of a marked-up text, or nothing when the mark-up is unknown or unbalanced.
std::optional<std::vector<TextRun>> parseMarkup(std::string_view markup, const Look& base) {
    std::vector<TextRun> runs;
    // A stack of looks with the base at the bottom. With base size 20, an "a", a "b" inside a font
    // tag of size 30 and a "c" after it give runs of sizes 20, 30 and 20. A closing tag may not
    // pop the base, and a look left over at the end means an unclosed tag.
    std::vector<Look> looks{base};
    while (!markup.empty()) {
        const auto open = markup.find('<');
        // With no tag left, `open` is `npos` and the substring runs to the end.
        append(runs, markup.substr(0, open), looks.back().colour, looks.back().size);
        if (open == std::string_view::npos) break;
        const auto close = markup.find('>', open);
        if (close == std::string_view::npos) return std::nullopt;
        std::string_view tag = markup.substr(open + 1, close - open - 1);
        markup.remove_prefix(close + 1);
        const auto nameEnd = std::min(tag.find_first_of(" \t\r\n/"), tag.size());
        // A closing tag gets an empty name here, as its slash ends the name at once, so it is
        // matched by the whole tag below.
        const std::string_view name = tag.substr(0, nameEnd);
        if (equalsFolded(name, "br")) {
            std::string_view rest = tag.substr(nameEnd);
            skipSpaces(rest);
            if (!rest.empty() && rest != "/") return std::nullopt;
            append(runs, "\n", looks.back().colour, looks.back().size);
        } else if (equalsFolded(name, "font")) {
            const auto look = parseFont(tag.substr(nameEnd), looks.back());
            if (!look) return std::nullopt;
            looks.push_back(*look);
        } else if (equalsFolded(tag, "/font")) {
            if (looks.size() == 1) return std::nullopt;
            looks.pop_back();
        } else {
            return std::nullopt;
        }
    }
    if (looks.size() != 1) return std::nullopt;
    return runs;
}

} // namespace

// The default style has a pitch of 1.35 x 20 = 27, so with centred alignment the box is x -100, y
// -20, width 200, height 27. A line count below 1 is measured as 1.
Rect TextImage::bounds() const {
    const double pitch = style.lineHeight * style.size;
    const double left = style.align == TextStyle::Align::Left     ? 0
                        : style.align == TextStyle::Align::Centre ? -style.width / 2
                                                                  : -style.width;
    return {left, -style.size, style.width, std::max(style.lines, 1) * pitch};
}

TextField::TextField(const TextStyle& style, std::string_view text) : style(style) {
    setText(text);
}

void TextField::setText(std::string_view text) {
    plain = withLineFeeds(text);
    std::vector<TextRun> runs;
    append(runs, plain, style.colour, style.size);
    setRuns(std::move(runs));
}

void TextField::setMarkup(std::string_view markup) {
    const std::string text = withLineFeeds(markup);
    auto runs = parseMarkup(text, {style.colour, style.size});
    if (!runs) {
        // A mistake in the mark-up stays visible: the text shows as it was given.
        setText(text);
        return;
    }
    plain.clear();
    for (const TextRun& run : *runs) plain += run.text;
    setRuns(std::move(*runs));
}

void TextField::setRuns(std::vector<TextRun> runs) {
    // The image copies the style and never changes, so a later `setColour` leaves the present text
    // alone and shows from the next text set.
    content = std::make_shared<const TextImage>(style, std::move(runs));
}

void TextField::drawContent(DrawList& list, const DrawState& state) const {
    content->draw(list, state);
}

} // namespace vellmoor
