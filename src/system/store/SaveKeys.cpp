/*
 * Gives typed access to the save object through tables of rules, indexed by the enumeration value
 * of a key. Reading a single number clamps the result and leaves the stored value alone, whereas
 * the vector accessors repair the stored vector in place and return a reference to it. Setters
 * store what they are given, so limits take effect at the next read. Upper limits that depend on
 * game tables come from `lengths`, which limit() replaces.
 */
#include "system/store/SaveKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vellmoor {

namespace {

constexpr int noLimit = std::numeric_limits<int>::max();
constexpr double latestTime = 8.64e15; // the last millisecond that a calendar date can name
constexpr double largestCount = std::numeric_limits<double>::max();

// Where the upper limit of a rule comes from: its own `max`, or the length of a table in
// TableLengths.
enum class Bound { fixed, giftTable, townBonusTable, achievementTable };

struct IntRule {
    std::string_view name;
    std::optional<int> firstRun; // nothing: not written at the first run
    int min;
    int max;
    Bound bound = Bound::fixed;
    int slot = 0; // the table's slot, for a bound that a table gives
};

// Has no first-run value, unlike the integer rules: writeFirstRun() sets these keys one by one.
struct DoubleRule {
    std::string_view name;
    double min;
    double max;
};

struct IntVectorRule {
    std::string_view name;
    std::size_t length; // 0: any length
    bool atLeast;       // the length is a minimum, not an exact length
    int firstRunValue;
    std::size_t firstRunLength;
    int min;
    int max;
    Bound bound;
    std::size_t firstChecked; // slots below this keep whatever they hold (fillers)
    std::size_t lastChecked;  // slots above this keep whatever they hold
};

// In the order of the enumerations.
constexpr std::array intRules{
    IntRule{"ini", 1, 0, 1},
    IntRule{"review_flg", 0, 0, 2},
    IntRule{"tutorial_flg", 0, 0, 2},
    IntRule{"fukkou_lv", 1, 1, 17},
    IntRule{"max_machi_page", 1, 1, 5},
    IntRule{"skill_lv_energy", 1, 1, noLimit, Bound::giftTable, 2},
    IntRule{"skill_lv_tap", 1, 1, noLimit, Bound::giftTable, 3},
    IntRule{"skill_lv_esa", 1, 1, noLimit, Bound::giftTable, 1},
    IntRule{"skill_energy_timer", 0, 0, 10000},
    IntRule{"skill_tap_timer", 0, 0, 30000},
    IntRule{"gift_robo_flg", 0, 0, 3},
    IntRule{"install", std::nullopt, 0, 1},
    IntRule{"pushFlg", std::nullopt, 0, 1},
    IntRule{"soundNg", std::nullopt, 0, 1},
};

constexpr std::array doubleRules{
    DoubleRule{"shoji_point", 0, SaveKeys::maxPower}, DoubleRule{"PlayTimer", 0, latestTime},
    DoubleRule{"douga_backTime", 0, latestTime},      DoubleRule{"timer", 0, latestTime},
    DoubleRule{"back_login_time", 0, latestTime},     DoubleRule{"charge_point", 0, SaveKeys::maxPower},
    DoubleRule{"lastAppData", 0, latestTime / 1000},
};

// For example, `fukkou_bonus` must have exactly 4 values and starts as four 1s; slot 0 is left
// alone and slots 1 to 3 are clamped. `tassei_bonus` may be longer than 11, and what lies beyond
// slot 10 is not checked.
constexpr std::array intVectorRules{
    IntVectorRule{"lv", 16, false, 0, 16, 0, 2000, Bound::fixed, 0, 15},
    IntVectorRule{"kaihouFlg", 16, false, 0, 16, 0, 1, Bound::fixed, 0, 15},
    IntVectorRule{"fukkou_bonus", 4, false, 1, 4, 1, noLimit, Bound::townBonusTable, 1, 3},
    IntVectorRule{"tassei_bonus", 11, true, 0, 11, 0, noLimit, Bound::achievementTable, 1, 10},
    IntVectorRule{"skill_stock", 0, true, 0, 0, 1, 3, Bound::fixed, 0, std::numeric_limits<std::size_t>::max()},
};

constexpr std::string_view tasseiCnt = "tassei_cnt";
constexpr std::size_t tasseiCntLength = 11;

template <class Key>
constexpr std::size_t index(Key key) {
    return static_cast<std::size_t>(key);
}

/// The game's one conversion of a double to a 32-bit integer: toward zero, keeping the low 32 bits.
int toInt32(double value) {
    // NaN and the infinities have no low 32 bits, and converting them to an integer would be
    // undefined.
    if (!std::isfinite(value)) return 0;
    constexpr double wrap = 4294967296.0;
    double low = std::fmod(std::trunc(value), wrap);
    // fmod keeps the sign, so negatives are moved up into the unsigned range first: -1.5 is cut to
    // -1, becomes 4294967295 and converts to -1. Likewise 2147483648 turns into -2147483648.
    if (low < 0) low += wrap;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low));
}

