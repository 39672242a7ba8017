#pragma once

#include "platform/art/ArtReader.h"

#include <map>
#include <string>

namespace vellmoor::art {

/// Builds one small SVG document of plain drawing: copies of the elements, the pieces that they refer to, under ids of
/// its own, and the style that they inherit. librsvg reads it as it stands.
class Drawing {
public:
    Drawing(ArtReader& reader, const Scope& scope);

    /// Copies an element of plain drawing below `into`. `still` leaves out guides, hidden parts and later frames,
    /// and draws what is live as it stands on its first frame. Gives the copy, or nothing when it was left out.
    pugi::xml_node copy(pugi::xml_node source, const Sheet& sheet, pugi::xml_node into, bool still);

    /// The group that holds the drawing, whose id is `SvgPicture::drawingId`.
    [[nodiscard]] pugi::xml_node body() const { return group; }
    [[nodiscard]] std::string text() const;

private:
    /// The id that a piece of the art has in this document, copying it in when it is first named.
    std::string import(const Sheet& sheet, std::string_view reference, pugi::xml_node user);
    /// Rewrites each `url(#id)` of a value to the piece's id in this document.
    std::string rewritten(const std::string& value, const Sheet& sheet, pugi::xml_node user);

    ArtReader& reader;
    const Scope& scope;
    pugi::xml_document document;
    pugi::xml_node svg;
    pugi::xml_node defs;
    pugi::xml_node group;
    std::map<std::pair<const Sheet*, std::string>, std::string> imported;
};

} // namespace vellmoor::art
