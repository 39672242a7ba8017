#pragma once

#include <string>
#include <string_view>

namespace vellmoor::adtext {

/// The text without line feeds, carriage returns, tabs, blanks and ideographic spaces, so that the entries of the
/// application descriptor match however they are laid out.
[[nodiscard]] std::string withoutBlanks(std::string_view text);

/// A value as one query value of an address: letters, digits and "-_.~" stay, every other byte is escaped.
[[nodiscard]] std::string queryValue(std::string_view value);

} // namespace vellmoor::adtext
