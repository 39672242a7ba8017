#pragma once

// Pages that are hard on a web view, made of a few repeated pieces: shared by the tests that serve them and by the
// bench that times them.

#include <cstddef>
#include <string>

namespace vellmoor::hostile {

inline std::string repeated(const std::string& part, int count) {
    std::string made;
    made.reserve(part.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) made += part;
    return made;
}

inline std::string page(const std::string& body, const std::string& head = "") {
    return "<html><head><title>Hostile</title>" + head + "</head><body>" + body + "</body></html>";
}

/// Positioned elements of as many z-indices, then words: a page is drawn once for each of its z-indices.
inline std::string layers(int count, int words) {
    std::string made;
    for (int i = 0; i < count; ++i) made += "<i style=\"position:relative;z-index:" + std::to_string(i) + "\">x</i>";
    return page(made + "<p>" + repeated("a ", words) + "</p>");
}

/// A style sheet of 2 700 rules for every element, over 3 900 elements: each rule is tested against each element.
inline std::string everyElementStyled() {
    return page(repeated("<b>x</b>", 3900), "<style>" + repeated("*{color:red}", 2700) + "</style>");
}

} // namespace vellmoor::hostile
