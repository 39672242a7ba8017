/*
 * Checks random integers in a closed range and the opening of web pages, both through a fake
 * device. The test sets the device's next random number before a draw, which makes the draws
 * repeatable, and reads the opened addresses from a list the device keeps.
 */
#include "system/util/MyUtil.h"

#include "support/TableDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace vellmoor {
namespace {

using testing_support::TableDevice;

TEST(MyUtil, RandomCoversTheWholeClosedRangeEvenly) {
    TableDevice device;
    std::map<int, int> seen;
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        // The draws step evenly through 0 to 1 at the middle of each step, which keeps them off
        // the borders between results. With 100000 draws over 1000 values, each value must come up
        // exactly 100 times.
        device.nextRandom = (i + 0.5) / draws;
        ++seen[MyUtil::xGetRandom(device, 1, 1000)];
    }
    ASSERT_EQ(seen.size(), 1000u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 1000);
    for (const auto& [value, count] : seen) EXPECT_EQ(count, 100) << value;
}

TEST(MyUtil, RandomStaysInsideForEdgeRangesAndStrayGenerators) {
    TableDevice device;
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    for (double r : {0.0, 0.5, std::nextafter(1.0, 0.0), 1.0, 7.0, -1.0, std::nan("")}) {
        device.nextRandom = r;
        EXPECT_EQ(MyUtil::xGetRandom(device, 5, 5), 5) << r;
        // The full range has 2^32 values, more than a 32-bit integer can count, so the width must
        // not be computed in that type.
        const auto wide = MyUtil::xGetRandom(device, low, high);
        EXPECT_TRUE(wide >= low && wide <= high) << r;
        // Bounds given in the wrong order still yield a number between them.
        const auto reversed = MyUtil::xGetRandom(device, 10, 1);
        EXPECT_TRUE(reversed >= 1 && reversed <= 10) << r;
    }
    device.nextRandom = std::nextafter(1.0, 0.0);
    // The largest double below 1 must reach the upper bound even for the widest range.
    EXPECT_EQ(MyUtil::xGetRandom(device, low, high), high);
}

TEST(MyUtil, ReviewOpensTheAppsPageAndSwallowsBrowserFailures) {
    TableDevice device;
    MyUtil::_review(device, "apps.example", 31);
    ASSERT_EQ(device.opened.size(), 1u);
    EXPECT_EQ(device.opened[0], "http://apps.example/api_v1/review.php?app_id=31");

    MyUtil::_review(device, "", 31);
    EXPECT_EQ(device.opened.size(), 1u) << "no server, no request";

    // From here the device reports a browser failure, which webOpen() must keep from its caller.
    device.browserFails = true;
    EXPECT_NO_THROW(MyUtil::webOpen(device, "http://apps.example/"));
}

} // namespace
} // namespace vellmoor
