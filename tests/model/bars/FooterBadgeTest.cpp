#include "powerroom/PowerRoomRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellmoor {
namespace {

using testing::PowerRoomRun;

/// The achievement badge on the footer of the power room: it asks whether any category has a level to claim, and a
/// category whose last level is claimed counts no more however far its counter has gone. The power room's start
/// counts the first login, so the login counter starts one below its first goal.
TEST(FooterBadge, ShowsWhileSomeCategoryHasALevelToClaim) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> levels;
        std::vector<double> counters;
        bool shown;
    };
    const std::vector<std::int64_t> allClaimed{0, 41, 33, 38, 15, 16, 6, 6, 6, 49, 27};
    const std::vector<double> farBeyond{0, 1e6, 9e77, 1e7, 9e77, 1e6, 1e6, 1e6, 1e6, 1e6, 1e6};
    const Case cases[] = {
        {"nothing reached", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 199, 0, 0, 0, 9, 0, 0, 0, 0, 2}, false},
        {"gifts reached while the levels are all claimed",
         {0, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 1e6, 0, 0, 0, 10, 0, 0, 0, 0, 0},
         true},
        {"every category at its last level", allClaimed, farBeyond, false},
    };
    for (const Case& c : cases) {
        PowerRoomRun run;
        run.start({{"tutorial_flg", std::int64_t{2}}, {"tassei_bonus", c.levels}, {"tassei_cnt", c.counters}});
        EXPECT_EQ(run.harness.describe("footer.btn_all.check_mark").visible, c.shown) << c.what;
    }
}

} // namespace
} // namespace vellmoor
