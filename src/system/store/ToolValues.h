#pragma once

#include "runtime/App.h"
#include "runtime/services/Storage.h"

#include <string>

namespace vellmoor {

/// The save keys as tools read them: numbers and vectors of numbers. Texts and nested lists are left out.
[[nodiscard]] SaveValues toSaveValues(const StoredObject& data);

/// Writes tool values over save keys: whole numbers within 32 bits as integers, others as doubles. Returns an error
/// naming the key whose value cannot be stored, or "" once all are written.
[[nodiscard]] std::string fromSaveValues(const SaveValues& values, StoredObject& data);

} // namespace vellmoor
