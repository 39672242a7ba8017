/*
 * Turns the raw text of a table into one-based lists of numbers or strings, or throws a
 * TextTableError that names the place of the fault. The text is split into rows and, for number
 * grids, into cells; each numeric cell goes through numberAt, which relies on number to accept or
 * refuse it. Parsing works on views into the caller's text, and the lists are built up as plain
 * vectors and handed over at the end.
 */
#include "model/economy/TextTable.h"

#include <charconv>
#include <cmath>

namespace vellmoor {

namespace {

std::string where(const std::string& file, int line) {
    std::string text = "textfile/" + file;
    if (line > 0) text += ", line " + std::to_string(line);
    return text;
}

// Returns one part more than there are separators, so a separator at the very end adds an empty
// last part, and an empty text gives a single empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

void requireRows(const std::string& file, const std::vector<std::string_view>& rows, int minRows) {
    const int count = static_cast<int>(rows.size());
    if (count < minRows)
        throw TextTableError(file, count + 1,
                             "missing; the table has " + std::to_string(count) + " lines and needs " +
                                 std::to_string(minRows));
}

double numberAt(const std::string& file, int line, std::string_view cell) {
    const auto value = TextTable::number(cell);
    if (!value) throw TextTableError(file, line, "\"" + std::string(cell) + "\" is not a number");
    return *value;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

TextTableError::TextTableError(const std::string& file, int line, const std::string& problem)
    : std::runtime_error(where(file, line) + ": " + problem), file(file), line(line) {}

// The views point into the given text, which must outlive them. Only CR ends a row: a line feed
// stays in its cell, and number then refuses that cell because it trims spaces alone.
std::vector<std::string_view> TextTable::rows(std::string_view text) {
    return split(text, '\r');
}

std::optional<double> TextTable::number(std::string_view cell) {
    const auto first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0.0;
    cell = cell.substr(first, cell.find_last_not_of(' ') - first + 1);

    // Only the plain decimal forms: no "inf", "nan", hexadecimal or leading '+'.
    std::size_t i = 0;
    // The trimmed cell holds at least one character here, so this index is valid.
    if (cell[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < cell.size() && isDigit(cell[i])) ++i, ++digits;
    if (i < cell.size() && cell[i] == '.') {
        ++i;
        while (i < cell.size() && isDigit(cell[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "-" and
    // "." are refused.
    if (digits == 0) return std::nullopt;
    if (i < cell.size() && (cell[i] == 'e' || cell[i] == 'E')) {
        ++i;
        if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < cell.size() && isDigit(cell[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    // Whatever is left after the number, such as the "x" in "12x" or the second point in "1.2.3",
    // refuses the whole cell.
    if (i != cell.size()) return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The form checked above says nothing about size: "1e400" gets this far and is refused because
    // from_chars reports it as out of range.
    if (result.ec != std::errc() || result.ptr != cell.data() + cell.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

OneBased<OneBased<double>> TextTable::_textSetVecVecNumber(const std::string& file, std::string_view text, int minRows,
                                                           int minCells) {
    const auto lines = rows(text);
    std::vector<OneBased<double>> table;
    table.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i) + 1;
        const auto cells = split(lines[i], '\t');
        if (static_cast<int>(cells.size()) < minCells)
            throw TextTableError(
                file, line, std::to_string(cells.size()) + " cells where " + std::to_string(minCells) + " are needed");
        std::vector<double> values;
        values.reserve(cells.size());
        for (const auto cell : cells) values.push_back(numberAt(file, line, cell));
        table.push_back(OneBased<double>::from(std::move(values)));
    }
    // Checked after the cells, so a bad cell in a row that is present is reported before a
    // shortage of rows.
    requireRows(file, lines, minRows);
    return OneBased<OneBased<double>>::from(std::move(table));
}

OneBased<double> TextTable::_textSetVecNumber(const std::string& file, std::string_view text, int minRows) {
    const auto lines = rows(text);
    std::vector<double> values;
    values.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) values.push_back(numberAt(file, static_cast<int>(i) + 1, lines[i]));
    requireRows(file, lines, minRows);
    return OneBased<double>::from(std::move(values));
}

OneBased<std::string> TextTable::_textSetString(const std::string& file, std::string_view text, int minRows) {
    const auto lines = rows(text);
    requireRows(file, lines, minRows);
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const auto line : lines) {
        std::string entry(line);
        // CR already separates the rows, so an entry cannot contain one itself; a TAB marks the
        // place where a break is wanted.
        for (char& c : entry)
            if (c == '\t') c = '\r';
        texts.push_back(std::move(entry));
    }
    return OneBased<std::string>::from(std::move(texts));
}

} // namespace vellmoor
