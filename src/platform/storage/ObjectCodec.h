#pragma once

#include "runtime/services/Storage.h"

#include <string>
#include <string_view>

namespace vellmoor {

/// The encoding of one stored object, as files and local objects hold it: a header line with the body's length and
/// CRC-32, then the body, a JSON object whose values are tagged with their kind. Doubles are written in hexadecimal,
/// so that every double, NaN and the infinities included, reads back exactly. A cut or damaged encoding never decodes.
[[nodiscard]] std::string encodeObject(const StoredObject& object);
/// `EndOfData` when the bytes stop early, `Damaged` when they are not an object that `encodeObject` wrote.
[[nodiscard]] ObjectRead decodeObject(std::string_view bytes);

} // namespace vellmoor
