/*
 * Judges from the text alone, without any lookup, whether an address is an http or https one with
 * a well-formed host.
 */
#include "platform/desktop/Browser.h"

#include <algorithm>
#include <cctype>

namespace vellmoor {
namespace {

// The prefix must be given in lower case, as only the characters of `text` are lowered.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
}

bool isHostName(std::string_view host) {
    // A host in brackets is an IPv6 address, which may hold colons. At least one character is
    // needed between the brackets.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    }
    return !host.empty() && host.front() != '.' && host.front() != '-' &&
           std::all_of(host.begin(), host.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; });
}

} // namespace

bool isBrowsableAddress(std::string_view address) {
    // Spaces, control characters and DEL are refused anywhere in the address, not just in the
    // host.
    if (std::any_of(address.begin(), address.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; })) {
        return false;
    }
    std::string_view rest;
    if (startsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    } else if (startsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    // What precedes the last '@' is user information, not the host.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    auto host = authority;
    // A colon with a ']' after it belongs to an IPv6 address and starts no port.
    if (const auto colon = authority.rfind(':');
        colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const auto port = authority.substr(colon + 1);
        // An empty port passes, as `all_of` holds for no characters.
        if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return false;
        host = authority.substr(0, colon);
    }
    return isHostName(host);
}

} // namespace vellmoor
