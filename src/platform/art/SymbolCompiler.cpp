#include "platform/art/SymbolCompiler.h"

#include "platform/art/ArtSyntax.h"
#include "platform/art/SvgPicture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace vellmoor {

namespace {

using art::Key;

/// Inherited presentation attributes, each with the file whose references it may hold.
struct StyleValue {
    std::string value;
    const Sheet* sheet = nullptr;
};
using Style = std::map<std::string, StyleValue, std::less<>>;
/// The `data-` attributes of an element, without the prefix, with those taken through `data-like`.
using Data = std::map<std::string, std::string, std::less<>>;

constexpr std::string_view inherited[] = {"fill",
                                          "fill-opacity",
                                          "fill-rule",
                                          "stroke",
                                          "stroke-width",
                                          "stroke-linecap",
                                          "stroke-linejoin",
                                          "stroke-miterlimit",
                                          "stroke-dasharray",
                                          "stroke-dashoffset",
                                          "stroke-opacity",
                                          "font-family",
                                          "font-size",
                                          "font-weight",
                                          "font-style",
                                          "font-stretch",
                                          "text-anchor",
                                          "letter-spacing",
                                          "word-spacing",
                                          "color",
                                          "visibility",
                                          "paint-order",
                                          "clip-rule",
                                          "dominant-baseline",
                                          "direction",
                                          "shape-rendering",
                                          "text-rendering",
                                          "image-rendering"};

constexpr std::string_view liveAttributes[] = {"name", "is",     "hidden",  "mask", "tint", "frames",
                                               "keys", "length", "actions", "loop", "spin", "phase"};

constexpr std::string_view ignoredTags[] = {"defs", "title", "desc", "metadata"};

bool isInherited(std::string_view name) {
    return std::find(std::begin(inherited), std::end(inherited), name) != std::end(inherited);
}

bool isIgnored(std::string_view tag) {
    return std::find(std::begin(ignoredTags), std::end(ignoredTags), tag) != std::end(ignoredTags);
}

std::string_view tagOf(pugi::xml_node node) {
    return node.name();
}

std::string hrefOf(pugi::xml_node node) {
    if (const auto href = node.attribute("href"); !href.empty()) return href.value();
    return node.attribute("xlink:href").value();
}

/// A length attribute such as "12" or "12px"; the first of a list.
double lengthOf(pugi::xml_node node, const char* name) {
    std::string_view text = art::trim(node.attribute(name).value());
    text = text.substr(0, text.find_first_of(" ,"));
    if (text.ends_with("px")) text.remove_suffix(2);
    return art::parseNumber(text).value_or(0);
}

std::string numberText(double value) {
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}

std::string matrixText(const Matrix& m) {
    return "matrix(" + numberText(m.a) + " " + numberText(m.b) + " " + numberText(m.c) + " " + numberText(m.d) + " " +
           numberText(m.tx) + " " + numberText(m.ty) + ")";
}

/// The origin that an element's own attributes give it, within its `transform`.
Point originOf(pugi::xml_node node) {
    const auto tag = tagOf(node);
    if (tag == "use" || tag == "rect" || tag == "text" || tag == "image")
        return {lengthOf(node, "x"), lengthOf(node, "y")};
    if (tag == "circle" || tag == "ellipse") return {lengthOf(node, "cx"), lengthOf(node, "cy")};
    return {};
}

void substitute(pugi::xml_node node, const std::string& number) {
    const auto replaced = [&](std::string text) {
        for (auto at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + number.size()))
            text.replace(at, 3, number);
        return text;
    };
    for (auto attribute : node.attributes())
        if (std::string_view(attribute.value()).find("{n}") != std::string_view::npos)
            attribute.set_value(replaced(attribute.value()).c_str());
    for (auto child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            child.set_value(replaced(child.value()).c_str());
        else if (child.type() == pugi::node_element)
            substitute(child, number);
    }
}

/// A clip's frames, and the placements that follow them, whose poses are known once its length is.
struct Timeline {
    struct Pending {
        std::shared_ptr<Symbol> owner;
        std::size_t index = 0;
        std::vector<Key> keys;
        std::optional<art::FrameSet> frames;
        std::string where;
    };

    int declared = 0;
    int highest = 1;
    std::vector<Pending> pending;
};

