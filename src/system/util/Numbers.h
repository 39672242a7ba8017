#pragma once

#include <cstdint>
#include <string>

namespace vellmoor {

/// A double as a 32-bit integer field would hold it: truncated toward zero, keeping the low 32 bits as a
/// two's-complement value. NaN and the infinities give 0. Defined for every double.
[[nodiscard]] std::int32_t toInt32(double value);

/// A number as it is written into texts: an integer without a decimal point, anything else with the fewest digits that
/// read back as the same double, never with an exponent. NaN and the infinities are written as 0.
[[nodiscard]] std::string decimalText(double value);

} // namespace vellmoor
