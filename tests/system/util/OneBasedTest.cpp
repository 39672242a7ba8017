/*
 * Checks a table whose items are numbered from one. Reads outside the items answer a default
 * filler, which writes, counting and iteration must leave alone.
 */
#include "system/util/OneBased.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

TEST(OneBased, CountsFromOneAndKeepsTheFillerOutside) {
    OneBased<int> table{10, 20, 30};
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table[1], 10);
    EXPECT_EQ(table[3], 30);
    for (int outside : {0, -1, 4, 1 << 30}) {
        EXPECT_EQ(table[outside], 0) << outside;
        // The subscript cannot tell a stored 0 from a missing item; find() can, by answering null.
        EXPECT_EQ(table.find(outside), nullptr) << outside;
        EXPECT_FALSE(table.set(outside, 99)) << outside;
    }
    EXPECT_EQ(table[0], 0) << "a write outside must not reach the filler";
    EXPECT_TRUE(table.set(2, 25));
    EXPECT_EQ(table[2], 25);
    EXPECT_EQ((std::vector<int>(table.begin(), table.end())), (std::vector<int>{10, 25, 30}));
}

TEST(OneBased, SizedTablesFillEveryItemButNotTheFiller) {
    const OneBased<std::string> texts(2, "x");
    // Parentheses give a count and a fill value, whereas braces, as in {4, 5} below, list the
    // items themselves.
    EXPECT_EQ(texts.count(), 2);
    EXPECT_EQ(texts[2], "x");
    EXPECT_EQ(texts[0], "");
    EXPECT_TRUE(OneBased<double>().empty());
    EXPECT_EQ(OneBased<int>::from({4, 5}), (OneBased<int>{4, 5}));
}

} // namespace
} // namespace vellmoor
