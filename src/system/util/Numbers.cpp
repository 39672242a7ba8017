#include "system/util/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vellmoor {

std::int32_t toInt32(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double wrap = 4294967296.0;            // 2^32
    double low = std::fmod(std::trunc(value), wrap); // exact, and within (-2^32, 2^32)
    if (low < 0) low += wrap;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low));
}

std::string decimalText(double value) {
    if (!std::isfinite(value)) return "0";
    value += 0.0; // no "-0"
    // The largest double written out in full has 309 digits.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return {buffer.data(), result.ptr};
}

} // namespace vellmoor
