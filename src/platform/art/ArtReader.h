#pragma once

#include "platform/art/SheetSet.h"
#include "runtime/Geometry.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellmoor::art {

/// An inherited presentation attribute, with the element that set it and the file whose references it may hold.
struct StyleValue {
    std::string value;
    const Sheet* sheet = nullptr;
    pugi::xml_node from;
};
using Style = std::map<std::string, StyleValue, std::less<>>;
/// The `data-` attributes of an element, without the prefix, with those taken through `data-like`.
using Data = std::map<std::string, std::string, std::less<>>;

/// Where the compiler stands: the file whose references count, the style handed down, and the symbol for messages.
struct Scope {
    const Sheet* sheet = nullptr;
    Style style;
    std::string symbol;
    /// The name of the clip being filled, which names the clips made inside it.
    std::string owner;
};

[[nodiscard]] std::string_view tagOf(pugi::xml_node node);
[[nodiscard]] std::string hrefOf(pugi::xml_node node);
[[nodiscard]] bool isInherited(std::string_view attribute);
/// Elements that neither draw nor place anything: `defs`, `title`, `desc`, `metadata`.
[[nodiscard]] bool isIgnored(std::string_view tag);
[[nodiscard]] std::string matrixText(const Matrix& matrix);

/// Reads the elements of the art as the format means them: references, `data-` attributes with `data-like`, places,
/// what is live, and the copies that `data-repeat` makes. Every fault becomes an `ArtError` naming file, line, symbol
/// and element.
class ArtReader {
public:
    explicit ArtReader(const SheetSet& sheets) : art(sheets) {}

    /// "file:line" of an element, or of the element that a repeat copied it from.
    [[nodiscard]] std::string where(pugi::xml_node node, const Sheet* fallback) const;
    [[nodiscard]] static std::string describe(pugi::xml_node node);
    [[noreturn]] void fail(pugi::xml_node node, const Scope& scope, const std::string& message) const;

    /// Runs a parser of ArtSyntax, turning its complaint into a fault of the element's attribute.
    template <class Parse>
    auto parsed(pugi::xml_node node, const Scope& scope, std::string_view attribute, Parse parse) const {
        try {
            return parse();
        } catch (const std::invalid_argument& error) {
            fail(node, scope, "data-" + std::string(attribute) + ": " + error.what());
        }
    }

    [[nodiscard]] ArtElement resolve(pugi::xml_node node, const Scope& scope, std::string_view reference) const;
    [[nodiscard]] Data dataOf(pugi::xml_node node, const Scope& scope, int depth = 0) const;
    [[nodiscard]] static Style merged(Style style, pugi::xml_node node, const Sheet* sheet);
    /// Its `transform`, then its own `x`/`y` or `cx`/`cy`.
    [[nodiscard]] Matrix ownMatrix(pugi::xml_node node, const Scope& scope) const;
    [[nodiscard]] int wholeNumber(pugi::xml_node node, const Scope& scope, const Data& data, const char* name,
                                  int least) const;

    /// Whether it becomes a node of its own: it has a live attribute, or holds or uses something live.
    [[nodiscard]] bool isLive(pugi::xml_node node, const Scope& scope, int depth = 0);
    /// The element itself, or the copies that its `data-repeat` asks for.
    [[nodiscard]] std::vector<pugi::xml_node> expanded(pugi::xml_node node, const Scope& scope);
    /// Its child elements that draw or place something, repeats copied out.
    [[nodiscard]] std::vector<pugi::xml_node> childrenOf(pugi::xml_node node, const Scope& scope);

private:
    const SheetSet& art;
    pugi::xml_document scratch;
    std::map<const void*, ArtElement> copiedFrom;
    std::map<const void*, bool> liveness;
};

} // namespace vellmoor::art
