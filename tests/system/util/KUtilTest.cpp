/*
 * Pins down how amounts become text and how doubles become integers. Amounts are split into groups
 * of a thousand lettered A to Z, or into myriads with Korean unit names, and the figure is cut or
 * rounded before the unit is attached. The parameterised suite runs each amount through the
 * cutting, rounding and split forms together, so that they stay consistent with one another.
 */
#include "system/util/KUtil.h"
#include "system/util/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellmoor {
namespace {

std::string lettered(const std::string& figure, char letter, const char* colour = "#B13600") {
    return figure + " <font color='" + colour + "'>" + letter + "</font>";
}

// The rounded form has its own letter because rounding can carry into the next group: 999999.5 is
// cut to 999.999 B but rounds to 1.000 C.
struct PowerCase {
    double amount;
    const char* cut;
    const char* rounded;
    char letter;
    char roundedLetter;
};

class PowerFormatting : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerFormatting, CutsRoundsAndPicksTheLetter) {
    const PowerCase& c = GetParam();
    EXPECT_EQ(KUtil::getMoneyString(c.amount), lettered(c.cut, c.letter));
    EXPECT_EQ(KUtil::getMoneyStringMarume(c.amount), lettered(c.rounded, c.roundedLetter));
    // Passing 0 as the second argument changes only the colour, not the figure or the letter.
    EXPECT_EQ(KUtil::getMoneyStringMarume(c.amount, 0), lettered(c.rounded, c.roundedLetter, "#D15620"));
    const auto parts = KUtil::getMoneyString_gazou(c.amount);
    // The parts count from one, so index 0 lies outside and reads empty. The figure is the rounded
    // one, and the letter comes as its number, A being 1 and Z 26.
    ASSERT_EQ(parts.count(), 2);
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(parts[1], c.rounded);
    EXPECT_EQ(parts[2], std::to_string(c.roundedLetter - 'A' + 1));
}

constexpr double largest = std::numeric_limits<double>::max();

// Group A shows whole units rounded down, so 7.9 gives 7.000 and -5.5 gives -6.000. Rounding is
// not to the nearest thousandth: 1234.5678 keeps 1.234 in both forms. The forms differ only where
// the figure lies less than a thousandth below a whole number, as 1999.9, which is 1.9999 thousand
// and becomes 2.000.
INSTANTIATE_TEST_SUITE_P(
    KUtil, PowerFormatting,
    testing::Values(PowerCase{0, "0.000", "0.000", 'A', 'A'},              //
                    PowerCase{7.9, "7.000", "7.000", 'A', 'A'},            //
                    PowerCase{999.9999, "999.000", "999.000", 'A', 'A'},   //
                    PowerCase{1000, "1.000", "1.000", 'B', 'B'},           //
                    PowerCase{1234.5678, "1.234", "1.234", 'B', 'B'},      //
                    PowerCase{1999.9, "1.999", "2.000", 'B', 'B'},         //
                    PowerCase{999999.5, "999.999", "1.000", 'B', 'C'},     //
                    PowerCase{1999999, "1.999", "2.000", 'C', 'C'},        //
                    PowerCase{123456789, "123.456", "123.456", 'C', 'C'},  //
                    PowerCase{9.99999e77, "999.999", "999.999", 'Z', 'Z'}, //
                    PowerCase{1e78, "1000.000", "1000.000", 'Z', 'Z'},     //
                    PowerCase{-5.5, "-6.000", "-6.000", 'A', 'A'},         //
                    PowerCase{largest, "0.000", "0.000", 'Z', 'Z'},        //
                    PowerCase{999.99999999999, "0.999", "1.000", 'B', 'B'},
                    // Double arithmetic in the group's division loses a thousandth here.
                    PowerCase{1001, "1.000", "1.000", 'B', 'B'}, PowerCase{1003, "1.002", "1.002", 'B', 'B'},
                    PowerCase{2002, "2.001", "2.001", 'B', 'B'},
                    // Not a number, or infinite: group A and a figure of 0.
                    PowerCase{std::nan(""), "0.000", "0.000", 'A', 'A'},
                    PowerCase{-std::numeric_limits<double>::infinity(), "0.000", "0.000", 'A', 'A'}));

TEST(KUtil, EveryExactPowerOfAThousandOpensItsGroup) {
    double amount = 1;
    for (int group = 0; group <= 25; ++group) {
        // Parsing the text gives the double closest to the power, whereas multiplying by 1000
        // again and again could gather rounding errors and miss the boundary.
        const double exact = std::stod("1e" + std::to_string(3 * group));
        EXPECT_EQ(KUtil::unitGroup(exact), group) << exact;
        amount = exact;
    }
    // Beyond the last group the index stays at 25, here for 1e75 * 1e30.
    EXPECT_EQ(KUtil::unitGroup(amount * 1e30), 25);
}

// Figures are cut, not rounded: 12345678 is 1234.5678 myriads and shows 1234. The units end at
// 1e48, so 1e52 shows its figure with no unit.
TEST(KUtil, MyriadUnits) {
    const std::pair<double, const char*> cases[] = {
        {2, "2"},           {9999.99, "9999"}, {10000, "1만"}, {25000, "2만"}, {999999.5, "99만"}, {12345678, "1234만"},
        {100000000, "1억"}, {1e48, "1극"},     {1e52, "1"},    {1.5, "1"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(KUtil::getMoneyStringJP(amount), text) << amount;
}

// The fraction is dropped toward zero first, then the whole number wraps modulo 2^32 into the
// signed range, so 2147483648 becomes the lowest value and 4294967301 becomes 5. Values that are
// not finite give 0.
TEST(Numbers, Int32ConversionWrapsLikeAnIntegerField) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.5, 2147483647},
        {2147483648.0, -2147483647 - 1},
        {4294967296.0 + 5, 5},
        {-4294967296.0 - 5, -5},
        {1e300, 0},
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(toInt32(value), expected) << value;
}

// The text has just enough digits to read back as the same double and no exponent, even for 1e21.
// Negative zero loses its sign, and not a number reads as 0.
TEST(Numbers, DecimalTextIsShortestAndPlain) {
    EXPECT_EQ(decimalText(3), "3");
    EXPECT_EQ(decimalText(0.5), "0.5");
    EXPECT_EQ(decimalText(-0.0), "0");
    EXPECT_EQ(decimalText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(decimalText(1e21), "1000000000000000000000");
    EXPECT_EQ(decimalText(std::nan("")), "0");
}

} // namespace
} // namespace vellmoor
