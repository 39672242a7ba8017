#pragma once

#include "platform/art/SheetSet.h"
#include "runtime/display/Symbol.h"

#include <map>
#include <memory>
#include <set>

namespace vellmoor {

class SvgPicture;

/// Turns the symbols of the art into the runtime's `Symbol`s, as docs/art.md describes them: live elements become
/// placements of their own, and the drawing between two of them one picture. Each symbol is compiled once.
class SymbolCompiler {
public:
    explicit SymbolCompiler(const SheetSet& sheets);
    ~SymbolCompiler();

    /// Throws `ArtError` naming the file, the symbol and, where it can, the element.
    [[nodiscard]] std::shared_ptr<const Symbol> symbol(std::string_view name);

    /// Every picture made so far, once each.
    [[nodiscard]] std::vector<std::shared_ptr<const SvgPicture>> pictures() const;

private:
    struct Work;

    const SheetSet& sheets;
    std::map<std::string, std::shared_ptr<const Symbol>, std::less<>> compiled;
    std::set<std::string, std::less<>> compiling;
    std::map<std::string, std::shared_ptr<const SvgPicture>, std::less<>> drawings;
    std::unique_ptr<Work> work;
};

} // namespace vellmoor
