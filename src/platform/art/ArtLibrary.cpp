/*
 * Puts one front on the sheets, which hold the parsed files, and the compiler, which turns them
 * into symbols. Normal lookups let a fault through as an exception, while `check` gathers faults
 * and carries on.
 */
#include "platform/art/ArtLibrary.h"

#include "platform/art/SheetSet.h"
#include "platform/art/SvgPicture.h"
#include "platform/art/SymbolCompiler.h"

#include <algorithm>

namespace vellmoor {

ArtLibrary::ArtLibrary(const std::filesystem::path& folder)
    : sheets(std::make_unique<SheetSet>(folder)), compiler(std::make_unique<SymbolCompiler>(*sheets)) {}

// Defined here because the header only declares the two owned classes, and `unique_ptr` needs them
// complete to delete them.
ArtLibrary::~ArtLibrary() = default;

std::shared_ptr<const Symbol> ArtLibrary::symbol(std::string_view name) {
    return compiler->symbol(name);
}

std::vector<std::string> ArtLibrary::symbolNames() const {
    return sheets->symbolNames();
}

std::vector<std::string> ArtLibrary::check() {
    std::vector<std::string> faults;
    // A broken symbol fails every symbol that places it too, with the same message: it is listed once.
    const auto note = [&](std::string fault) {
        if (std::find(faults.begin(), faults.end(), fault) == faults.end()) faults.push_back(std::move(fault));
    };
    for (const auto& name : symbolNames()) {
        try {
            (void)compiler->symbol(name);
        } catch (const ArtError& error) {
            note(error.what());
        } catch (const std::exception& error) {
            // Other exceptions carry no place, so the symbol's name is put in front.
            note(name + ": " + error.what());
        }
    }
    for (const auto& picture : compiler->pictures()) {
        try {
            (void)picture->bounds();
        } catch (const ArtError& error) {
            note(error.what());
        }
    }
    return faults;
}

} // namespace vellmoor
