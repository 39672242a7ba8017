#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {

/// One SVG file of the art, parsed, with its elements by id.
struct Sheet {
    std::filesystem::path path;
    /// The path below the art folder, as error messages give it.
    std::string name;
    std::string text;
    pugi::xml_document document;
    std::map<std::string, pugi::xml_node, std::less<>> ids;
    /// Where each line break of the text lies, so that a line is found without reading the text up to it: every
    /// drawing and placement is named by its line while the symbols compile.
    std::vector<std::uint32_t> lineBreaks;

    /// "file:line" for an element of this file.
    [[nodiscard]] std::string where(pugi::xml_node node) const;
};

/// An element, and the file that it stands in.
struct ArtElement {
    const Sheet* sheet = nullptr;
    pugi::xml_node node;

    explicit operator bool() const { return sheet && node; }
};

/// Every SVG file below the art folder, read once. Symbols are the groups with an id right below `<svg>`.
class SheetSet {
public:
    /// Throws `ArtError` for a file that is not well-formed SVG and for a symbol name that is used twice.
    explicit SheetSet(const std::filesystem::path& folder);

    [[nodiscard]] ArtElement symbol(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> symbolNames() const;
    [[nodiscard]] static bool isSymbol(pugi::xml_node node);

    /// `#id` in the same file, else in kit.svg, else the symbol of that name; `other.svg#id` in that file.
    /// Throws `std::invalid_argument` when there is no such element.
    [[nodiscard]] ArtElement resolve(const Sheet& from, std::string_view reference) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Sheet>>& sheets() const { return files; }

private:
    std::filesystem::path root;
    std::vector<std::unique_ptr<Sheet>> files;
    std::map<std::string, ArtElement, std::less<>> symbols;
    const Sheet* kit = nullptr;
};

} // namespace vellmoor
