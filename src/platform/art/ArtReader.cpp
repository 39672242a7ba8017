/*
 * Answers the compiler's questions about single SVG elements: which data and style they carry,
 * where they stand, whether they become nodes and which children they have. Text parsing is left
 * to ArtSyntax, whose `std::invalid_argument` is turned here into an `ArtError` with its place.
 * Copies made for `data-repeat` live in the reader's own `scratch` document, and `copiedFrom`
 * leads from them back to the source element for messages. Copies and liveness answers are kept by
 * node address, so they belong to this one reader.
 */
#include "platform/art/ArtReader.h"

#include "platform/art/ArtSyntax.h"
#include "runtime/display/Symbol.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vellmoor::art {

namespace {

// `merged` hands these down from parent to child. `opacity` and `transform` are absent because SVG
// does not inherit them: they apply to an element as a whole, and handing them down would apply
// them twice.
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

// Written without the `data-` prefix, as `dataOf` stores them. Any one of them makes its element a
// node of its own.
constexpr std::string_view liveAttributes[] = {"name", "is",     "hidden",  "mask", "tint", "frames",
                                               "keys", "length", "actions", "loop", "spin", "phase"};

constexpr std::string_view ignoredTags[] = {"defs", "title", "desc", "metadata"};

/// A length attribute such as "12" or "12px"; the first of a list.
double lengthOf(pugi::xml_node node, const char* name) {
    std::string_view text = art::trim(node.attribute(name).value());
    // For a list such as "12px 4" this leaves "12px", and the unit goes next. A missing attribute
    // ends up as 0, which is also SVG's default for these positions.
    text = text.substr(0, text.find_first_of(" ,"));
    if (text.ends_with("px")) text.remove_suffix(2);
    return art::parseNumber(text).value_or(0);
}

std::string numberText(double value) {
    std::ostringstream out;
    // The stream's default of six digits would turn 1234.5678 into 1234.57 and shift the drawing.
    out.precision(10);
    out << value;
    return out.str();
}

/// The origin that an element's own attributes give it, within its `transform`.
Point originOf(pugi::xml_node node) {
    const auto tag = tagOf(node);
    if (tag == "use" || tag == "rect" || tag == "text" || tag == "image")
        return {lengthOf(node, "x"), lengthOf(node, "y")};
    if (tag == "circle" || tag == "ellipse") return {lengthOf(node, "cx"), lengthOf(node, "cy")};
    return {};
}

// Fills in the copy's number in attributes and text all the way down: in copy 3, "lamp{n}" becomes
// "lamp3". The search goes on behind the inserted number, so replaced text is not scanned again.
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

} // namespace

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
    // The plain `href` wins over the older `xlink:href`. With neither, the result is an empty
    // string.
    if (const auto href = node.attribute("href"); !href.empty()) return href.value();
    return node.attribute("xlink:href").value();
}

std::string matrixText(const Matrix& m) {
    return "matrix(" + numberText(m.a) + " " + numberText(m.b) + " " + numberText(m.c) + " " + numberText(m.d) + " " +
           numberText(m.tx) + " " + numberText(m.ty) + ")";
}

// Looks for a copied ancestor first, because a copy sits in `scratch` and has no line in any file.
// Otherwise the root of the node's document tells which sheet it belongs to, and failing that only
// the fallback's name is given.
std::string ArtReader::where(pugi::xml_node node, const Sheet* fallback) const {
    for (auto at = node; at; at = at.parent()) {
        if (const auto found = copiedFrom.find(at.internal_object()); found != copiedFrom.end())
            return found->second.sheet->where(found->second.node);
    }
    for (const auto& sheet : art.sheets())
        if (node.root() == sheet->document) return sheet->where(node);
    return fallback ? fallback->name : "";
}

std::string ArtReader::describe(pugi::xml_node node) {
    std::string text = "<" + std::string(node.name());
    // The first of these that is present is enough to recognise the element, so the loop stops
    // there.
    for (const char* name : {"data-name", "id", "href", "xlink:href"}) {
        if (const auto attribute = node.attribute(name); !attribute.empty()) {
            text += std::string(" ") + name + "=\"" + attribute.value() + "\"";
            break;
        }
    }
    return text + ">";
}

