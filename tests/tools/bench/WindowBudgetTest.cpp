// The count of a minimised window's work, on a real window: frames drawn while it is not minimised are counted, and a
// minimised host counts none.
#include "Budgets.h"
#include "VirtualScreen.h"

#include "platform/headless/DemoApp.h"
#include "platform/headless/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vellmoor::bench {
namespace {

using namespace std::chrono_literals;

TEST(BenchIdle, CountsTheFramesAndTheTimeOfAWindowLeftShownAndNoneOnceMinimised) {
    VirtualScreen screen;
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", screen.name().c_str(), 1);
    TempFolder temp;
    DemoRecord record;
    const IdleRun shown = idleWork(temp.path / "shown", DemoApp::bundle(), DemoApp::entry(record).launch, false, 500ms);
    EXPECT_FALSE(shown.deactivated);
    EXPECT_GT(shown.firstPicture, 0);
    EXPECT_GE(shown.away.frames, 5) << "the demo's gear turns at 20 frames a second";
    EXPECT_GE(shown.away.pictures, 5);
    EXPECT_GT(shown.away.hostCpu, 0);
    EXPECT_GE(shown.away.processCpu, shown.away.hostCpu * 0.99);
    EXPECT_NEAR(shown.away.seconds, 0.5, 0.2);

    DemoRecord again;
    const IdleRun minimised =
        idleWork(temp.path / "minimised", DemoApp::bundle(), DemoApp::entry(again).launch, true, 500ms);
    EXPECT_TRUE(minimised.deactivated);
    EXPECT_GE(minimised.shown.frames, 5);
    EXPECT_EQ(minimised.away.frames, 0);
    EXPECT_EQ(minimised.away.pictures, 0);
    EXPECT_LT(minimised.away.hostCpu, minimised.shown.hostCpu);
}

} // namespace
} // namespace vellmoor::bench