/// Whether a compiled symbol has a child at a dotted path, looking through unnamed groups as the runtime does.
bool hasPath(const Symbol& symbol, std::string_view path) {
    const auto dot = path.find('.');
    const auto first = path.substr(0, dot);
    const std::function<const Placement*(const Symbol&)> find = [&](const Symbol& in) -> const Placement* {
        for (const auto& child : in.children) {
            if (child.name == first) return &child;
            if (child.name.empty()) {
                if (const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&child.content)) {
                    if (const auto* found = find(**inner)) return found;
                }
            }
        }
        return nullptr;
    };
    const auto* found = find(symbol);
    if (!found) return false;
    if (dot == std::string_view::npos) return true;
    const auto* inner = std::get_if<std::shared_ptr<const Symbol>>(&found->content);
    return inner && hasPath(**inner, path.substr(dot + 1));
}

Placement* findDirect(Symbol& symbol, std::string_view name) {
    for (auto& child : symbol.children)
        if (child.name == name) return &child;
    return nullptr;
}

} // namespace

/// The state of one compilation: where it is, for the messages, and the scratch copies that repeats make.
struct SymbolCompiler::Work {
    struct Scope {
        const Sheet* sheet = nullptr;
        Style style;
        std::string symbol;
        std::string owner;
    };

    SymbolCompiler& compiler;
    pugi::xml_document scratch;
    std::map<const void*, ArtElement> copiedFrom;
    std::map<const void*, bool> liveness;

    explicit Work(SymbolCompiler& compiler) : compiler(compiler) {}

    // Messages

    [[nodiscard]] std::string where(pugi::xml_node node, const Sheet* fallback) const {
        for (auto at = node; at; at = at.parent()) {
            if (const auto found = copiedFrom.find(at.internal_object()); found != copiedFrom.end())
                return found->second.sheet->where(found->second.node);
        }
        for (const auto& sheet : compiler.sheets.sheets())
            if (node.root() == sheet->document) return sheet->where(node);
        return fallback ? fallback->name : "";
    }

    [[nodiscard]] static std::string describe(pugi::xml_node node) {
        std::string text = "<" + std::string(node.name());
        for (const char* name : {"data-name", "id", "href", "xlink:href"}) {
            if (const auto attribute = node.attribute(name); !attribute.empty()) {
                text += std::string(" ") + name + "=\"" + attribute.value() + "\"";
                break;
            }
        }
        return text + ">";
    }

    [[noreturn]] void fail(pugi::xml_node node, const Scope& scope, const std::string& message) const {
        throw ArtError(where(node, scope.sheet) + ": " + scope.symbol + ": " + describe(node) + ": " + message);
    }

    template <class Parse>
    auto parsed(pugi::xml_node node, const Scope& scope, std::string_view attribute, Parse parse) const {
        try {
            return parse();
        } catch (const std::invalid_argument& error) {
            fail(node, scope, "data-" + std::string(attribute) + ": " + error.what());
        }
    }

    // References and attributes

    ArtElement resolve(pugi::xml_node node, const Scope& scope, std::string_view reference) const {
        try {
            return compiler.sheets.resolve(*scope.sheet, reference);
        } catch (const std::invalid_argument& error) {
            fail(node, scope, error.what());
        }
    }

    Data dataOf(pugi::xml_node node, const Scope& scope, int depth = 0) const {
        Data data;
        std::string like;
        for (auto attribute : node.attributes()) {
            const std::string_view name = attribute.name();
            if (!name.starts_with("data-")) continue;
            if (name == "data-like")
                like = attribute.value();
            else
                data.emplace(name.substr(5), attribute.value());
        }
        if (!like.empty()) {
            if (depth > 16) fail(node, scope, "data-like goes round in a circle");
            const auto model = resolve(node, scope, like);
            Scope there = scope;
            there.sheet = model.sheet;
            for (auto& [name, value] : dataOf(model.node, there, depth + 1)) data.emplace(name, value);
        }
        return data;
    }

    static Style merged(Style style, pugi::xml_node node, const Sheet* sheet) {
        for (auto attribute : node.attributes())
            if (isInherited(attribute.name())) style[attribute.name()] = StyleValue{attribute.value(), sheet};
        return style;
    }

    Matrix ownMatrix(pugi::xml_node node, const Scope& scope) const {
        Matrix matrix;
        if (const auto transform = node.attribute("transform"); !transform.empty()) {
            try {
                matrix = art::parseTransform(transform.value());
            } catch (const std::invalid_argument& error) {
                fail(node, scope, error.what());
            }
        }
        const auto origin = originOf(node);
        return art::multiply(matrix, Matrix{1, 0, 0, 1, origin.x, origin.y});
    }

