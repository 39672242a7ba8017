/*
 * Exercises a typed table laid over an untyped object of saved values. The tests seed and inspect
 * the object directly while they read and write through the table, so both must show the same
 * state. Scalar reads answer a valid number whatever is stored, and vector reads mend the stored
 * list and hand out a reference into the object, which has to survive later reads, sets and
 * limits. Upper bounds taken from table lengths hold only once limit() has been called; before
 * that the levels concerned have just their lower bound.
 */
#include "system/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellmoor {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(SaveKeys, FirstRunWritesEveryKeyButTheLaterFlags) {
    // Both keys exist beforehand to show the two treatments: the stale level 9 must be overwritten
    // with 1, while install must survive the first run.
    StoredObject data{{"install", std::int32_t{1}}, {"fukkou_lv", std::int32_t{9}}};
    SaveKeys keys(data);
    keys.writeFirstRun(1.7e12);

    EXPECT_EQ(keys.get(IntKey::ini), 1);
    EXPECT_EQ(keys.get(IntKey::fukkou_lv), 1);
    EXPECT_EQ(keys.get(IntKey::skill_lv_esa), 1);
    EXPECT_EQ(keys.get(DoubleKey::shoji_point), 200);
    EXPECT_EQ(keys.get(DoubleKey::PlayTimer), 1.7e12);
    EXPECT_EQ(keys.get(DoubleKey::timer), 1.7e12);
    EXPECT_EQ(keys.vector(IntVectorKey::lv), std::vector<std::int32_t>(16, 0));
    EXPECT_EQ(keys.vector(IntVectorKey::fukkou_bonus), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(keys.vector(IntVectorKey::tassei_bonus).size(), 11U);
    EXPECT_EQ(keys.vector(DoubleVectorKey::tassei_cnt), std::vector<double>(11, 0.0));
    EXPECT_TRUE(keys.vector(IntVectorKey::skill_stock).empty());
    EXPECT_EQ(keys.get(IntKey::install), 1); // a report already made stays made
    // Presence has to be asked with contains(), because get() also answers a number for an absent
    // key, as an absent fukkou_lv reads 1.
    EXPECT_FALSE(keys.contains(DoubleKey::lastAppData));
    EXPECT_FALSE(keys.contains(IntKey::pushFlg));
    EXPECT_FALSE(keys.contains(IntKey::soundNg));
    // Stored with their own types, so that the encoding keeps them apart.
    EXPECT_TRUE(data.at("ini").is<std::int32_t>());
    EXPECT_TRUE(data.at("shoji_point").is<double>());
    // The 24 entries include install, which was there before the call.
    EXPECT_EQ(data.size(), 24U);
}

// One stored value and what a read of it must give. The expected number is a double for integer
// keys too, which is exact because a double holds every 32-bit integer.
struct ScalarCase {
    const char* key;
    // A default-constructed value means that the key is left out of the data altogether.
    StoredValue stored;
    double expected;
};

TEST(SaveKeys, NumbersReadInRangeWhateverIsStored) {
    const ScalarCase cases[] = {
        {"fukkou_lv", std::int32_t{99}, 17},
        {"fukkou_lv", StoredValue(), 1},     // absent
        {"fukkou_lv", std::int32_t{16}, 16}, // valid values are kept
        {"skill_lv_esa", std::int32_t{0}, 1},
        {"skill_lv_tap", "5", 1}, // a text is no number: 0, then the nearest level
        {"review_flg", 2.9, 2},   // doubles truncate toward zero
        {"review_flg", -0.5, 0},
        {"tutorial_flg", nan, 0},
        {"gift_robo_flg", std::int32_t{-4}, 0},
        {"skill_tap_timer", std::int32_t{45000}, 30000},
        {"lastAppData", 5e9, 5e9}, // seconds go on past 2038
        {"lastAppData", std::int32_t{1700000000}, 1700000000},
        {"lastAppData", -1.0, 0},
        {"install", infinity, 0},
        {"ini", 1.0, 1},
        {"shoji_point", nan, 0},
        {"shoji_point", infinity, 9.99999e77},
        {"shoji_point", -5.0, 0},
        {"shoji_point", std::int32_t{300}, 300},
        {"shoji_point", 1.25e40, 1.25e40},
        {"shoji_point", std::vector<double>{1.0}, 0},
        {"timer", -infinity, 0},
        {"douga_backTime", 1e300, 8.64e15},
        {"charge_point", 12.5, 12.5},
    };
    for (const ScalarCase& test : cases) {
        StoredObject data;
        // The absent case must not touch data[test.key], since the subscript would create the
        // entry and the read would then find a key holding an empty value.
        if (!test.stored.is<std::monostate>()) data[test.key] = test.stored;
        SaveKeys keys(data);
        bool found = false;
        // A row names its key by text only, so both enumerations are searched for it. The loops
        // rely on soundNg and lastAppData being the last enumerators: a key added behind them
        // would not be reached, and a row for it would fail at the check of found.
        for (int i = 0; i <= static_cast<int>(IntKey::soundNg); ++i) {
            if (SaveKeys::name(static_cast<IntKey>(i)) != test.key) continue;
            EXPECT_EQ(keys.get(static_cast<IntKey>(i)), test.expected) << test.key;
            found = true;
        }
        for (int i = 0; i <= static_cast<int>(DoubleKey::lastAppData); ++i) {
            if (SaveKeys::name(static_cast<DoubleKey>(i)) != test.key) continue;
            EXPECT_EQ(keys.get(static_cast<DoubleKey>(i)), test.expected) << test.key;
            found = true;
        }
        // Without this a misspelt key would match nothing and its row would pass with no value
        // compared.
        EXPECT_TRUE(found) << test.key;
    }
}