int upperBound(Bound bound, int fixedMax, std::size_t slot, const TableLengths& lengths) {
    int length = 0;
    switch (bound) {
    case Bound::fixed: return fixedMax;
    case Bound::giftTable: length = lengths.giftLevels.at(slot); break;
    case Bound::townBonusTable: length = lengths.townBonusLevels.at(slot); break;
    case Bound::achievementTable: length = lengths.achievementLevels.at(slot); break;
    }
    // A length of 0 means that no table length is known, and the rule's own maximum applies. With
    // a length of 12, a stored level of 15 is read as 12.
    return length > 0 ? length : fixedMax;
}

bool shapeFits(std::size_t size, const IntVectorRule& rule) {
    if (rule.length == 0) return true;
    return rule.atLeast ? size >= rule.length : size == rule.length;
}

const StoredValue* find(const StoredObject& data, std::string_view name) {
    auto found = data.find(name);
    return found == data.end() ? nullptr : &found->second;
}

// Adds an empty value under a missing name, so callers must give it a `kind`. Read-only access
// goes through find(), which adds nothing.
StoredValue& slot(StoredObject& data, std::string_view name) {
    auto found = data.find(name);
    if (found == data.end()) found = data.emplace(std::string(name), StoredValue()).first;
    return found->second;
}

} // namespace

// These checks compare counts, not order. A new key needs its rule at the same position as its
// enumerator, or keys would use each other's names and limits.
static_assert(intRules.size() == index(IntKey::soundNg) + 1);
static_assert(doubleRules.size() == index(DoubleKey::lastAppData) + 1);
static_assert(intVectorRules.size() == index(IntVectorKey::skill_stock) + 1);

// A missing value and one that is neither an integer nor a double both count as 0.
int SaveKeys::toInt(const StoredValue* value) {
    if (value == nullptr) return 0;
    if (const auto* integer = value->as<std::int32_t>()) return *integer;
    if (const auto* real = value->as<double>()) return toInt32(*real);
    return 0;
}

std::string_view SaveKeys::name(IntKey key) {
    return intRules.at(index(key)).name;
}
std::string_view SaveKeys::name(DoubleKey key) {
    return doubleRules.at(index(key)).name;
}
std::string_view SaveKeys::name(IntVectorKey key) {
    return intVectorRules.at(index(key)).name;
}
std::string_view SaveKeys::name(DoubleVectorKey) {
    return tasseiCnt;
}

int SaveKeys::get(IntKey key) const {
    const IntRule& rule = intRules.at(index(key));
    // A missing key is clamped like a stored 0, so `max_machi_page` reads as 1 when nothing is
    // stored.
    int value = toInt(find(data, rule.name));
    return std::clamp(value, rule.min, upperBound(rule.bound, rule.max, static_cast<std::size_t>(rule.slot), lengths));
}

double SaveKeys::get(DoubleKey key) const {
    const DoubleRule& rule = doubleRules.at(index(key));
    double value = 0;
    if (const StoredValue* stored = find(data, rule.name)) {
        if (const auto* real = stored->as<double>())
            value = *real;
        else if (const auto* integer = stored->as<std::int32_t>())
            value = *integer;
    }
    // NaN compares false with both limits, so std::clamp would pass it through.
    if (std::isnan(value)) return 0;
    return std::clamp(value, rule.min, rule.max);
}

void SaveKeys::set(IntKey key, int value) {
    slot(data, name(key)).kind = static_cast<std::int32_t>(value);
}
void SaveKeys::set(DoubleKey key, double value) {
    slot(data, name(key)).kind = value;
}

bool SaveKeys::contains(IntKey key) const {
    return find(data, name(key)) != nullptr;
}
bool SaveKeys::contains(DoubleKey key) const {
    return find(data, name(key)) != nullptr;
}

