#pragma once

#include "system/util/OneBased.h"

#include <string>

namespace vellmoor {

class Clip;

/// Writes power amounts as the game shows them: three decimals and a unit letter from "A" (below 1000) to "Z", one
/// letter per factor of 1000, and multipliers in Korean myriad units.
///
/// The unit group comes from the natural logarithm times a factor a hair above one third, so that every exact power of
/// 1000 lands in its own group; the three decimals are cut, not rounded, through a 32-bit integer.
class KUtil {
public:
    KUtil() = delete;

    /// The unit letter's colour in prices, totals and rewards.
    static constexpr const char* unitColour = "#B13600";
    /// The lighter look that progress figures ask for.
    static constexpr const char* secondUnitColour = "#D15620";

    /// The figure with its three decimals cut, a blank and the coloured letter: "1.500 <font color='#B13600'>B</font>".
    [[nodiscard]] static std::string getMoneyString(double tmp);
    /// As `getMoneyString`, but a figure ending in .999 shows as the next whole number (groups B to Y only). `verCheck`
    /// 1 colours the letter as usual, anything else in the lighter look.
    [[nodiscard]] static std::string getMoneyStringMarume(double tmp, int verCheck = 1);
    /// The rounded figure for showing the letter as a picture: [1] the figure's text, [2] the letter's picture number,
    /// "1" for "A" up to "26" for "Z".
    [[nodiscard]] static OneBased<std::string> getMoneyString_gazou(double tmp);
    /// The whole part of a multiplier with its myriad unit: 25000 is "2만", 10^8 "1억", 1.5 "1".
    [[nodiscard]] static std::string getMoneyStringJP(double tmp);

    /// Stops every timeline clip below `mc`, clips inside clips too; what lies below anything else is left alone, and
    /// `mc` itself plays on.
    static void mcAllStop(Clip& mc);

    /// The unit group 0..25 of an amount: 0 for anything below 1000, including 0, negative amounts and NaN.
    [[nodiscard]] static int unitGroup(double amount);
};

} // namespace vellmoor