    int wholeNumber(pugi::xml_node node, const Scope& scope, const Data& data, const char* name, int least) const {
        const auto value = art::parseNumber(data.at(name));
        if (!value || *value != std::floor(*value) || *value < least)
            fail(node, scope,
                 "data-" + std::string(name) + " wants a whole number of at least " + std::to_string(least));
        return static_cast<int>(*value);
    }

    // Liveness and repeats

    bool isLive(pugi::xml_node node, const Scope& scope, int depth = 0) {
        if (const auto known = liveness.find(node.internal_object()); known != liveness.end()) return known->second;
        if (depth > 32) fail(node, scope, "refers to itself");
        bool live = false;
        if (node.attribute("data-still").empty()) {
            const auto data = dataOf(node, scope);
            live = std::any_of(std::begin(liveAttributes), std::end(liveAttributes),
                               [&](std::string_view name) { return data.contains(name); });
            if (!live && tagOf(node) == "use") {
                const auto target = resolve(node, scope, hrefOf(node));
                Scope there = scope;
                there.sheet = target.sheet;
                live = SheetSet::isSymbol(target.node) || isLive(target.node, there, depth + 1);
            }
            for (auto child : node.children()) {
                if (live) break;
                if (child.type() == pugi::node_element && !isIgnored(tagOf(child)))
                    live = isLive(child, scope, depth + 1);
            }
        }
        liveness[node.internal_object()] = live;
        return live;
    }

    /// The element itself, or the copies that its `data-repeat` asks for.
    std::vector<pugi::xml_node> expanded(pugi::xml_node node, const Scope& scope) {
        const auto repeat = node.attribute("data-repeat");
        if (repeat.empty()) return {node};
        const auto count = art::parseNumber(repeat.value());
        if (!count || *count < 1 || *count != std::floor(*count))
            fail(node, scope, "data-repeat wants a whole number of at least 1");
        const std::string step = node.attribute("data-step").value();
        if (!step.empty()) (void)parsed(node, scope, "step", [&] { return art::parseTransform(step); });
        int stagger = 0;
        if (const auto text = node.attribute("data-stagger"); !text.empty()) {
            const auto value = art::parseNumber(text.value());
            if (!value || *value != std::floor(*value)) fail(node, scope, "data-stagger wants a whole number");
            stagger = static_cast<int>(*value);
        }
        // Messages about a copy name the line of the element that was repeated.
        ArtElement origin{nullptr, node};
        if (const auto found = copiedFrom.find(node.internal_object()); found != copiedFrom.end())
            origin = found->second;
        for (const auto& sheet : compiler.sheets.sheets())
            if (node.root() == sheet->document) origin.sheet = sheet.get();
        std::vector<pugi::xml_node> copies;
        for (int n = 1; n <= static_cast<int>(*count); ++n) {
            auto copy = scratch.append_copy(node);
            if (origin.sheet) copiedFrom[copy.internal_object()] = origin;
            for (const char* name : {"data-repeat", "data-step", "data-stagger"}) copy.remove_attribute(name);
            substitute(copy, std::to_string(n));
            std::string transform;
            for (int i = 1; i < n; ++i) transform += step + " ";
            transform += node.attribute("transform").value();
            if (!art::trim(transform).empty()) {
                if (copy.attribute("transform").empty()) copy.append_attribute("transform");
                copy.attribute("transform").set_value(transform.c_str());
            }
            if (stagger != 0) copy.append_attribute("data-shift").set_value((n - 1) * stagger);
            copies.push_back(copy);
        }
        return copies;
    }

