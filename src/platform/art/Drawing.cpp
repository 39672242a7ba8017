/*
 * Copies art elements into a fresh SVG document and turns their references into ids of that
 * document. The constructor lays out a `defs` node and a group; `copy` walks a source tree, and a
 * reference that it meets goes through `import`, which calls `copy` again to fill `defs`.
 * `rewritten` does the same for references inside attribute values, so the three call one another
 * until nothing new is named. `text` writes whatever the document holds at that moment, so it
 * comes last.
 */
#include "platform/art/Drawing.h"

#include "platform/art/ArtSyntax.h"
#include "platform/art/SvgPicture.h"

#include <sstream>

namespace vellmoor::art {

// Reader and scope are held by reference, so both must outlive the drawing. `defs` has to exist
// before the style loop, because a style value such as `url(#a)` already imports its piece there.
Drawing::Drawing(ArtReader& reader, const Scope& scope) : reader(reader), scope(scope) {
    svg = document.append_child("svg");
    svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    svg.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    svg.append_attribute("overflow") = "visible";
    defs = svg.append_child("defs");
    group = svg.append_child("g");
    group.append_attribute("id") = SvgPicture::drawingId;
    for (const auto& [name, value] : scope.style)
        group.append_attribute(name.c_str()) = rewritten(value.value, *value.sheet, value.from).c_str();
}

pugi::xml_node Drawing::copy(pugi::xml_node source, const Sheet& sheet, pugi::xml_node into, bool still) {
    Scope here = scope;
    here.sheet = &sheet;
    const auto tag = tagOf(source);
    if (still) {
        const auto data = reader.dataOf(source, here);
        if ((data.contains("is") && data.at("is") == "guide") || data.contains("hidden")) return {};
        // Plain drawing has no tint of its own, and a look that changed without a word would be worse than a fault.
        if (data.contains("tint"))
            reader.fail(source, here, "a data-still drawing cannot hold data-tint: tint the still from outside it");
        if (data.contains("frames")) {
            // A still stands on frame 1: `2-13` drops the element with everything below it, `1-5`
            // keeps it.
            const auto frames =
                reader.parsed(source, here, "frames", [&] { return art::parseFrames(data.at("frames")); });
            if (!frames.contains(1)) return {};
        }
    }
    // An element's own `data-still` counts only from here on, so the checks above apply to its
    // children but not to the element itself.
    const bool stillHere = still || !source.attribute("data-still").empty();
    if (tag == "use" && stillHere) {
        const auto target = reader.resolve(source, here, hrefOf(source));
        Scope there = here;
        there.sheet = target.sheet;
        if (SheetSet::isSymbol(target.node) || reader.isLive(target.node, there)) {
            // A still copy of something live is drawn in place, without its animation.
            auto group = into.append_child("g");
            for (auto attribute : source.attributes())
                if (isInherited(attribute.name()) || std::string_view(attribute.name()) == "opacity")
                    group.append_attribute(attribute.name()) = rewritten(attribute.value(), sheet, source).c_str();
            group.append_attribute("transform") = matrixText(reader.ownMatrix(source, here)).c_str();
            copy(target.node, *target.sheet, group, true);
            return group;
        }
    }
    auto element = into.append_child(source.name());
    for (auto attribute : source.attributes()) {
        const std::string_view name = attribute.name();
        // Ids are dropped because one source may be copied more than once; `import` sets the new
        // id after the copy is made.
        if (name == "id" || name.starts_with("data-") || name == "xmlns" || name.starts_with("xmlns:")) continue;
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
            for (auto each : reader.expanded(child, here)) copy(each, sheet, element, stillHere);
        }
    }
    return element;
}

std::string Drawing::text() const {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::string Drawing::import(const Sheet& sheet, std::string_view reference, pugi::xml_node user) {
    Scope here = scope;
    here.sheet = &sheet;
    const auto target = reader.resolve(user, here, reference);
    // The sheet is part of the key, since two files may use the same id for different pieces.
    const auto key = std::make_pair(target.sheet, std::string(target.node.attribute("id").value()));
    if (const auto known = imported.find(key); known != imported.end()) return known->second;
    auto id = "p" + std::to_string(imported.size() + 1);
    // Recorded before the copy, so that a piece which leads back to itself finds its id and the
    // recursion ends. It also keeps the numbers apart: when `a` uses `b`, `a` is p1 and `b` is p2,
    // where recording later would make both p1.
    imported.emplace(key, id);
    auto copied = copy(target.node, *target.sheet, defs, false);
    if (copied) copied.prepend_attribute("id") = id.c_str();
    return id;
}

// Text between the references is kept as it is: `url('#glow') none` becomes `url(#p1) none` if
// that piece is the first one imported. A `url(` that is never closed ends the search and stays
// unchanged.
std::string Drawing::rewritten(const std::string& value, const Sheet& sheet, pugi::xml_node user) {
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

} // namespace vellmoor::art
