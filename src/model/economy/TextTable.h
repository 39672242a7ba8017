#pragma once

#include "system/util/OneBased.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {

/// A shipped text table that the game cannot run with. Its message names the file and, where there is one, the line.
class TextTableError : public std::runtime_error {
public:
    TextTableError(const std::string& file, int line, const std::string& problem);

    const std::string file;
    /// 1-based; 0 when the fault is not on one line.
    const int line;
};

/// Reads the cells of a text table: rows split at CR, cells at TAB.
///
/// Each reader demands the rows and cells that the game reads, so that a table that is short, or holds something
/// other than a number where one belongs, is refused with its file and line before the game uses it.
class TextTable {
public:
    TextTable() = delete;

    /// Rows of numbers: `minRows` rows or more, each of `minCells` cells or more.
    [[nodiscard]] static OneBased<OneBased<double>> _textSetVecVecNumber(const std::string& file, std::string_view text,
                                                                         int minRows, int minCells);
    /// One number a line, `minRows` lines or more.
    [[nodiscard]] static OneBased<double> _textSetVecNumber(const std::string& file, std::string_view text,
                                                            int minRows);
    /// One text a line, its TABs turned into line breaks (CR); `minRows` lines or more.
    [[nodiscard]] static OneBased<std::string> _textSetString(const std::string& file, std::string_view text,
                                                              int minRows);

    /// The rows of a text; an empty text is one empty row.
    [[nodiscard]] static std::vector<std::string_view> rows(std::string_view text);
    /// A decimal number with an optional fraction and exponent ("200", "1.074", "9.63675E+13"), blanks around it
    /// ignored; an empty cell is 0. Nothing for anything else, including numbers too large for a double.
    [[nodiscard]] static std::optional<double> number(std::string_view cell);
};

} // namespace vellmoor