    std::vector<pugi::xml_node> childrenOf(pugi::xml_node node, const Scope& scope) {
        std::vector<pugi::xml_node> children;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element || isIgnored(tagOf(child))) continue;
            if (tagOf(child) == "style" || tagOf(child) == "script")
                fail(child, scope, "the art has no style sheets or scripts");
            for (auto each : expanded(child, scope)) children.push_back(each);
        }
        return children;
    }

    // Drawings

    /// Builds one small SVG document: the drawing, the pieces that it refers to, and the style that it inherits.
    class Drawing {
    public:
        Drawing(Work& work, const Scope& scope) : work(work), scope(scope) {
            svg = document.append_child("svg");
            svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
            svg.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
            svg.append_attribute("overflow") = "visible";
            defs = svg.append_child("defs");
            body = svg.append_child("g");
            body.append_attribute("id") = SvgPicture::drawingId;
            for (const auto& [name, value] : scope.style)
                body.append_attribute(name.c_str()) = rewritten(value.value, *value.sheet, body).c_str();
        }

        pugi::xml_node body;

        /// A copy of plain drawing. `still` drops what a still copy leaves out.
        pugi::xml_node copy(pugi::xml_node source, const Sheet& sheet, pugi::xml_node into, bool still) {
            Scope here = scope;
            here.sheet = &sheet;
            const auto tag = tagOf(source);
            if (still) {
                const auto data = work.dataOf(source, here);
                if ((data.contains("is") && data.at("is") == "guide") || data.contains("hidden")) return {};
                if (data.contains("frames")) {
                    const auto frames =
                        work.parsed(source, here, "frames", [&] { return art::parseFrames(data.at("frames")); });
                    if (!frames.contains(1)) return {};
                }
            }
            const bool stillHere = still || !source.attribute("data-still").empty();
            if (tag == "use" && stillHere) {
                const auto target = work.resolve(source, here, hrefOf(source));
                Scope there = here;
                there.sheet = target.sheet;
                if (SheetSet::isSymbol(target.node) || work.isLive(target.node, there)) {
                    // A still copy of something live is drawn in place, without its animation.
                    auto group = into.append_child("g");
                    for (auto attribute : source.attributes())
                        if (isInherited(attribute.name()) || std::string_view(attribute.name()) == "opacity")
                            group.append_attribute(attribute.name()) =
                                rewritten(attribute.value(), sheet, source).c_str();
                    group.append_attribute("transform") = matrixText(work.ownMatrix(source, here)).c_str();
                    copy(target.node, *target.sheet, group, true);
                    return group;
                }
            }
            auto element = into.append_child(source.name());
            for (auto attribute : source.attributes()) {
                const std::string_view name = attribute.name();
                if (name == "id" || name.starts_with("data-") || name == "xmlns" || name.starts_with("xmlns:"))
                    continue;
                if (name == "href" || name == "xlink:href") {
                    element.append_attribute("xlink:href") = ("#" + import(sheet, attribute.value(), source)).c_str();
                    continue;
                }
                element.append_attribute(attribute.name()) = rewritten(attribute.value(), sheet, source).c_str();
            }
            for (auto child : source.children()) {
                if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                    element.append_child(child.type()).set_value(child.value());
                } else if (child.type() == pugi::node_element) {
                    if (tagOf(child) == "title" || tagOf(child) == "desc" || tagOf(child) == "metadata") continue;
                    for (auto each : work.expanded(child, here)) copy(each, sheet, element, stillHere);
                }
            }
            return element;
        }

        [[nodiscard]] std::string text() const {
            std::ostringstream out;
            document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
            return out.str();
        }

    private:
        /// The id that a piece of the art has in this document, copying it in when it is first named.
        std::string import(const Sheet& sheet, std::string_view reference, pugi::xml_node user) {
            Scope here = scope;
            here.sheet = &sheet;
            const auto target = work.resolve(user, here, reference);
            const auto key = std::make_pair(target.sheet, std::string(target.node.attribute("id").value()));
            if (const auto known = imported.find(key); known != imported.end()) return known->second;
            const auto id = "p" + std::to_string(imported.size() + 1);
            imported.emplace(key, id);
            auto copied = copy(target.node, *target.sheet, defs, false);
            if (copied) copied.prepend_attribute("id") = id.c_str();
            return id;
        }

        /// Rewrites each `url(#id)` of a value to the piece's id in this document.
        std::string rewritten(const std::string& value, const Sheet& sheet, pugi::xml_node user) {
            std::string result;
            std::size_t at = 0;
            while (true) {
                const auto open = value.find("url(", at);
                if (open == std::string::npos) break;
                const auto close = value.find(')', open);
                if (close == std::string::npos) break;
                std::string reference(art::trim(std::string_view(value).substr(open + 4, close - open - 4)));
                if (reference.size() >= 2 && (reference.front() == '\'' || reference.front() == '"'))
                    reference = reference.substr(1, reference.size() - 2);
                result += value.substr(at, open - at) + "url(#" + import(sheet, reference, user) + ")";
                at = close + 1;
            }
            return result + value.substr(at);
        }

        Work& work;
        const Scope& scope;
        pugi::xml_document document;
        pugi::xml_node svg;
        pugi::xml_node defs;
        std::map<std::pair<const Sheet*, std::string>, std::string> imported;
    };

    ImagePtr picture(const Drawing& drawing, pugi::xml_node first, const Scope& scope) {
        auto text = drawing.text();
        if (const auto known = compiler.drawings.find(text); known != compiler.drawings.end()) return known->second;
        auto made = std::make_shared<SvgPicture>(text, where(first, scope.sheet) + ": " + scope.symbol);
        compiler.drawings.emplace(std::move(text), made);
        return made;
    }

    ImagePtr pictureOfRun(const std::vector<pugi::xml_node>& run, const Scope& scope) {
        Drawing drawing(*this, scope);
        for (auto node : run) drawing.copy(node, *scope.sheet, drawing.body, false);
        return picture(drawing, run.front(), scope);
    }

    /// A live element without live content, drawn about its own origin.
    ImagePtr pictureOfLeaf(pugi::xml_node node, const Scope& scope) {
        Drawing drawing(*this, scope);
        auto copy = drawing.copy(node, *scope.sheet, drawing.body, false);
        for (const char* name : {"transform", "opacity", "x", "y", "cx", "cy"}) copy.remove_attribute(name);
        return picture(drawing, node, scope);
    }

    // Symbols

    static void finish(Timeline& timeline, int length) {
        for (auto& pending : timeline.pending) {
            auto& placement = pending.owner->children[pending.index];
            const auto late = [&](int frame) {
                throw ArtError(pending.where + ": frame " + std::to_string(frame) + " lies past the length " +
                               std::to_string(length) + " of its timeline");
            };
            if (!pending.keys.empty()) {
                if (timeline.declared && pending.keys.back().frame > length) late(pending.keys.back().frame);
                for (int frame = 1; frame <= length; ++frame)
                    placement.poses.push_back(art::poseAt(pending.keys, placement.pose, frame));
            }
            if (pending.frames) {
                for (const auto& range : pending.frames->ranges)
                    if (timeline.declared && std::max(range.first, range.last) > length)
                        late(std::max(range.first, range.last));
                for (int frame = 1; frame <= length; ++frame)
                    placement.showsOn.push_back(pending.frames->contains(frame));
            }
        }
    }

    void checkActions(const Symbol& symbol, pugi::xml_node node, const Scope& scope) const {
        for (const auto& action : symbol.actions) {
            if (action.frame > symbol.length || action.destination > symbol.length)
                fail(node, scope,
                     "data-actions: frame " + std::to_string(std::max(action.frame, action.destination)) +
                         " lies past the length " + std::to_string(symbol.length));
            if (!action.target.empty() && !hasPath(symbol, action.target))
                fail(node, scope, "data-actions: there is no child '" + action.target + "'");
        }
    }

    void checkMasks(const Symbol& symbol, pugi::xml_node node, const Scope& scope) const {
        for (const auto& child : symbol.children) {
            if (child.mask.empty()) continue;
            const bool found = std::any_of(symbol.children.begin(), symbol.children.end(),
                                           [&](const Placement& other) { return other.name == child.mask; });
            if (!found) fail(node, scope, "data-mask: no sibling is called '" + child.mask + "'");
        }
    }

    void compileChildren(pugi::xml_node parent, const Scope& scope, const std::shared_ptr<Symbol>& into,
                         Timeline& timeline) {
        std::vector<pugi::xml_node> run;
        const auto flush = [&] {
            if (run.empty()) return;
            Placement placement;
            placement.content = pictureOfRun(run, scope);
            into->children.push_back(std::move(placement));
            run.clear();
        };
        for (auto child : childrenOf(parent, scope)) {
            if (isLive(child, scope)) {
                flush();
                place(child, scope, into, timeline);
            } else {
                run.push_back(child);
            }
        }
        flush();
        checkMasks(*into, parent, scope);
    }

    Placement::Text textField(pugi::xml_node node, const Scope& scope, const Style& style, const Data& data) const {
        const auto styled = [&](const char* name) -> std::string {
            if (const auto own = node.attribute(name); !own.empty()) return own.value();
            const auto found = style.find(name);
            return found == style.end() ? std::string() : found->second.value;
        };
        Placement::Text field;
        auto& text = field.style;
        std::string family = styled("font-family");
        family = family.substr(0, family.find(','));
        family.erase(std::remove(family.begin(), family.end(), '\''), family.end());
        family.erase(std::remove(family.begin(), family.end(), '"'), family.end());
        if (!art::trim(family).empty()) text.font = std::string(art::trim(family));
        const std::string sizeText = styled("font-size");
        std::string_view size = art::trim(sizeText);
        if (size.ends_with("px")) size.remove_suffix(2);
        text.size = size.empty() ? 16 : art::parseNumber(size).value_or(0);
        if (text.size <= 0) fail(node, scope, "font-size is not a size");
        const auto weight = styled("font-weight");
        text.bold = weight == "bold" || weight == "bolder" || art::parseNumber(weight).value_or(400) >= 600;
        const auto fill = styled("fill");
        const auto colour = fill.empty() ? std::optional<Colour>(0) : art::parseColour(fill);
        if (!colour) fail(node, scope, "a text field needs a plain fill colour, not '" + fill + "'");
        text.colour = *colour;
        const auto anchor = styled("text-anchor");
        text.align = anchor == "middle" ? TextStyle::Align::Centre
                     : anchor == "end"  ? TextStyle::Align::Right
                                        : TextStyle::Align::Left;
        if (!data.contains("width")) fail(node, scope, "a text field needs data-width");
        const auto width = art::parseNumber(data.at("width"));
        if (!width || *width <= 0) fail(node, scope, "data-width is not a width");
        text.width = *width;
        if (data.contains("lines")) text.lines = wholeNumber(node, scope, data, "lines", 1);
        if (data.contains("leading")) {
            const auto leading = art::parseNumber(data.at("leading"));
            if (!leading || *leading <= 0) fail(node, scope, "data-leading is not a spacing");
            text.lineHeight = *leading;
        }
        text.middle = data.contains("middle");
        if (data.contains("outline")) {
            const auto parts = art::split(data.at("outline"), ' ');
            const auto edge = parts.empty() ? std::nullopt : art::parseColour(parts[0]);
            const auto thickness = parts.size() == 2 ? art::parseNumber(parts[1]) : std::nullopt;
            if (!edge || !thickness || *thickness <= 0) fail(node, scope, "data-outline wants a colour and a width");
            text.outlineColour = *edge;
            text.outlineWidth = *thickness;
        }
        std::string content;
        const std::function<void(pugi::xml_node)> gather = [&](pugi::xml_node at) {
            for (auto child : at.children()) {
                if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                    content += child.value();
                else if (child.type() == pugi::node_element)
                    gather(child);
            }
        };
        gather(node);
        field.text = std::string(art::trim(content));
        return field;
    }

    /// Wraps content in a clip of its own timeline that moves it frame by frame.
    static std::shared_ptr<Symbol> looped(std::string name, Placement inner, int length) {
        auto wrapper = std::make_shared<Symbol>();
        wrapper->name = std::move(name);
        wrapper->length = length;
        wrapper->children.push_back(std::move(inner));
        return wrapper;
    }

    void place(pugi::xml_node node, const Scope& scope, const std::shared_ptr<Symbol>& into, Timeline& timeline) {
        enum class Kind { SymbolUse, Text, Group, Leaf };
        Matrix outer;
        Style style = scope.style;
        Scope at = scope;
        Data data = dataOf(node, scope);
        auto element = node;
        Kind kind = Kind::Leaf;
        ArtElement used;
        // A <use> of a live piece stands for that piece, with the use's own attributes laid over it.
        for (int depth = 0;; ++depth) {
            if (depth > 32) fail(node, scope, "refers to itself");
            if (tagOf(element) == "use") {
                const auto target = resolve(element, at, hrefOf(element));
                if (SheetSet::isSymbol(target.node)) {
                    kind = Kind::SymbolUse;
                    used = target;
                    break;
                }
                Scope there = at;
                there.sheet = target.sheet;
                if (isLive(target.node, there)) {
                    outer = art::multiply(outer, ownMatrix(element, at));
                    style = merged(style, element, at.sheet);
                    for (auto& [name, value] : dataOf(target.node, there)) data.emplace(name, value);
                    element = target.node;
                    at = there;
                    continue;
                }
                kind = Kind::Leaf;
            } else if (tagOf(element) == "text") {
                kind = Kind::Text;
            } else if (tagOf(element) == "g" || tagOf(element) == "svg" || tagOf(element) == "a") {
                kind = Kind::Group;
            }
            break;
        }
        at.style = style;

        Placement placement;
        if (data.contains("name")) placement.name = data.at("name");
        const auto pose = art::poseOf(art::multiply(outer, ownMatrix(element, at)));
        if (!pose) fail(node, scope, "a live element may move, turn and scale, but not skew");
        placement.pose = *pose;
        if (const auto opacity = element.attribute("opacity"); !opacity.empty())
            placement.pose.alpha = std::clamp(art::parseNumber(opacity.value()).value_or(1), 0.0, 1.0);

        if (data.contains("is")) {
            const auto& role = data.at("is");
            if (role == "button")
                placement.role = Placement::Role::Button;
            else if (role == "decor")
                placement.role = Placement::Role::Decor;
            else if (role == "guide")
                placement.role = Placement::Role::Guide;
            else
                fail(node, scope, "data-is must be button, decor or guide, not '" + role + "'");
        }
        placement.hidden = data.contains("hidden") || placement.role == Placement::Role::Guide;
        if (data.contains("mask")) placement.mask = data.at("mask");
        if (data.contains("tint")) {
            const auto parts = art::split(data.at("tint"), ' ');
            const auto colour = parts.empty() ? std::nullopt : art::parseColour(parts[0]);
            const auto amount = parts.size() == 2 ? art::parseNumber(parts[1]) : std::nullopt;
            if (!colour || !amount || *amount < 0 || *amount > 1)
                fail(node, scope, "data-tint wants a colour and an amount from 0 to 1");
            for (int channel = 0; channel < 3; ++channel) {
                const double value = (*colour >> (16 - 8 * channel)) & 0xFF;
                placement.tint.multiplier[channel] = static_cast<float>(1 - *amount);
                placement.tint.offset[channel] = static_cast<float>(value * *amount);
            }
        }

        // What it shows.
        const std::string ownName =
            scope.owner + "." + (placement.name.empty() ? std::string(tagOf(element)) : placement.name);
        int ownLength = 0;
        if (kind == Kind::SymbolUse) {
            const std::string name = used.node.attribute("id").value();
            if (data.contains("length") || data.contains("actions"))
                fail(node, scope, "a placed symbol keeps its own length and actions");
            placement.content = compiler.symbol(name);
        } else if (kind == Kind::Text) {
            placement.content = textField(element, at, style, data);
        } else {
            auto symbol = std::make_shared<Symbol>();
            symbol->name = ownName;
            symbol->role = placement.role;
            if (data.contains("length")) ownLength = wholeNumber(node, scope, data, "length", 1);
            Timeline own;
            own.declared = ownLength;
            Timeline& inner = ownLength ? own : timeline;
            Scope content = at;
            content.owner = ownName;
            if (kind == Kind::Group) {
                content.style = merged(style, element, at.sheet);
                compileChildren(element, content, symbol, inner);
            } else {
                Placement drawing;
                drawing.content = pictureOfLeaf(element, content);
                symbol->children.push_back(std::move(drawing));
            }
            if (data.contains("actions")) {
                if (!ownLength) fail(node, scope, "data-actions needs a data-length on the same element");
                symbol->actions = parsed(node, scope, "actions", [&] { return art::parseActions(data.at("actions")); });
            }
            symbol->length = ownLength;
            if (ownLength) finish(own, ownLength);
            checkActions(*symbol, node, scope);
            if (placement.role == Placement::Role::Button) {
                if (auto* area = findDirect(*symbol, "kakudai")) area->hidden = true;
            }
            placement.content = symbol;
        }

        std::vector<Key> keys;
        if (data.contains("keys")) keys = parsed(node, scope, "keys", [&] { return art::parseKeys(data.at("keys")); });
        std::optional<art::FrameSet> frames;
        if (data.contains("frames"))
            frames = parsed(node, scope, "frames", [&] { return art::parseFrames(data.at("frames")); });
        int shift = 0;
        if (data.contains("shift")) shift = static_cast<int>(art::parseNumber(data.at("shift")).value_or(0));

        bool ownTimeline = ownLength > 0;
        if (const auto* symbol = std::get_if<std::shared_ptr<const Symbol>>(&placement.content))
            ownTimeline = ownTimeline || (*symbol)->length > 1;
        if (data.contains("loop")) {
            const int loop = wholeNumber(node, scope, data, "loop", 1);
            if (keys.empty()) fail(node, scope, "data-loop needs data-keys to loop");
            if (keys.back().frame > loop + 1)
                fail(node, scope,
                     "data-keys: frame " + std::to_string(keys.back().frame) + " lies past the loop of " +
                         std::to_string(loop) + " (and its closing key " + std::to_string(loop + 1) + ")");
            Placement inner;
            inner.content = placement.content;
            for (int frame = 1; frame <= loop; ++frame) inner.poses.push_back(art::poseAt(keys, Pose{}, frame));
            placement.content = std::shared_ptr<const Symbol>(looped(ownName + "~loop", std::move(inner), loop));
            keys.clear();
            ownTimeline = true;
        }
        if (data.contains("spin")) {
            const auto spin = art::parseNumber(data.at("spin"));
            if (!spin || *spin == 0 || *spin != std::floor(*spin))
                fail(node, scope, "data-spin wants a whole number of frames other than 0");
            const int frames = static_cast<int>(std::abs(*spin));
            Placement inner;
            inner.content = placement.content;
            for (int frame = 1; frame <= frames; ++frame) {
                Pose turned;
                turned.rotation = 360.0 * (frame - 1) / *spin;
                inner.poses.push_back(turned);
            }
            placement.content = std::shared_ptr<const Symbol>(looped(ownName + "~spin", std::move(inner), frames));
            ownTimeline = true;
        }
        if (data.contains("phase")) placement.phase = wholeNumber(node, scope, data, "phase", 1);
        if (shift != 0) {
            if (ownTimeline) placement.phase = std::max(1, placement.phase + shift);
            for (auto& key : keys) key.frame += shift;
            if (frames) {
                for (auto& range : frames->ranges) {
                    range.first += shift;
                    if (range.last) range.last += shift;
                }
            }
            if ((!keys.empty() && keys.front().frame < 1) || (frames && frames->ranges.front().first < 1))
                fail(node, scope, "data-stagger moves a frame before frame 1");
        }
        if (const auto* symbol = std::get_if<std::shared_ptr<const Symbol>>(&placement.content);
            symbol && (*symbol)->length > 0 && placement.phase > (*symbol)->length) {
            placement.phase = (placement.phase - 1) % (*symbol)->length + 1;
        }

        if (!keys.empty() || frames) {
            Timeline::Pending pending;
            pending.owner = into;
            pending.index = into->children.size();
            pending.where = where(node, scope.sheet) + ": " + scope.symbol + ": " + describe(node);
            if (!keys.empty()) timeline.highest = std::max(timeline.highest, keys.back().frame);
            if (frames) timeline.highest = std::max(timeline.highest, frames->highest());
            pending.keys = std::move(keys);
            pending.frames = std::move(frames);
            timeline.pending.push_back(std::move(pending));
        }
        into->children.push_back(std::move(placement));
    }

    std::shared_ptr<Symbol> compileSymbol(const ArtElement& element, const std::string& name) {
        auto symbol = std::make_shared<Symbol>();
        symbol->name = name;
        Scope scope;
        scope.sheet = element.sheet;
        scope.symbol = name;
        scope.owner = name;
        scope.style =
            merged(merged({}, element.sheet->document.document_element(), element.sheet), element.node, element.sheet);
        const auto data = dataOf(element.node, scope);
        if (data.contains("is")) {
            const auto& role = data.at("is");
            if (role == "button")
                symbol->role = Placement::Role::Button;
            else if (role == "decor")
                symbol->role = Placement::Role::Decor;
            else if (role == "guide")
                symbol->role = Placement::Role::Guide;
            else
                fail(element.node, scope, "data-is must be button, decor or guide, not '" + role + "'");
        }
        Timeline timeline;
        if (data.contains("length")) timeline.declared = wholeNumber(element.node, scope, data, "length", 1);
        compileChildren(element.node, scope, symbol, timeline);
        if (data.contains("actions")) {
            symbol->actions =
                parsed(element.node, scope, "actions", [&] { return art::parseActions(data.at("actions")); });
        }
        int length = timeline.declared;
        if (!length) {
            length = timeline.highest;
            for (const auto& action : symbol->actions) length = std::max({length, action.frame, action.destination});
        }
        symbol->length = length;
        finish(timeline, length);
        checkActions(*symbol, element.node, scope);
        if (symbol->role == Placement::Role::Button) {
            if (auto* area = findDirect(*symbol, "kakudai")) area->hidden = true;
        }
        return symbol;
    }
};

SymbolCompiler::SymbolCompiler(const SheetSet& sheets) : sheets(sheets), work(std::make_unique<Work>(*this)) {}

SymbolCompiler::~SymbolCompiler() = default;

std::shared_ptr<const Symbol> SymbolCompiler::symbol(std::string_view name) {
    if (const auto found = compiled.find(name); found != compiled.end()) return found->second;
    const auto element = sheets.symbol(name);
    if (!element) throw ArtError("no art file has the symbol '" + std::string(name) + "'");
    if (compiling.contains(name)) {
        throw ArtError(element.sheet->where(element.node) + ": " + std::string(name) + ": places itself");
    }
    compiling.emplace(name);
    std::shared_ptr<Symbol> made;
    try {
        made = work->compileSymbol(element, std::string(name));
    } catch (...) {
        compiling.erase(compiling.find(name));
        throw;
    }
    compiling.erase(compiling.find(name));
    return compiled.emplace(std::string(name), std::move(made)).first->second;
}

std::vector<std::shared_ptr<const SvgPicture>> SymbolCompiler::pictures() const {
    std::vector<std::shared_ptr<const SvgPicture>> all;
    for (const auto& [text, picture] : drawings) all.push_back(picture);
    return all;
}

} // namespace vellmoor