TEST(SaveKeys, VectorsAreMendedInPlaceAndStayLive) {
    StoredObject data{
        {"lv", std::vector<std::int32_t>{0, 3000, -1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000}},
        {"kaihouFlg", std::vector<std::int32_t>(15, 1)}, // one slot short
        {"fukkou_bonus", "1,1,1,1"},
        {"tassei_bonus", std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, // longer is fine
        {"tassei_cnt", std::vector<std::int32_t>{0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 9}},        // integers are counts too
        {"skill_stock", std::vector<std::int32_t>{3, 0, 7, 2}},
    };
    SaveKeys keys(data);
    // The reference is kept to the end of the test to prove that later calls neither move nor
    // replace the vector. Items are clamped one by one to 0 to 2000, so 3000 becomes 2000 and -1
    // becomes 0 while the 5 stays.
    std::vector<std::int32_t>& lv = keys.vector(IntVectorKey::lv);
    EXPECT_EQ(lv, (std::vector<std::int32_t>{0, 2000, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000}));
    // A list that is too short is discarded as a whole: the fifteen stored ones are not padded
    // with a sixteenth item but give way to sixteen zeros.
    EXPECT_EQ(keys.vector(IntVectorKey::kaihouFlg), std::vector<std::int32_t>(16, 0));
    EXPECT_EQ(keys.vector(IntVectorKey::fukkou_bonus), (std::vector<std::int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(keys.vector(IntVectorKey::tassei_bonus).size(), 12U);
    // The integer list is turned into a list of doubles with its values kept, rather than being
    // reset for having the wrong type.
    EXPECT_EQ(keys.vector(DoubleVectorKey::tassei_cnt)[1], 5.0);
    // Each stock item is held to 1 to 3, so 0 rises to 1 and 7 falls to 3, and the length of four
    // is kept.
    EXPECT_EQ(keys.vector(IntVectorKey::skill_stock), (std::vector<std::int32_t>{3, 1, 3, 2}));

    // Changed in place, the change is in the data; replaced through the table, holders see the new content.
    lv[4] = 25;
    EXPECT_EQ(data.at("lv").as<std::vector<std::int32_t>>()->at(4), 25);
    keys.set(IntVectorKey::lv, std::vector<std::int32_t>(16, 7));
    EXPECT_EQ(lv[4], 7);
    // Same address after set(): the new content goes into the existing vector, so a holder's
    // reference does not dangle.
    EXPECT_EQ(&keys.vector(IntVectorKey::lv), &lv);

    std::vector<double>& counts = keys.vector(DoubleVectorKey::tassei_cnt);
    // A write through the reference bypasses the table's checks. The bad numbers stay in the data
    // until the next vector() call for this key, which resets them to 0 in the same vector.
    counts[2] = nan;
    counts[3] = -infinity;
    (void)keys.vector(DoubleVectorKey::tassei_cnt);
    EXPECT_EQ(counts[2], 0.0);
    EXPECT_EQ(counts[3], 0.0);
}

TEST(SaveKeys, TableLengthsBoundTheLevelsThatIndexTables) {
    StoredObject data{{"skill_lv_energy", std::int32_t{25}},
                      {"fukkou_bonus", std::vector<std::int32_t>{1, 9, 0, 3}},
                      {"tassei_bonus", std::vector<std::int32_t>{0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 4}}};
    SaveKeys keys(data);
    EXPECT_EQ(keys.get(IntKey::skill_lv_energy), 25); // no table known yet: only the lower bound holds
    std::vector<std::int32_t>& bonus = keys.vector(IntVectorKey::fukkou_bonus);
    // The 0 is raised to the lower bound of 1, but the 9 stays, as nothing yet says how long its
    // table is.
    EXPECT_EQ(bonus, (std::vector<std::int32_t>{1, 9, 1, 3}));

    TableLengths lengths;
    lengths.giftLevels = {0, 20, 20, 20};
    // Limits line up with the vector by index: the 9 at index 1 drops to 6 and the 3 at index 3 to
    // 2. The 0 at index 0 does not pull the item there below 1.
    lengths.townBonusLevels = {0, 6, 6, 2};
    lengths.achievementLevels.fill(41);
    lengths.achievementLevels[10] = 3;
    keys.limit(lengths);
    EXPECT_EQ(keys.get(IntKey::skill_lv_energy), 20);
    // No vector() call for this key lies between limit() and this check, so limit() itself must
    // have rewritten the stored list.
    EXPECT_EQ(bonus, (std::vector<std::int32_t>{1, 6, 1, 2})); // mended in the holder's own vector
    EXPECT_EQ(keys.vector(IntVectorKey::tassei_bonus)[1], 41);
    EXPECT_EQ(keys.vector(IntVectorKey::tassei_bonus)[10], 3);
}

} // namespace
} // namespace vellmoor
