/*
 * Checks the display tree from single nodes up to the draw list a stage hands out. The early tests
 * set a value on a node or container and read it back; the later ones build a small tree under the
 * stage's content or overlay and look at the matrix, alpha, colour and clip that reach each drawn
 * image. Positions, scales and alphas combine from parent to child, so the expected numbers are
 * products and sums along that path. The last part checks the arithmetic of colour transforms by
 * itself.
 */
#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using test::solid;

TEST(Node, FadesEndInAWholeNumberOfSteps) {
    const struct {
        double step;
        int steps;
    } cases[] = {{0.05, 20}, {0.1, 10}, {0.2, 5}};
    // Alpha has to land exactly on 1 and 0. Ten plain additions of 0.1 in double give
    // 0.9999999999999999, which would cost an eleventh step. The limit of 100 ends the loop if
    // alpha never arrives.
    for (const auto& fade : cases) {
        Picture picture;
        picture.setAlpha(0);
        int up = 0;
        while (picture.alpha() < 1 && up < 100) {
            picture.fadeBy(fade.step);
            ++up;
        }
        int down = 0;
        while (picture.alpha() > 0 && down < 100) {
            picture.fadeBy(-fade.step);
            ++down;
        }
        EXPECT_EQ(up, fade.steps) << fade.step;
        EXPECT_EQ(down, fade.steps) << fade.step;
    }
    Picture picture;
    picture.setAlpha(1.7);
    EXPECT_EQ(picture.alpha(), 1);
    picture.setAlpha(-0.2);
    EXPECT_EQ(picture.alpha(), 0);
}

TEST(Node, RotationIsKeptWithinHalfATurnEitherWay) {
    Picture picture;
    const struct {
        double set;
        double kept;
    } cases[] = {{190, -170}, {-190, 170}, {540, 180}, {-30, -30}, {720, 0}};
    // Whole turns are taken off or added: 190 - 360 = -170, and 540 - 360 = 180. The upper end,
    // 180, is kept as it is.
    for (const auto& turn : cases) {
        picture.setRotation(turn.set);
        EXPECT_DOUBLE_EQ(picture.rotation(), turn.kept) << turn.set;
    }
}

TEST(Container, KeepsDepthsAndMovesChildrenBetweenParents) {
    Container left;
    Container right;
    auto a = std::make_shared<Picture>();
    auto b = std::make_shared<Picture>();
    auto c = std::make_shared<Picture>();
    left.addChild(a);
    left.addChild(b);
    // Indexes out of range are clamped, not refused: -5 puts c first, and 99 below moves it to the
    // end.
    left.addChildAt(c, -5);
    EXPECT_EQ(left.children(), (std::vector<std::shared_ptr<Node>>{c, a, b}));
    left.setChildIndex(*c, 99);
    EXPECT_EQ(left.children(), (std::vector<std::shared_ptr<Node>>{a, b, c}));
    a->raise();
    EXPECT_EQ(left.indexOf(*a), 2);
    // A node has one parent at a time, so adding b here takes it out of left, which keeps c and a.
    // That is why setting b's index in left throws further down.
    right.addChild(b);
    EXPECT_EQ(b->parent(), &right);
    EXPECT_EQ(left.indexOf(*b), -1);
    EXPECT_EQ(left.childCount(), 2);
    EXPECT_THROW(left.setChildIndex(*b, 0), std::invalid_argument);

    auto outer = std::make_shared<Container>();
    auto& inner = outer->add<Container>();
    // The outer container already holds the inner one, so this would close a loop in the tree.
    EXPECT_THROW(inner.addChild(outer), std::invalid_argument);
    EXPECT_TRUE(inner.isWithin(*outer));
    EXPECT_FALSE(outer->isWithin(inner));
}

