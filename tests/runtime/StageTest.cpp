/*
 * Checks the stage as the single current instance and as a source of still images. Symbols are
 * added to the library, then turned into images by name or by taking snapshots of a clip frame by
 * frame.
 */
#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using test::picture;

TEST(Stage, OnlyOneExistsAtATime) {
    test::StageTest t;
    EXPECT_EQ(&Stage::current(), &t.stage);
    EXPECT_THROW(Stage(t.library, t.clock), std::logic_error);
}

TEST(Stage, GivesASymbolsFirstFrameAsAPictureWithItsCornerAtTheOrigin) {
    test::StageTest t;
    const auto plain = test::solid({0, 0, 30, 10});
    Placement only;
    only.content = plain;
    t.library.add({"Strip", 1, Placement::Role::Plain, {only}, {}});
    EXPECT_EQ(t.stage.image("Strip"), plain) << "one picture at the origin is that picture";

    Placement later = picture({0, 0, 5, 5}, Pose{40, 0});
    later.name = "later";
    // One flag for each frame: absent from the first, shown in the second.
    later.showsOn = {false, true};
    Placement hidden = picture({0, 0, 20, 30}, Pose{5, 0});
    hidden.name = "hidden";
    t.library.add({"Badge",
                   2,
                   Placement::Role::Plain,
                   {picture({-10, -20, 20, 20}), hidden, later},
                   {test::action(1, FrameAction::Verb::Hide, "hidden")}});
    const ImagePtr badge = t.stage.image("Badge");
    EXPECT_EQ(badge, t.stage.image("Badge"));
    // The bounds still count the hidden picture: x runs from -10 to 25 and y from -20 to 30. The
    // later one, which would reach 45, is left out.
    EXPECT_EQ(badge->bounds(), (Rect{0, 0, 35, 50}));
    DrawList list;
    badge->draw(list, {});
    ASSERT_EQ(list.size(), 1U) << "hidden by the first frame's action; the second frame is not drawn";
    EXPECT_EQ(list[0].state.matrix.map(Point{-10, -20}), (Point{0, 0}));
    EXPECT_THROW((void)t.stage.image("Unknown"), ArtError);
}

TEST(Stage, DrawsAClipIntoPicturesFrameByFrame) {
    test::StageTest t;
    std::vector<Placement> parts{picture({0, 0, 10, 10}, {}), picture({0, 0, 10, 10}, {})};
    parts[1].poses = {Pose{0, 0}, Pose{10, 0}, Pose{20, 0}};
    t.library.add({"Smoke", 3, Placement::Role::Plain, parts, {}});
    Clip smoke("Smoke");
    smoke.stopAt(1);
    // The area is measured once, on frame 1, and used for every frame, so all pictures share one
    // size and origin.
    const Rect area = smoke.localBounds();
    std::vector<ImagePtr> pictures;
    for (int frame = 1; frame <= smoke.frameCount(); ++frame) {
        smoke.stopAt(frame);
        pictures.push_back(smoke.snapshot(area));
    }
    std::vector<double> moved;
    for (const auto& image : pictures) {
        DrawList list;
        image->draw(list, {});
        // Entry 1 is the moving part. It is listed even at x = 20, outside the 10 by 10 area.
        moved.push_back(list.at(1).state.matrix.tx);
    }
    EXPECT_EQ(moved, (std::vector<double>{0, 10, 20}));
}

} // namespace
} // namespace vellmoor