void ArtReader::fail(pugi::xml_node node, const Scope& scope, const std::string& message) const {
    throw ArtError(where(node, scope.sheet) + ": " + scope.symbol + ": " + describe(node) + ": " + message);
}

ArtElement ArtReader::resolve(pugi::xml_node node, const Scope& scope, std::string_view reference) const {
    try {
        return art.resolve(*scope.sheet, reference);
    } catch (const std::invalid_argument& error) {
        // `fail` does not return, so no value is needed after it.
        fail(node, scope, error.what());
    }
}

Data ArtReader::dataOf(pugi::xml_node node, const Scope& scope, int depth) const {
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
        // The chain is only counted, not remembered, so a chain of more than 16 steps is reported
        // as a circle too.
        if (depth > 16) fail(node, scope, "data-like goes round in a circle");
        const auto model = resolve(node, scope, like);
        Scope there = scope;
        // A `data-like` on the model is looked up from the model's file, which may be another one
        // than the element's.
        there.sheet = model.sheet;
        // `emplace` leaves existing entries alone, so the element's own value beats the model's,
        // and a nearer model beats a farther one. With `data-loop` on both, the element's counts.
        for (auto& [name, value] : dataOf(model.node, there, depth + 1)) data.emplace(name, value);
    }
    return data;
}

// Takes the style by value, so the parent's stays as it was for the next sibling. A value set on
// this element replaces the one handed down.
Style ArtReader::merged(Style style, pugi::xml_node node, const Sheet* sheet) {
    for (auto attribute : node.attributes())
        if (isInherited(attribute.name())) style[attribute.name()] = StyleValue{attribute.value(), sheet, node};
    return style;
}

Matrix ArtReader::ownMatrix(pugi::xml_node node, const Scope& scope) const {
    Matrix matrix;
    if (const auto transform = node.attribute("transform"); !transform.empty()) {
        try {
            matrix = art::parseTransform(transform.value());
        } catch (const std::invalid_argument& error) {
            fail(node, scope, error.what());
        }
    }
    const auto origin = originOf(node);
    // The translation is multiplied on the right, so the element's own position is subject to its
    // transform: x="10" under "scale(2)" lands at 20.
    return matrix * Matrix::translation(origin.x, origin.y);
}

int ArtReader::wholeNumber(pugi::xml_node node, const Scope& scope, const Data& data, const char* name,
                           int least) const {
    // `at` throws `std::out_of_range` for a missing key, so the caller has to make sure that the
    // attribute is there.
    const auto value = art::parseNumber(data.at(name));
    if (!value || *value != std::floor(*value) || *value < least)
        fail(node, scope, "data-" + std::string(name) + " wants a whole number of at least " + std::to_string(least));
    return static_cast<int>(*value);
}

// The answer is stored only once it is complete, so the store cannot stop a `use` that leads back
// to itself; the depth limit does. Steps into children and through `use` both count towards it.
bool ArtReader::isLive(pugi::xml_node node, const Scope& scope, int depth) {
    if (const auto known = liveness.find(node.internal_object()); known != liveness.end()) return known->second;
    if (depth > 32) fail(node, scope, "refers to itself");
    bool live = false;
    if (!node.attribute("data-still").empty()) {
        // Drawn as it stands, it is no node of its own: a name or motion on it would be lost without a word.
        for (const std::string_view name : liveAttributes)
            if (!node.attribute(("data-" + std::string(name)).c_str()).empty())
                fail(node, scope, "data-still draws it as plain drawing, so it cannot have data-" + std::string(name));
    } else {
        // Data taken through `data-like` counts as well, so an element can be live through its
        // model alone.
        const auto data = dataOf(node, scope);
        live = std::any_of(std::begin(liveAttributes), std::end(liveAttributes),
                           [&](std::string_view name) { return data.contains(name); });
        if (!live && tagOf(node) == "use") {
            const auto target = resolve(node, scope, hrefOf(node));
            Scope there = scope;
            there.sheet = target.sheet;
            // Using a `symbol` is live in any case. Using another element is live only if that
            // element is, judged from the file that holds it.
            live = SheetSet::isSymbol(target.node) || isLive(target.node, there, depth + 1);
        }
        // A live child makes its parent live too, since the child's node needs a parent node to
        // hang on. The first one found settles it.
        for (auto child : node.children()) {
            if (live) break;
            if (child.type() == pugi::node_element && !isIgnored(tagOf(child))) live = isLive(child, scope, depth + 1);
        }
    }
    liveness[node.internal_object()] = live;
    return live;
}

