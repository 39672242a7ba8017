#pragma once

#include <array>
#include <string_view>

namespace vellmoor {

/// The pictures of the ten achievement categories: what each counts, and what its claim gives.
inline constexpr std::array<std::string_view, 11> tasseiCategoryIcons{"",
                                                                      "TasseiIcon1",
                                                                      "TasseiIcon2",
                                                                      "TasseiIcon3",
                                                                      "TasseiIcon4",
                                                                      "TasseiIcon5",
                                                                      "TasseiIcon6",
                                                                      "TasseiIcon7",
                                                                      "TasseiIcon8",
                                                                      "TasseiIcon9",
                                                                      "TasseiIcon10"};

/// Production multiplier (1, 2), tap multiplier (3), hours of production (4, 5, 9, 10), and the three gift
/// multipliers (6 power, 7 cheese, 8 touch).
inline constexpr std::array<std::string_view, 11> tasseiRewardIcons{
    "",           "TasseiGet1", "TasseiGet1", "TasseiGet2", "TasseiGet6", "TasseiGet6",
    "TasseiGet3", "TasseiGet4", "TasseiGet5", "TasseiGet6", "TasseiGet6"};

[[nodiscard]] constexpr std::string_view tasseiRewardIcon(int category) {
    return category >= 1 && category <= 10 ? tasseiRewardIcons[static_cast<std::size_t>(category)] : "";
}

} // namespace vellmoor
