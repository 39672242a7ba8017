/*
 * Rewrites a page in one forward pass and measures the tree that a real parser makes of it. The
 * tamer alternates between runs of text and tags, copying what it keeps to `out`, while a stack of
 * open elements lets it write each missing end tag itself. Start tags beyond the depth or table
 * bounds are counted by name, so that their end tags can be skipped too. Passing the bound on
 * elements or words sets `cut`, which ends the reading; the elements still open are closed all the
 * same. `shapeOf` is independent of this and runs Gumbo over finished markup.
 */
#include "platform/web/PageTamer.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace vellmoor {

namespace {

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

bool isVoid(std::string_view name) {
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                          "track", "wbr", "basefont", "bgsound", "keygen", "frame"});
}

/// Start tags before which an open paragraph ends.
bool closesParagraph(std::string_view name) {
    return isOneOf(name, {"address", "article", "aside",    "blockquote", "center", "details", "dialog",  "dir",
                          "div",     "dl",      "fieldset", "figcaption", "figure", "footer",  "header",  "hgroup",
                          "main",    "menu",    "nav",      "ol",         "p",      "section", "summary", "ul",
                          "h1",      "h2",      "h3",       "h4",         "h5",     "h6",      "pre",     "listing",
                          "form",    "li",      "dd",       "dt",         "table",  "hr"});
}

