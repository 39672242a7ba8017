// The compiled art as the runtime plays it: what the art promises code about timelines, buttons and guides.

#include "platform/art/ArtLibrary.h"

#include "platform/art/ArtTestSupport.h"
#include "runtime/Fixtures.h"

namespace vellmoor {
namespace {

// Members are built in the order written: the stage takes the art and the clock, so it must stay
// below them, and it is destroyed before them.
class ArtClips : public ::testing::Test {
protected:
    ArtLibrary art{"assets/art"};
    test::ManualClock clock;
    Stage stage{art, clock};

    // When this returns, the clip's first frame has already run: KitNotice stands on 2. The local
    // shared_ptr ends here, so the reference is good only while the stage keeps the clip.
    Clip& place(std::string_view name) {
        auto clip = std::make_shared<Clip>(art.symbol(name));
        stage.content().addChild(clip);
        stage.settle();
        return *clip;
    }
};

TEST_F(ArtClips, APopupOpensWithAnOvershootRestsAndCloses) {
    auto& pop = place("KitNotice");
    EXPECT_EQ(pop.frameCount(), 20);
    EXPECT_EQ(pop.frame(), 2); // frame 1 goes on to 2
    auto& in = pop.clip("_in");
    EXPECT_DOUBLE_EQ(in.alpha(), 0);
    double widest = 0;
    // From 2 to 13 is 11 steps; the other four would show a popup that ran on. The widest scale is
    // gathered on the way, since it is back at 1 by the end.
    for (int step = 0; step < 15; ++step) {
        stage.advance();
        widest = std::max(widest, in.scaleX());
    }
    EXPECT_EQ(pop.frame(), 13); // the opening stops by itself
    EXPECT_FALSE(pop.playing());
    EXPECT_NEAR(widest, 1.06, 1e-9);
    EXPECT_DOUBLE_EQ(in.scaleX(), 1);
    pop.stopAt(14);
    EXPECT_DOUBLE_EQ(in.alpha(), 1);
    pop.playFrom(15);
    // From 15 to 20 is five steps, so ten also show that the popup stays on its last frame.
    for (int step = 0; step < 10; ++step) stage.advance();
    EXPECT_EQ(pop.frame(), 20);
    EXPECT_FALSE(pop.playing());
    EXPECT_DOUBLE_EQ(in.alpha(), 0);
}

TEST_F(ArtClips, TheOkButtonIsOneTargetOverItsHiddenKakudai) {
    auto& pop = place("KitNotice");
    auto& ok = pop.clip("_in.toOk");
    auto& area = ok.clip("kakudai");
    EXPECT_EQ(ok.hitArea(), &area);
    EXPECT_FALSE(area.visible());
    EXPECT_FALSE(ok.childrenTakeInput());
    EXPECT_GE(area.width(), 64);
    EXPECT_GE(area.height(), 64);
    EXPECT_DOUBLE_EQ(area.width(), ok.width()); // larger than the face that it lies under
}

TEST_F(ArtClips, GearsTurnByThemselvesAndRowsFollowTheirRepeat) {
    auto& gears = place("KitGears");
    Node* turning = nullptr;
    // The gear is picked out by its loop of 96 frames; if several children had that length, the
    // last would win.
    for (const auto& child : gears.children())
        if (auto* clip = dynamic_cast<Clip*>(child.get()); clip && clip->frameCount() == 96) turning = clip;
    ASSERT_NE(turning, nullptr);
    auto& wheel = *static_cast<Clip&>(*turning).children().front();
    EXPECT_DOUBLE_EQ(wheel.rotation(), 0);
    // 24 of 96 frames are a quarter of the loop, hence 90 degrees.
    for (int step = 0; step < 24; ++step) stage.advance();
    EXPECT_NEAR(wheel.rotation(), 90, 1e-9);

    auto& list = place("KitList");
    for (int n = 1; n <= 15; ++n) {
        auto& row = list.clip("_bar" + std::to_string(n));
        // Row 1 lies at 8, row 2 at 104 and row 15 at 1352.
        EXPECT_DOUBLE_EQ(row.y(), 8 + 96 * (n - 1));
        EXPECT_EQ(row.text("get_name").text(), "톱니바퀴");
        EXPECT_FALSE(row.clip("lvup").childrenTakeInput());
    }
}

} // namespace
} // namespace vellmoor
