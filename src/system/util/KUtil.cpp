/*
 * Turns amounts into short display texts. The letter formats share one path: `unitGroup` picks the
 * power of 1000, `figureOf` cuts the amount to three decimals in that group, `roundUpNines`
 * optionally lifts x.999, and the caller adds the letter as markup or as a picture number. The
 * Korean format has its own loop over powers of 10000.
 */
#include "system/util/KUtil.h"

#include "runtime/display/Clip.h"
#include "system/util/Numbers.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace vellmoor {

namespace {

constexpr double groupFactor = 0.33333333333334;
constexpr double log10e = 0.4342944819032518;
constexpr int lastGroup = 25;
constexpr std::array<const char*, 13> myriadUnits{"",   "만", "억", "조", "경", "해", "자",
                                                  "양", "구", "간", "정", "재", "극"};

/// 1000^k as the literal doubles 1e3, 1e6, ...: repeated multiplication would drift by an ulp.
constexpr std::array<double, lastGroup + 1> divisors{1,    1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24,
                                                     1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45, 1e48, 1e51,
                                                     1e54, 1e57, 1e60, 1e63, 1e66, 1e69, 1e72, 1e75};

std::string wholeText(double value) {
    if (!std::isfinite(value)) return "0";
    return decimalText(std::floor(value));
}

/// The figure of an amount in its group, cut to three decimals, with its integer part and decimals apart.
struct Figure {
    std::string whole;
    std::string decimals;
    int group = 0;
};

// 1234567 falls in group 2: divided by 1e6 it is 1.234567, cut to 1234 / 1000, and the text
// "1.234" splits into "1" and "234". Amounts below 1000 lose their fraction: 999.9 gives "999" and
// "000".
Figure figureOf(double amount) {
    Figure figure;
    figure.group = KUtil::unitGroup(amount);
    if (figure.group == 0) {
        figure.whole = wholeText(amount);
        figure.decimals = "000";
        return figure;
    }
    const double q = amount / divisors[static_cast<std::size_t>(figure.group)];
    const double cut = toInt32(q * 1000) / 1000.0;
    const std::string text = decimalText(cut);
    const auto point = text.find('.');
    figure.whole = text.substr(0, point);
    figure.decimals = point == std::string::npos ? "" : text.substr(point + 1);
    // The shortest decimal text drops trailing zeros, so they are put back: 1.5 gives "5", then
    // "500"; 2 has no point and gives "000".
    figure.decimals.resize(3, '0');
    return figure;
}

/// A figure of x.999 in groups B to Y shows as the next whole number, and 1000 of a group as 1 of the next.
void roundUpNines(Figure& figure) {
    // The last group is left out because there is no letter after "Z" to carry into.
    if (figure.group < 1 || figure.group > lastGroup - 1 || figure.decimals != "999") return;
    figure.decimals = "000";
    const long long whole = std::stoll(figure.whole) + 1;
    // 999.999 of group 1 reaches 1000 here and becomes 1.000 of group 2.
    if (whole >= 1000) {
        figure.whole = "1";
        ++figure.group;
    } else {
        figure.whole = std::to_string(whole);
    }
}

std::string withLetter(const Figure& figure, const char* colour) {
    const char letter = static_cast<char>('A' + figure.group);
    return figure.whole + "." + figure.decimals + " <font color='" + colour + "'>" + letter + "</font>";
}

} // namespace

int KUtil::unitGroup(double amount) {
    const double p = std::log(amount) * log10e * groupFactor;
    // Zero gives minus infinity and a negative amount NaN, and `toInt32` turns both into 0. Tiny
    // fractions give a negative group, which the next line lifts to 0.
    const int group = toInt32(p);
    return group < 0 ? 0 : (group > lastGroup ? lastGroup : group);
}

std::string KUtil::getMoneyString(double tmp) {
    return withLetter(figureOf(tmp), unitColour);
}

std::string KUtil::getMoneyStringMarume(double tmp, int verCheck) {
    Figure figure = figureOf(tmp);
    roundUpNines(figure);
    return withLetter(figure, verCheck == 1 ? unitColour : secondUnitColour);
}

OneBased<std::string> KUtil::getMoneyString_gazou(double tmp) {
    Figure figure = figureOf(tmp);
    roundUpNines(figure);
    return {figure.whole + "." + figure.decimals, std::to_string(figure.group + 1)};
}

std::string KUtil::getMoneyStringJP(double tmp) {
    double x = tmp;
    int n = 0;
    // 123456789 is divided twice, leaving 1.23456789 with n = 2, so the result is "1억".
    while (x / 10000 >= 1 && n < 25) {
        x /= 10000;
        ++n;
    }
    const std::string number = n >= 1 ? std::to_string(toInt32(toInt32(x * 10000) / 10000.0)) : wholeText(x);
    // The loop can count past the unit names; from n = 13 on, the number stands without a unit.
    return number + (n < static_cast<int>(myriadUnits.size()) ? myriadUnits[static_cast<std::size_t>(n)] : "");
}

void KUtil::mcAllStop(Clip& mc) {
    for (const auto& child : mc.children()) {
        if (auto* clip = dynamic_cast<Clip*>(child.get())) {
            clip->stop();
            mcAllStop(*clip);
        }
    }
}

} // namespace vellmoor