bool isHeading(std::string_view name) {
    return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool isTablePart(std::string_view name) {
    return isOneOf(name, {"table", "caption", "colgroup", "col", "thead", "tbody", "tfoot", "tr", "td", "th"});
}

/// Elements whose content is not markup. Those that show nothing are dropped with it.
bool isRawText(std::string_view name) {
    return isOneOf(name, {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "noscript",
                          "template", "object", "applet", "svg", "math"});
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string lower(std::string_view text) {
    std::string made(text);
    std::ranges::transform(made, made.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return made;
}

/// Cuts a text to at most `size` bytes without splitting a UTF-8 sequence.
std::string_view cutText(std::string_view text, std::size_t size) {
    // `text[size]` is the first byte left out; while it continues a sequence, the cut moves back.
    // For "aé" (61 C3 A9) cut to 2 bytes, that byte is A9, so the size drops to 1 and only "a"
    // stays.
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0U) == 0x80U) --size;
    return text.substr(0, size);
}

// The name is a lowered copy, while the value points into the page's input and keeps its entities
// as written.
struct Attribute {
    std::string name;
    std::string_view value;
};

// Holds a view of the input and a reference to the bounds, so both must outlive it. It serves one
// page: `run` moves the result out.
class Tamer {
public:
    Tamer(std::string_view html, const PageBounds& bounds) : in(html), bounds(bounds) {
        out.reserve(html.size() + 256);
        // The page's own doctype is dropped with the other `<!` tags, so this one always stands
        // first.
        out += "<!DOCTYPE html>";
    }

    std::string run() {
        while (at < in.size() && !cut) {
            if (in[at] == '<') {
                tag();
            } else {
                const auto end = std::min(in.find('<', at), in.size());
                text(in.substr(at, end - at));
                at = end;
            }
        }
        while (!open.empty()) close();
        return std::move(out);
    }

private:
    void tag() {
        const auto rest = in.substr(at);
        if (rest.starts_with("<!--")) {
            const auto end = in.find("-->", at + 4);
            // An unclosed comment takes the rest of the page with it.
            at = end == std::string_view::npos ? in.size() : end + 3;
        } else if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) {
            const auto end = in.find('>', at);
            at = end == std::string_view::npos ? in.size() : end + 1;
        } else if (rest.size() > 2 && rest[1] == '/' && std::isalpha(static_cast<unsigned char>(rest[2]))) {
            at += 2;
            const auto name = readName();
            const auto end = in.find('>', at);
            at = end == std::string_view::npos ? in.size() : end + 1;
            // `at` is already past the tag, so whatever `endTag` decides, the reading moves on.
            endTag(name);
        } else if (rest.size() > 1 && std::isalpha(static_cast<unsigned char>(rest[1]))) {
            ++at;
            startTag();
        } else {
            // A `<` that starts no tag is text: "a < b" becomes "a &lt; b".
            text("<");
            ++at;
        }
    }

    std::string readName() {
        const auto start = at;
        while (at < in.size() && isNameChar(in[at])) ++at;
        return lower(in.substr(start, at - start));
    }

    // Reads the whole tag before judging it, so that `at` lands behind its `>` even when the tag
    // is then dropped or flattened.
    void startTag() {
        const auto name = readName();
        std::vector<Attribute> attributes;
        for (;;) {
            while (at < in.size() && (isSpace(in[at]) || in[at] == '/')) ++at;
            if (at >= in.size()) break;
            if (in[at] == '>') {
                ++at;
                break;
            }
            const auto nameStart = at;
            while (at < in.size() && !isSpace(in[at]) && in[at] != '=' && in[at] != '>' && in[at] != '/') ++at;
            const auto attribute = in.substr(nameStart, at - nameStart);
            while (at < in.size() && isSpace(in[at])) ++at;
            std::string_view value;
            if (at < in.size() && in[at] == '=') {
                ++at;
                while (at < in.size() && isSpace(in[at])) ++at;
                if (at < in.size() && (in[at] == '"' || in[at] == '\'')) {
                    const char quote = in[at++];
                    const auto end = std::min(in.find(quote, at), in.size());
                    value = in.substr(at, end - at);
                    // Without a closing quote the value runs to the end of the input, and the tag
                    // ends there.
                    at = std::min(end + 1, in.size());
                } else {
                    // A slash belongs to an unquoted value, so `href=/a/b` is read whole.
                    const auto start = at;
                    while (at < in.size() && !isSpace(in[at]) && in[at] != '>') ++at;
                    value = in.substr(start, at - start);
                }
            }
            // Names are written out unescaped, so one with any other character is dropped. An
            // attribute past a bound is dropped whole as well, not shortened.
            const bool wellNamed =
                !attribute.empty() && attribute.size() <= 64 && std::ranges::all_of(attribute, isNameChar);
            if (wellNamed && value.size() <= bounds.maxAttribute &&
                static_cast<int>(attributes.size()) < bounds.maxAttributes)
                attributes.push_back({lower(attribute), value});
        }
        if (isRawText(name)) return rawText(name);
        if (name == "html" || name == "head" || name == "body" || name == "frameset") {
            // The parser makes these itself; the body's own look is kept from its first tag.
            if (name == "body" && !bodySeen) {
                bodySeen = true;
                emitStart(name, attributes);
            }
            return;
        }
        // Comes before the depth test, since ending a paragraph or list item here can free the
        // level that the new element needs.
        closeBefore(name);
        if (name == "form" && isOpen("form")) return;
        // With `maxDepth` at 96, an element opening inside 95 others is kept and one inside 96 is
        // not. An element without content is then lost altogether.
        const bool tooDeep = static_cast<int>(open.size()) >= bounds.maxDepth;
        // A table too deep among tables goes with its rows and cells.
        const bool tooManyTables =
            name == "table" ? tables >= bounds.maxTables : isTablePart(name) && dropped["table"] > 0;
        if (tooDeep || tooManyTables) {
            // Flattened: the tag goes and its content stays. Its end tag then closes nothing that is open.
            if (!isVoid(name)) ++dropped[name];
            return;
        }
        // With a bound of 4000, the 4001st element is not written and ends the page.
        if (++elements > bounds.maxElements) {
            cut = true;
            return;
        }
        emitStart(name, attributes);
        if (isVoid(name)) return;
        open.push_back(name);
        if (name == "table") ++tables;
    }

    // Values are always written in double quotes, whatever the page used: `title='say "hi"'`
    // becomes `title="say &quot;hi&quot;"`. An `&` is left alone, or entities would be escaped
    // twice.
    void emitStart(const std::string& name, const std::vector<Attribute>& attributes) {
        out += '<';
        out += name;
        for (const auto& [attribute, value] : attributes) {
            out += ' ';
            out += attribute;
            out += "=\"";
            for (const char c : value) {
                if (c == '"') {
                    out += "&quot;";
                } else if (c == '<') {
                    out += "&lt;";
                } else {
                    out += c;
                }
            }
            out += '"';
        }
        out += '>';
    }

    /// Ends what the standard's parser would end before this start tag, so that it has nothing left to mend.
    void closeBefore(const std::string& name) {
        if (closesParagraph(name)) closeOpen("p", {"table", "td", "th", "caption", "button", "object", "marquee"});
        // The walls keep nested lists whole: in `<ul><li><ul><li>` the search from the second item
        // meets the inner `ul` first and leaves the outer item open.
        if (name == "li") closeOpen("li", {"ul", "ol", "table", "td", "th"});
        if (name == "dd" || name == "dt") {
            closeOpen("dd", {"dl", "table", "td", "th"});
            closeOpen("dt", {"dl", "table", "td", "th"});
        }
        if (isHeading(name) && !open.empty() && isHeading(open.back())) close();
        if (name == "a" || name == "nobr" || name == "button") closeOpen(name, {"table", "td", "th"});
        if (name == "option" || name == "optgroup") closeOpen("option", {"select", "table"});
        if (name == "optgroup") closeOpen("optgroup", {"select", "table"});
        if (name == "td" || name == "th" || name == "tr") {
            closeOpen("td", {"table"});
            closeOpen("th", {"table"});
        }
        if (name == "tr" || name == "tbody" || name == "thead" || name == "tfoot") closeOpen("tr", {"table"});
        if (name == "tbody" || name == "thead" || name == "tfoot") {
            for (const char* group : {"tbody", "thead", "tfoot"}) closeOpen(group, {"table"});
        }
        if (name == "table") closeOpen("caption", {"table"});
    }

    /// Closes everything down to the nearest open `name`, unless one of `walls` stands between.
    void closeOpen(std::string_view name, std::initializer_list<std::string_view> walls) {
        for (auto at = open.rbegin(); at != open.rend(); ++at) {
            if (*at == name) {
                // Counted before closing, because `close` pops the very vector that the iterator
                // walks.
                const auto count = at - open.rbegin() + 1;
                for (int i = 0; i < count; ++i) close();
                return;
            }
            if (isOneOf(*at, walls)) return;
        }
    }

    [[nodiscard]] bool isOpen(std::string_view name) const { return std::ranges::find(open, name) != open.end(); }

    void endTag(const std::string& name) {
        if (name == "br") {
            // Read as a line break, as browsers do.
            if (++elements > bounds.maxElements) {
                cut = true;
                return;
            }
            out += "<br>";
            return;
        }
        if (name == "p" && !isOpen("p")) return;
        // A flattened start tag left nothing in `open`. Without this count its end tag would close
        // an outer element of the same name.
        if (auto& flattened = dropped[name]; flattened > 0) {
            --flattened;
            return;
        }
        const auto found = std::ranges::find(open.rbegin(), open.rend(), name);
        if (found == open.rend()) return;
        // Whatever was opened inside closes with it: `<b><i>x</b>y</i>` becomes
        // `<b><i>x</i></b>y`, and the late `</i>` finds nothing to close.
        const auto count = found - open.rbegin() + 1;
        for (int i = 0; i < count; ++i) close();
    }

    // Needs at least one open element. `tables` is lowered here alone, so it matches the tables in
    // `open` however they end.
    void close() {
        out += "</";
        out += open.back();
        out += '>';
        if (open.back() == "table") --tables;
        open.pop_back();
    }

    // Expects `at` just behind the start tag. Only style sheets, the first title and the text of a
    // textarea are written; for the other names the content is skipped.
    void rawText(const std::string& name) {
        // The content runs to the first closing tag of the same name, in any case.
        std::size_t end = at;
        for (;;) {
            end = in.find("</", end);
            if (end == std::string_view::npos) {
                end = in.size();
                break;
            }
            if (lower(in.substr(end + 2, name.size())) == name) break;
            end += 2;
        }
        const auto content = in.substr(at, end - at);
        const auto close = end == in.size() ? in.size() : in.find('>', end);
        at = close == std::string_view::npos ? in.size() : close + 1;
        if (name == "style") {
            // The inner minimum keeps the unsigned subtraction from wrapping. With 30000 of 32768
            // bytes taken, 2768 are left for this sheet.
            const auto taken = fewSelectors(cutText(content, bounds.maxStyle - std::min(bounds.maxStyle, styleTaken)));
            styleTaken += taken.size();
            if (++elements > bounds.maxElements) {
                cut = true;
                return;
            }
            out += "<style>";
            // Written unescaped, as a style element holds raw text; the content was cut before its
            // first `</style`, so it cannot end the element early.
            out += taken;
            out += "</style>";
        } else if (name == "title" && !titleSeen) {
            titleSeen = true;
            out += "<title>";
            escaped(cutText(content, bounds.maxTitle));
            out += "</title>";
        } else if (name == "textarea") {
            text(content);
        }
    }

    void text(std::string_view content) {
        content = cutText(content, bounds.maxText);
        // Words are counted where one begins; the page ends before the first word past the bound.
        for (std::size_t i = 0; i < content.size(); ++i) {
            // A run's first character begins a word only if the text before did not end inside
            // one, so `<b>wo</b>rd` counts as one word although it comes in two runs.
            const bool begins = !isSpace(content[i]) && (i == 0 ? !inWord : isSpace(content[i - 1]));
            if (begins && ++words > bounds.maxWords) {
                escaped(content.substr(0, i));
                cut = true;
                return;
            }
        }
        // An empty run says nothing about word ends and leaves the flag as it was.
        if (!content.empty()) inWord = !isSpace(content.back());
        escaped(content);
    }

    /// A style sheet up to the end of the last rule that fits the page's selectors; one rule and each comma count.
    std::string_view fewSelectors(std::string_view sheet) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            if (sheet[i] == '}') kept = i + 1;
            if ((sheet[i] == '{' || sheet[i] == ',') && ++selectors > bounds.maxSelectors) return sheet.substr(0, kept);
        }
        return sheet;
    }

    // Only `<` could start a tag in the output. An `&` passes through, so the page's entities
    // still read as entities.
    void escaped(std::string_view content) {
        for (const char c : content) {
            if (c == '<') {
                out += "&lt;";
            } else {
                out += c;
            }
        }
    }

    std::string_view in;
    const PageBounds& bounds;
    // The reading position in `in`; it only moves forward.
    std::size_t at = 0;
    std::string out;
    // Names of the elements written and not yet closed, outermost first. Elements without content
    // and the body are not entered.
    std::vector<std::string> open;
    // For each name, the flattened start tags whose end tags have not come yet.
    std::map<std::string, int> dropped;
    int elements = 0;
    int tables = 0;
    std::size_t styleTaken = 0;
    bool bodySeen = false;
    bool titleSeen = false;
    int words = 0;
    bool inWord = false; // the text before ends inside a word
    int selectors = 0;
    bool cut = false;
};

} // namespace

std::string tamePage(std::string_view html, const PageBounds& bounds) {
    return Tamer(html, bounds).run();
}

// `html` must stay unchanged until the output is destroyed, since Gumbo's nodes point into it. The
// parser supplies html, head and body itself, and they count: `<p><b>x</b></p>` gives 5 elements
// and a depth of 4.
PageShape shapeOf(const std::string& html) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // each error keeps a copy of the open elements
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    PageShape shape;
    struct Step {
        const GumboNode* node;
        int depth;
    };
    // A stack on the heap replaces recursion, so a deeply nested page cannot exhaust the call
    // stack.
    std::vector<Step> steps{{output->root, 1}};
    while (!steps.empty()) {
        const auto [node, depth] = steps.back();
        steps.pop_back();
        // Text, comments and the like are neither counted nor entered. A template keeps its
        // children in the same `element` member.
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
        ++shape.elements;
        shape.depth = std::max(shape.depth, depth);
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            steps.push_back({static_cast<const GumboNode*>(children.data[i]), depth + 1});
    }
    // Frees all nodes, so it must follow the walk, and it takes the options that the output was
    // made with.
    gumbo_destroy_output(&options, output);
    return shape;
}

} // namespace vellmoor
