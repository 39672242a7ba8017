/*
 * Cleans descriptor text and escapes query values, both byte by byte into a new string.
 */
#include "ads/AdText.h"

namespace vellmoor::adtext {

std::string withoutBlanks(std::string_view text) {
    static constexpr std::string_view ideographicSpace = "\u3000";
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        if (text.substr(i, ideographicSpace.size()) == ideographicSpace) {
            // The ideographic space is three bytes in UTF-8: this skips two and the loop's own
            // step the third.
            i += ideographicSpace.size() - 1;
            continue;
        }
        result.push_back(c);
    }
    return result;
}

std::string queryValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    // Bytes are read as unsigned so that those above 127 give valid indexes into the digits: 0xE3
    // becomes "%E3", a blank "%20".
    for (const unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            result.push_back(static_cast<char>(c));
        } else {
            result += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return result;
}

} // namespace vellmoor::adtext
