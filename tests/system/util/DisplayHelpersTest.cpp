/*
 * Checks display tree helpers on a small stage: stopping nested clips, widening the area in which
 * a container catches the pointer, and converting a position to stage coordinates. Each test
 * builds its nodes under the stage's content, calls one helper and reads the result back from the
 * nodes.
 */
#include "system/input/DummySprite.h"
#include "system/util/KUtil.h"
#include "system/util/MyUtil.h"

#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using test::child;
using test::picture;

struct DisplayHelpersTest : test::StageTest, testing::Test {
    std::shared_ptr<const Symbol> timeline(const std::string& name, std::vector<Placement> children) {
        return library.add({name, 3, Placement::Role::Plain, std::move(children), {}});
    }
};

// The walk goes down only through direct clip children, so a.inner is reached through a, while a
// clip whose parent is a plain container keeps playing.
TEST_F(DisplayHelpersTest, McAllStopStopsClipsInsideClipsButNotBehindOtherNodes) {
    const auto loop = timeline("Loop", {picture({0, 0, 10, 10})});
    const auto nest = timeline("Nest", {child("inner", loop)});
    auto& outer = stage.content().add<Clip>(timeline("Outer", {child("a", nest), child("b", loop)}));
    auto& plain = outer.add<Container>();
    auto& sheltered = plain.add<Clip>(loop);
    stage.settle();

    KUtil::mcAllStop(outer);
    EXPECT_TRUE(outer.playing()) << "the clip itself plays on";
    EXPECT_FALSE(outer.clip("a").playing());
    EXPECT_FALSE(outer.clip("a.inner").playing());
    EXPECT_FALSE(outer.clip("b").playing());
    EXPECT_TRUE(sheltered.playing()) << "below a plain container nothing is visited";
}

TEST_F(DisplayHelpersTest, DummySpriteCatchesThePointerInTheGapsAndLetsGoOnRemoval) {
    Container& list = square({100, 100, 20, 20});
    DummySprite sprite;
    // The rectangle is in the list's own coordinates. Measured from the stage's origin, 300 by 200
    // would end short of the point 350, 250 tested below.
    sprite._start(list, 0, 0, 300, 200, 0);
    ASSERT_EQ(list.children().front().get(), &sprite.node());
    // The node is invisible and serves only as the hit area, so the pointer's target is the list
    // and not the sprite.
    EXPECT_FALSE(sprite.node().visible());
    EXPECT_EQ(list.hitArea(), &sprite.node());
    EXPECT_EQ(stage.content().targetAt({350, 250}), &list) << "far from the content, inside the rectangle";

    sprite._remove();
    EXPECT_EQ(sprite.node().parent(), nullptr);
    EXPECT_EQ(list.hitArea(), nullptr);
    EXPECT_NE(stage.content().targetAt({350, 250}), &list);

    // A user that has meanwhile taken another hit area keeps it.
    DummySprite other;
    // A removed sprite can be started again. The second sprite then takes over the hit area, so
    // removing the first must clear it only if it is still its own.
    sprite._start(list, 0, 0, 10, 10, 0);
    other._start(list, 0, 0, 50, 50, 0);
    sprite._remove();
    EXPECT_EQ(list.hitArea(), &other.node());
}

TEST_F(DisplayHelpersTest, GlobalPointFollowsEveryAncestor) {
    Container& outer = stage.content().add<Container>();
    outer.setPosition({100, 50});
    outer.setScale(2);
    Container& inner = outer.add<Container>();
    inner.setPosition({10, 5});
    // The inner offset is scaled by the outer container before its position is added: 100 + 2 * 10
    // = 120 and 50 + 2 * 5 = 60.
    EXPECT_EQ(MyUtil::getGlobalPoint(inner), (Point{120, 60}));
}

} // namespace
} // namespace vellmoor
