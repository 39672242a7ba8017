/*
 * Loads a folder of SVG files into memory and answers lookups by id or symbol name. The
 * constructor does all the reading, parsing and indexing, and gives up with an `ArtError` at the
 * first bad file; after that the lookups only search the maps that it filled. The elements handed
 * out point into sheets that the set owns, so they are good only as long as the set lives. A
 * reference that leads nowhere is reported as `std::invalid_argument` instead, without a file and
 * line.
 */
#include "platform/art/SheetSet.h"

#include "runtime/display/Symbol.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace vellmoor {

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int lineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0 || offset > static_cast<std::ptrdiff_t>(text.size())) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Walks the whole tree below `node`, but leaves out the id of `node` itself. `emplace` keeps the
// first holder of an id, so a second one is noticed instead of replacing it.
void indexIds(Sheet& sheet, pugi::xml_node node) {
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (const auto id = child.attribute("id"); !id.empty()) {
            if (!sheet.ids.emplace(id.value(), child).second)
                throw ArtError(sheet.where(child) + ": the id '" + id.value() + "' is used twice in the file");
        }
        indexIds(sheet, child);
    }
}

} // namespace

std::string Sheet::where(pugi::xml_node node) const {
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0 || offset > static_cast<std::ptrdiff_t>(text.size())) return name;
    const auto before = std::lower_bound(lineBreaks.begin(), lineBreaks.end(), static_cast<std::uint32_t>(offset));
    return name + ":" + std::to_string(1 + (before - lineBreaks.begin()));
}

SheetSet::SheetSet(const std::filesystem::path& folder) : root(folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) throw ArtError(folder.string() + ": no such art folder");
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".svg") paths.push_back(entry.path());
    // Directory order is unspecified; sorting makes the sheet order, and which of two clashing
    // symbols is reported first, the same on each run.
    std::sort(paths.begin(), paths.end());

    for (const auto& path : paths) {
        auto sheet = std::make_unique<Sheet>();
        // Kept in canonical form because `resolve` compares it with a path made canonical in the
        // same way.
        sheet->path = std::filesystem::weakly_canonical(path);
        sheet->name = std::filesystem::relative(path, folder).generic_string();
        sheet->text = readFile(path);
        if (sheet->text.size() > std::numeric_limits<std::uint32_t>::max())
            throw ArtError(sheet->name + ": larger than 4 GB");
        for (std::size_t at = sheet->text.find('\n'); at != std::string::npos; at = sheet->text.find('\n', at + 1))
            sheet->lineBreaks.push_back(static_cast<std::uint32_t>(at));
        // `load_buffer` works on its own copy, so `text` stays whole for finding lines. The extra
        // flag keeps white space that is an element's only content, as in `<tspan> </tspan>`.
        const auto parsed = sheet->document.load_buffer(sheet->text.data(), sheet->text.size(),
                                                        pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!parsed) {
            throw ArtError(sheet->name + ":" + std::to_string(lineAt(sheet->text, parsed.offset)) +
                           ": not well-formed XML: " + parsed.description());
        }
        const auto svg = sheet->document.document_element();
        if (std::string_view(svg.name()) != "svg") throw ArtError(sheet->name + ": the root element is not <svg>");
        indexIds(*sheet, svg);
        for (auto child : svg.children()) {
            if (!isSymbol(child)) continue;
            const std::string name = child.attribute("id").value();
            // Symbol names must be unique across all files, whereas other ids need to be so only
            // within one.
            const auto [at, fresh] = symbols.emplace(name, ArtElement{sheet.get(), child});
            if (!fresh) {
                throw ArtError(sheet->where(child) + ": " + name + ": the symbol name is used in " +
                               at->second.sheet->where(at->second.node) + " too");
            }
        }
        // The name is relative to the art folder, so `parts/kit.svg` does not count as the kit.
        if (sheet->name == "kit.svg") kit = sheet.get();
        // Moving the pointer leaves the sheet where it is, so the addresses already held in
        // `symbols` and `kit` stay valid.
        files.push_back(std::move(sheet));
    }
}

// The check on the grandparent rules out groups below a nested `<svg>`.
bool SheetSet::isSymbol(pugi::xml_node node) {
    const auto parent = node.parent();
    return node.type() == pugi::node_element && std::string_view(node.name()) == "g" && !node.attribute("id").empty() &&
           std::string_view(parent.name()) == "svg" && parent.parent().type() == pugi::node_document;
}

ArtElement SheetSet::symbol(std::string_view name) const {
    const auto found = symbols.find(name);
    return found == symbols.end() ? ArtElement{} : found->second;
}

std::vector<std::string> SheetSet::symbolNames() const {
    std::vector<std::string> names;
    for (const auto& [name, element] : symbols) names.push_back(name);
    return names;
}

ArtElement SheetSet::resolve(const Sheet& from, std::string_view reference) const {
    const auto hash = reference.find('#');
    if (hash == std::string_view::npos || hash + 1 == reference.size())
        throw std::invalid_argument("'" + std::string(reference) + "' names no id");
    const auto file = reference.substr(0, hash);
    const auto id = reference.substr(hash + 1);
    if (!file.empty()) {
        // The file is taken relative to the referring sheet's folder: `../b.svg#x` in
        // `parts/a.svg` means `b.svg`. Only loaded sheets are searched, and a named file that
        // lacks the id does not fall back to the kit or the symbols.
        const auto wanted = std::filesystem::weakly_canonical(from.path.parent_path() / std::string(file));
        const auto sheet = std::find_if(files.begin(), files.end(), [&](const auto& s) { return s->path == wanted; });
        if (sheet == files.end()) throw std::invalid_argument("no art file '" + std::string(file) + "'");
        const auto found = (*sheet)->ids.find(id);
        if (found == (*sheet)->ids.end())
            throw std::invalid_argument("'" + std::string(file) + "' has no '" + std::string(id) + "'");
        return {sheet->get(), found->second};
    }
    // The order matters: an id in the sheet itself hides the same id in the kit, and both hide a
    // symbol from another file.
    if (const auto found = from.ids.find(id); found != from.ids.end()) return {&from, found->second};
    if (kit) {
        if (const auto found = kit->ids.find(id); found != kit->ids.end()) return {kit, found->second};
    }
    if (const auto found = symbols.find(id); found != symbols.end()) return found->second;
    throw std::invalid_argument("nothing is called '" + std::string(id) + "'");
}

} // namespace vellmoor
