/*
 * Converts save data between the store's object and the map that tools exchange. Reading widens
 * integers to 64 bits and cannot fail on a number; writing narrows them again, so that direction
 * checks ranges and returns an error text.
 */
#include "system/store/ToolValues.h"

#include <limits>

namespace vellmoor {

namespace {

bool fits32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

SaveValues toSaveValues(const StoredObject& data) {
    SaveValues values;
    for (const auto& [key, value] : data) {
        if (const auto* whole = value.as<std::int32_t>()) {
            values.emplace(key, std::int64_t{*whole});
        } else if (const auto* real = value.as<double>()) {
            values.emplace(key, *real);
        } else if (const auto* wholes = value.as<std::vector<std::int32_t>>()) {
            values.emplace(key, std::vector<std::int64_t>(wholes->begin(), wholes->end()));
        } else if (const auto* reals = value.as<std::vector<double>>()) {
            values.emplace(key, *reals);
        }
    }
    return values;
}

// Stops at the first entry it refuses: entries visited before it are already in `data`, later ones
// are not written. Keys that `values` does not name stay as they were.
std::string fromSaveValues(const SaveValues& values, StoredObject& data) {
    for (const auto& [key, value] : values) {
        if (key.empty()) return "a save key needs a name";
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            // 2147483647 is stored as an integer, 2147483648 as a double.
            data[key] = fits32(*whole) ? StoredValue(static_cast<std::int32_t>(*whole))
                                       : StoredValue(static_cast<double>(*whole));
        } else if (const auto* real = std::get_if<double>(&value)) {
            data[key] = StoredValue(*real);
        } else if (const auto* wholes = std::get_if<std::vector<std::int64_t>>(&value)) {
            // The narrowed copy is stored only after every item has passed, so a refused vector
            // leaves the key's old value in place.
            std::vector<std::int32_t> narrow;
            for (const auto item : *wholes) {
                if (!fits32(item)) return "the vector " + key + " holds a number beyond 32 bits";
                narrow.push_back(static_cast<std::int32_t>(item));
            }
            data[key] = StoredValue(std::move(narrow));
        } else if (const auto* reals = std::get_if<std::vector<double>>(&value)) {
            data[key] = StoredValue(*reals);
        }
    }
    return "";
}

} // namespace vellmoor
