#pragma once

#include "runtime/App.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vellmoor {

/// A number of a save as a tool reads it; 0 when the key is missing or holds no number.
inline double number(const SaveValues& save, std::string_view key) {
    const auto found = save.find(key);
    if (found == save.end()) return 0;
    if (const auto* value = std::get_if<double>(&found->second)) return *value;
    if (const auto* value = std::get_if<std::int64_t>(&found->second)) return static_cast<double>(*value);
    return 0;
}

/// One slot of a vector of a save, of integers or of doubles; 0 when the key, or the slot, is missing.
inline double cell(const SaveValues& save, std::string_view key, std::size_t index) {
    const auto found = save.find(key);
    if (found == save.end()) return 0;
    if (const auto* values = std::get_if<std::vector<std::int64_t>>(&found->second))
        return index < values->size() ? static_cast<double>((*values)[index]) : 0;
    if (const auto* values = std::get_if<std::vector<double>>(&found->second))
        return index < values->size() ? (*values)[index] : 0;
    return 0;
}

/// One slot of a vector of whole numbers, such as the machine levels.
inline std::int64_t slot(const SaveValues& save, std::string_view key, std::size_t index) {
    return static_cast<std::int64_t>(cell(save, key, index));
}

} // namespace vellmoor
