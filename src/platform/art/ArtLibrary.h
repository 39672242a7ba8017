#pragma once

#include "runtime/display/Symbol.h"

#include <filesystem>

namespace vellmoor {

class SheetSet;
class SymbolCompiler;

/// The symbols of all SVG files below a folder, as docs/art.md describes them. Each is compiled when first asked for.
/// A library may serve one launch after another.
class ArtLibrary final : public Library {
public:
    /// Throws `ArtError` for a file that is not well-formed and for a symbol name that is used twice.
    explicit ArtLibrary(const std::filesystem::path& folder);
    ~ArtLibrary() override;

    [[nodiscard]] std::shared_ptr<const Symbol> symbol(std::string_view name) override;

    [[nodiscard]] std::vector<std::string> symbolNames() const;
    /// Compiles every symbol and measures every drawing. One line for each that is broken.
    [[nodiscard]] std::vector<std::string> check();

private:
    std::unique_ptr<SheetSet> sheets;
    std::unique_ptr<SymbolCompiler> compiler;
};

} // namespace vellmoor