std::vector<std::int32_t>& SaveKeys::vector(IntVectorKey key) {
    const IntVectorRule& rule = intVectorRules.at(index(key));
    StoredValue& stored = slot(data, rule.name);
    auto* values = stored.as<std::vector<std::int32_t>>();
    // A missing value, another type or a wrong length discards the whole content for the first-run
    // one. Values that are merely out of range are clamped one by one below.
    if (values == nullptr || !shapeFits(values->size(), rule)) {
        std::vector<std::int32_t> firstRun(rule.firstRunLength, rule.firstRunValue);
        if (values != nullptr)
            *values = std::move(firstRun); // keeps the vector that holders have
        else
            stored.kind = std::move(firstRun);
        values = stored.as<std::vector<std::int32_t>>();
    }
    // For an empty vector, size() - 1 would wrap to a huge index. Here `last` becomes 0 instead
    // and the size test ends the loop at once. With 13 values in `tassei_bonus`, slots 1 to 10 are
    // clamped, while 0, 11 and 12 stay.
    std::size_t last = std::min(rule.lastChecked, values->empty() ? 0 : values->size() - 1);
    for (std::size_t i = rule.firstChecked; i < values->size() && i <= last; ++i) {
        (*values)[i] = std::clamp((*values)[i], rule.min, upperBound(rule.bound, rule.max, i, lengths));
    }
    return *values;
}

std::vector<double>& SaveKeys::vector(DoubleVectorKey) {
    StoredValue& stored = slot(data, tasseiCnt);
    // Counts stored as integers are converted once and stay doubles from then on. The new vector
    // is complete before the assignment destroys the one it is built from.
    if (const auto* integers = stored.as<std::vector<std::int32_t>>()) {
        stored.kind = std::vector<double>(integers->begin(), integers->end());
    }
    auto* values = stored.as<std::vector<double>>();
    if (values == nullptr) {
        stored.kind = std::vector<double>(tasseiCntLength, 0.0);
        values = stored.as<std::vector<double>>();
    } else if (values->size() < tasseiCntLength) {
        // A vector that is too short loses all its counts rather than being padded, but remains
        // the same object for those who hold a reference.
        values->assign(tasseiCntLength, 0.0);
    }
    for (double& value : *values) value = std::isnan(value) ? 0 : std::clamp(value, 0.0, largestCount);
    return *values;
}

void SaveKeys::set(IntVectorKey key, std::vector<std::int32_t> values) {
    StoredValue& stored = slot(data, name(key));
    // Assigning into the existing vector keeps references from vector() valid, whereas a new
    // `kind` would replace the object they refer to. References to single elements do not survive
    // either way.
    if (auto* live = stored.as<std::vector<std::int32_t>>())
        *live = std::move(values);
    else
        stored.kind = std::move(values);
}

void SaveKeys::set(DoubleVectorKey key, std::vector<double> values) {
    StoredValue& stored = slot(data, name(key));
    if (auto* live = stored.as<std::vector<double>>())
        *live = std::move(values);
    else
        stored.kind = std::move(values);
}

// Overwrites the keys it names and leaves the others as they are: `install`, `pushFlg` and
// `soundNg` have no first-run value, and `lastAppData` is not set here.
void SaveKeys::writeFirstRun(double clock) {
    for (const IntRule& rule : intRules) {
        if (rule.firstRun) slot(data, rule.name).kind = static_cast<std::int32_t>(*rule.firstRun);
    }
    set(DoubleKey::shoji_point, 200);
    set(DoubleKey::PlayTimer, clock);
    set(DoubleKey::douga_backTime, 0);
    set(DoubleKey::timer, clock);
    set(DoubleKey::back_login_time, 0);
    set(DoubleKey::charge_point, 0);
    // The index doubles as the enumeration value, which relies on the rules standing in
    // enumeration order.
    for (std::size_t i = 0; i < intVectorRules.size(); ++i) {
        const IntVectorRule& rule = intVectorRules[i];
        set(static_cast<IntVectorKey>(i), std::vector<std::int32_t>(rule.firstRunLength, rule.firstRunValue));
    }
    set(DoubleVectorKey::tassei_cnt, std::vector<double>(tasseiCntLength, 0.0));
}

// The two vector() calls are made for their side effect: they clamp the stored bonus levels to the
// new lengths at once, also for holders of a reference. Single keys need no such step, as get()
// applies `lengths` at each read.
void SaveKeys::limit(const TableLengths& tableLengths) {
    lengths = tableLengths;
    (void)vector(IntVectorKey::fukkou_bonus);
    (void)vector(IntVectorKey::tassei_bonus);
}

} // namespace vellmoor