/// The element itself, or the copies that its `data-repeat` asks for.
std::vector<pugi::xml_node> ArtReader::expanded(pugi::xml_node node, const Scope& scope) {
    const auto repeat = node.attribute("data-repeat");
    // Without a repeat the original node is passed on, not a copy.
    if (repeat.empty()) return {node};
    const auto count = art::parseNumber(repeat.value());
    if (!count || *count < 1 || *count != std::floor(*count))
        fail(node, scope, "data-repeat wants a whole number of at least 1");
    const std::string step = node.attribute("data-step").value();
    // The result is thrown away. Parsing here makes a bad step fail as `data-step` on the repeated
    // element, not later as a broken `transform` on a copy.
    if (!step.empty()) (void)parsed(node, scope, "step", [&] { return art::parseTransform(step); });
    int stagger = 0;
    if (const auto text = node.attribute("data-stagger"); !text.empty()) {
        const auto value = art::parseNumber(text.value());
        if (!value || *value != std::floor(*value)) fail(node, scope, "data-stagger wants a whole number");
        stagger = static_cast<int>(*value);
    }
    // Messages about a copy name the line of the element that was repeated.
    ArtElement origin{nullptr, node};
    if (const auto found = copiedFrom.find(node.internal_object()); found != copiedFrom.end()) origin = found->second;
    for (const auto& sheet : art.sheets())
        if (node.root() == sheet->document) origin.sheet = sheet.get();
    std::vector<pugi::xml_node> copies;
    for (int n = 1; n <= static_cast<int>(*count); ++n) {
        // The sheet's own document stays untouched. Each call adds fresh copies, so nodes from two
        // calls are not the same nodes.
        auto copy = scratch.append_copy(node);
        if (origin.sheet) copiedFrom[copy.internal_object()] = origin;
        // A copy that kept `data-repeat` would be repeated again.
        for (const char* name : {"data-repeat", "data-step", "data-stagger"}) copy.remove_attribute(name);
        substitute(copy, std::to_string(n));
        std::string transform;
        // Copy n gets the step n - 1 times in front of the element's own transform. With
        // "translate(10 0)", copies 1, 2 and 3 are moved by 0, 10 and 20.
        for (int i = 1; i < n; ++i) transform += step + " ";
        transform += node.attribute("transform").value();
        if (!art::trim(transform).empty()) {
            if (copy.attribute("transform").empty()) copy.append_attribute("transform");
            copy.attribute("transform").set_value(transform.c_str());
        }
        // With a stagger of 4 the shifts are 0, 4 and 8.
        if (stagger != 0) copy.append_attribute("data-shift").set_value((n - 1) * stagger);
        copies.push_back(copy);
    }
    return copies;
}

// Keeps the order of the file, which in SVG is the drawing order, and puts the copies where the
// repeated element stood. Text and comments are left out, but a style sheet or script is refused,
// so that nobody relies on rules that have no effect.
std::vector<pugi::xml_node> ArtReader::childrenOf(pugi::xml_node node, const Scope& scope) {
    std::vector<pugi::xml_node> children;
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element || isIgnored(tagOf(child))) continue;
        if (tagOf(child) == "style" || tagOf(child) == "script")
            fail(child, scope, "the art has no style sheets or scripts");
        for (auto each : expanded(child, scope)) children.push_back(each);
    }
    return children;
}

} // namespace vellmoor::art
