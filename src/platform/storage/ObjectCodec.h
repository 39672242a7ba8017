#pragma once

#include "runtime/services/Storage.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

/// The encoding of one stored object, as files and local objects hold it: a header line with the body's length and
/// CRC-32, then the body, a JSON object whose values are tagged with their kind. Doubles are written in hexadecimal,
/// so that every double, NaN and the infinities included, reads back exactly. A cut or damaged encoding never decodes.
[[nodiscard]] std::string encodeObject(const StoredObject& object);
/// `EndOfData` when the bytes stop early, `Damaged` when they are not an object that `encodeObject` wrote.
[[nodiscard]] ObjectRead decodeObject(std::string_view bytes);

/// The object as plain JSON, for tools that show or set save keys: numbers, texts, arrays and null, without kinds.
/// NaN and the infinities, which JSON cannot hold, become null.
[[nodiscard]] nlohmann::json toPlainJson(const StoredObject& object);
/// Plain JSON as an object: whole numbers that fit 32 bits become integers, other numbers doubles, arrays of such
/// integers integer vectors, arrays of numbers double vectors, other arrays lists. Nothing when the JSON is not an
/// object, or holds objects or Booleans inside it.
[[nodiscard]] std::optional<StoredObject> fromPlainJson(const nlohmann::json& plain);

} // namespace vellmoor
