#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace vellmoor {

/// A numbered table whose items count from 1, as machines, gifts, levels and text rows do.
///
/// Slot 0 is a filler that always holds a default value. Reading outside 1..count() gives that filler and writing there
/// does nothing, so a number that came from a save or a table can never reach outside the table.
///
/// As with `std::vector`, braces list items: `OneBased<int>{3}` holds the one item 3, `OneBased<int>(3)` three zeros.
template <class T>
class OneBased {
public:
    OneBased() : slots(1) {}
    /// `count` items, each `value`.
    explicit OneBased(std::size_t count, const T& value = T{}) : slots(count + 1, value) { slots[0] = T{}; }
    /// Items 1, 2, ... in the order given.
    OneBased(std::initializer_list<T> items) : slots(1) { slots.insert(slots.end(), items.begin(), items.end()); }

    /// Items 1, 2, ... taken from a plain list.
    [[nodiscard]] static OneBased from(std::vector<T> items) {
        OneBased table;
        table.slots.reserve(items.size() + 1);
        for (auto& item : items) table.slots.push_back(std::move(item));
        return table;
    }

    [[nodiscard]] int count() const { return static_cast<int>(slots.size()) - 1; }
    [[nodiscard]] bool empty() const { return count() == 0; }
    [[nodiscard]] bool contains(int index) const { return index >= 1 && index <= count(); }

    /// Item `index`, or the filler outside 1..count().
    [[nodiscard]] const T& operator[](int index) const {
        return contains(index) ? slots[static_cast<std::size_t>(index)] : slots[0];
    }
    /// Item `index` to change, or null outside 1..count().
    [[nodiscard]] T* find(int index) { return contains(index) ? &slots[static_cast<std::size_t>(index)] : nullptr; }
    /// Whether there was an item `index` to set.
    bool set(int index, T value) {
        T* item = find(index);
        if (item) *item = std::move(value);
        return item != nullptr;
    }

    /// Items 1..count(), without the filler.
    [[nodiscard]] std::span<const T> items() const { return std::span<const T>(slots).subspan(1); }
    [[nodiscard]] auto begin() const { return slots.begin() + 1; }
    [[nodiscard]] auto end() const { return slots.end(); }

    bool operator==(const OneBased&) const = default;

private:
    std::vector<T> slots;
};

} // namespace vellmoor
