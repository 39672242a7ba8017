#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellmoor {

/// How much of a page the web view takes in. Beyond them the page is flattened or cut, as a browser bounds its trees:
/// an element deeper than `maxDepth` loses its tag and keeps its text, a table inside `maxTables` others loses its
/// table tags, and after `maxElements` elements or `maxWords` words the rest of the page is dropped.
struct PageBounds {
    int maxDepth = 96;
    int maxTables = 8;
    int maxElements = 4000;
    int maxAttributes = 32;
    std::size_t maxAttribute = 4096;
    std::size_t maxText = 16384; // one run of text
    int maxWords = 20000;        // all text of the page together: each word is laid out and drawn as a box
    std::size_t maxTitle = 512U << 10U;
    std::size_t maxStyle = 32768; // all <style> of the page together
    /// Selectors of all <style> together, counted as rules and commas: each is tested against every element.
    int maxSelectors = 256;
};

/// A page's markup rewritten into a tame form that the layout reads in time linear in its size: every element closed
/// in order, within the bounds, without scripts, comments or frames. Text and attribute values keep their entities.
/// A tolerant reading of HTML, not the standard's tree building: what a well-formed page says, it says the same.
[[nodiscard]] std::string tamePage(std::string_view html, const PageBounds& bounds);

/// The elements and the deepest nesting of a page as the standard's parser reads it, counted without recursion.
struct PageShape {
    int elements = 0;
    int depth = 0;
};
[[nodiscard]] PageShape shapeOf(const std::string& html);

} // namespace vellmoor