TEST(Container, BoundsCountHiddenChildrenButNotThoseOfOtherFramesAndMasksCutNothing) {
    test::StageTest t;
    auto& holder = t.stage.content().add<Container>();
    holder.setPosition({100, 100});
    holder.setScale(2);
    auto& shown = holder.add<Picture>(solid({0, 0, 10, 10}));
    auto& hidden = holder.add<Picture>(solid({0, 0, 10, 10}));
    hidden.setPosition({30, 0});
    hidden.hide();
    auto& mask = holder.add<Picture>(solid({0, 0, 5, 5}));
    shown.setMask(&mask);
    // The union of 0..10 and 30..40 is 40 wide, so the hidden picture counts.
    EXPECT_EQ(holder.localBounds(), (Rect{0, 0, 40, 10}));
    // Bounds in the parent's space include the node's own pose: 40 by 10 doubled is 80 by 20,
    // moved to 100, 100. In the same way the hidden picture starts at 100 + 2 * 30 = 160 on the
    // stage.
    EXPECT_EQ(holder.bounds(), (Rect{100, 100, 80, 20}));
    EXPECT_EQ(hidden.stageBounds(), (Rect{160, 100, 20, 20}));
    EXPECT_EQ(hidden.boundsIn(holder), (Rect{30, 0, 10, 10}));
    // Seen from the hidden picture, whose origin lies 30 to the right, the holder begins at -30.
    EXPECT_EQ(holder.boundsIn(hidden), (Rect{-30, 0, 40, 10}));

    const auto frameOnly = t.library.add(
        {"Blink", 3, Placement::Role::Plain, {test::picture({0, 0, 10, 10}), test::picture({50, 0, 10, 10})}, {}});
    // The frames are changed on a copy, so the symbol held by the library stays as it was added.
    auto symbol = std::make_shared<Symbol>(*frameOnly);
    symbol->children[1].showsOn = test::frames(3, 2, 2);
    auto& blink = t.stage.content().add<Clip>(symbol);
    EXPECT_EQ(blink.localBounds(), (Rect{0, 0, 10, 10}));
    blink.stopAt(2);
    // Frame 2 brings in the second picture, which ends at 50 + 10 = 60; on frame 1 it does not
    // count.
    EXPECT_EQ(blink.localBounds(), (Rect{0, 0, 60, 10}));
}

TEST(Stage, DrawsWhatShowsWithEverythingItInherits) {
    test::StageTest t;
    auto& holder = t.stage.content().add<Container>();
    holder.setPosition({10, 20});
    holder.setAlpha(0.5);
    holder.setColourTransform(ColourTransform::towards(0xFF0000, 0.5));
    const auto image = solid({0, 0, 8, 8});
    auto& inner = holder.add<Picture>(image);
    inner.setScale(2);
    inner.setAlpha(0.5);
    holder.add<Picture>(solid({0, 0, 1, 1})).hide();
    holder.add<Picture>(solid({0, 0, 1, 1})).setAlpha(0);
    auto& culled = holder.add<Picture>(solid({0, 0, 1, 1}));
    culled.setCulled(true);
    t.stage.overlay().add<Picture>(solid({0, 0, 640, 960}, 0));

    // Hidden, fully transparent and culled pictures give no entry, which leaves the inner picture
    // and the overlay's. Alpha multiplies down the tree: 0.5 * 0.5 = 0.25.
    const DrawList list = t.stage.drawList();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].image, image);
    EXPECT_EQ(list[0].state.matrix, (Matrix{2, 0, 0, 2, 10, 20}));
    EXPECT_DOUBLE_EQ(list[0].state.alpha, 0.25);
    EXPECT_EQ(list[0].state.colour, ColourTransform::towards(0xFF0000, 0.5));
    EXPECT_FALSE(list[0].state.clip);
    EXPECT_EQ(list[1].state.matrix, Matrix{}) << "the overlay lies above the content";
}

TEST(Stage, AMaskCutsDrawingToItsBoundsAndIsNotDrawn) {
    test::StageTest t;
    auto& list = t.stage.content().add<Container>();
    list.setPosition({0, 100});
    auto& mask = t.stage.content().add<Picture>(solid({0, 0, 200, 50}));
    mask.setPosition({20, 120});
    list.add<Picture>(solid({0, 0, 300, 300}));
    list.setMask(&mask);
    const DrawList drawn = t.stage.drawList();
    ASSERT_EQ(drawn.size(), 1U);
    // The clip is in stage coordinates. The mask is a sibling of the list, so the list's own
    // offset of 100 does not move it.
    EXPECT_EQ(drawn[0].state.clip, (Rect{20, 120, 200, 50}));
    list.setMask(nullptr);
    EXPECT_EQ(t.stage.drawList().size(), 2U) << "a mask that is lifted shows again";
}

