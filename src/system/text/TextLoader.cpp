/*
 * Reads one bundled text when constructed and keeps it in normalised form, so that readers meet a
 * single kind of line end.
 */
#include "system/text/TextLoader.h"

#include "runtime/services/Device.h"

namespace vellmoor {

TextLoader::TextLoader(const Device& device, std::string fileName) : fileName(std::move(fileName)) {
    // The member is meant here: the parameter of the same name has already been moved from.
    if (auto text = device.readBundled("textfile/" + this->fileName)) {
        loadText = normalise(*text);
        loadFlg = true;
    }
}

const std::string& TextLoader::getText() const {
    static const std::string none;
    return loadFlg ? loadText : none;
}

std::string TextLoader::normalise(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A CR LF pair gives one CR, not two: "a\r\nb\nc" becomes "a\rb\rc".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(c == '\n' ? '\r' : c);
    }
    constexpr const char* cut = " \r";
    const auto first = lines.find_first_not_of(cut);
    if (first == std::string::npos) return {};
    const auto last = lines.find_last_not_of(cut);
    return lines.substr(first, last - first + 1);
}

} // namespace vellmoor