TEST(Node, ASnapshotFreezesTheContentWithoutItsOwnPose) {
    test::StageTest t;
    auto& holder = t.stage.content().add<Container>();
    holder.setPosition({300, 300});
    holder.setAlpha(0.5);
    auto& part = holder.add<Picture>(solid({0, 0, 20, 20}));
    part.setPosition({10, 10});
    // The area is in the holder's own space, and its corner becomes the origin of the image. The
    // part at 10, 10 therefore lands at 0, 0, and the holder's position and alpha are left out.
    const ImagePtr frozen = holder.snapshot(Rect{10, 10, 10, 10});
    part.setPosition({500, 500}); // later changes do not reach the snapshot
    EXPECT_EQ(frozen->bounds(), (Rect{0, 0, 10, 10}));

    DrawList list;
    DrawState placed;
    placed.matrix = Matrix::translation(100, 0);
    frozen->draw(list, placed);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].state.matrix, Matrix::translation(100, 0)) << "corner of the area at the origin";
    EXPECT_EQ(list[0].state.alpha, 1);
    // The part is 20 wide, but only the area's 10 by 10 may show.
    EXPECT_EQ(list[0].state.clip, (Rect{100, 0, 10, 10}));

    const ImagePtr turned = holder.snapshot(Matrix::translation(50, 50) * Matrix::rotation(90), 100, 100);
    list.clear();
    turned->draw(list, {});
    ASSERT_EQ(list.size(), 1U);
    // The part now stands at 500, 500. A quarter turn takes that to -500, 500, and the shift by
    // 50, 50 comes after it.
    EXPECT_EQ(list[0].state.matrix.map(Point{0, 0}), (Point{50 - 500, 50 + 500})) << "turned about the origin";
}

TEST(Snapshot, ACutOutShowsOnlyItsPartAtTheSourcesSize) {
    const auto source = solid({0, 0, 100, 20});
    const auto strip = Snapshot::cutOut(*source, {0, 0, 25, 20});
    // The bounds stay those of the whole source although only the first 25 units are drawn, so a
    // strip can stand in for its source without changing the layout.
    EXPECT_EQ(strip->bounds(), (Rect{0, 0, 100, 20}));
    DrawList list;
    DrawState state;
    state.matrix = Matrix::translation(5, 5);
    strip->draw(list, state);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].image, source);
    EXPECT_EQ(list[0].state.clip, (Rect{5, 5, 25, 20}));
    list.clear();
    Snapshot::cutOut(*source, {0, 0, 0, 20})->draw(list, state);
    EXPECT_TRUE(list.empty()) << "an empty part draws nothing";
}

TEST(Picture, CentresItsImageOnAPoint) {
    Picture picture(solid({0, 0, 40, 20}));
    picture.setScale(2);
    picture.centreOn({100, 100});
    // Scaled, the image is 80 by 40, so its corner goes half of that before the point: 100 - 40
    // and 100 - 20.
    EXPECT_EQ(picture.position(), (Point{60, 80}));
    EXPECT_EQ(picture.bounds().centre(), (Point{100, 100}));
}

} // namespace
} // namespace vellmoor

namespace vellmoor {
namespace {

/// What a colour transform does to one value of a channel.
float apply(const ColourTransform& transform, std::size_t channel, float value) {
    // The offset is added after the multiplication and is on the same 0 to 255 scale as the value.
    return value * transform.multiplier[channel] + transform.offset[channel];
}

TEST(ColourTransform, BlendsTowardsAColourAndComposesInnerFirst) {
    const auto night = ColourTransform::towards(0x204060, 0.25);
    // A quarter of the way from 200 to 0x20 is 150 + 8 = 158.
    EXPECT_FLOAT_EQ(apply(night, 0, 200), 200 * 0.75F + 0x20 * 0.25F);
    EXPECT_FLOAT_EQ(apply(night, 2, 0), 0x60 * 0.25F);
    EXPECT_EQ(ColourTransform::towards(0xFFFFFF, 0), ColourTransform{});

    ColourTransform pressed; // as a pressed button darkens
    pressed.multiplier = {0.7F, 0.7F, 0.7F};
    // The right-hand transform acts first. For channel 0, 100 becomes 75 + 8 = 83 and then 58.1;
    // the other order would give 60.5.
    const ColourTransform both = pressed * night;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        EXPECT_FLOAT_EQ(apply(both, channel, 100), apply(pressed, channel, apply(night, channel, 100)));
    }
}

} // namespace
} // namespace vellmoor
