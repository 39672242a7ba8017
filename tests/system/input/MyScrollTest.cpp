/*
 * Drags a masked list with the pointer and checks where MyScroll puts it. A drag moves the list
 * during the pointer call itself, whereas gliding, easing back and culling happen in `play_loop`,
 * which the tests call by hand through `frames`, so that a number of steps is exact. Each test
 * calls `build` first, because `scroll` is empty and there are no rows before it.
 */
#include "system/input/MyScroll.h"

#include "runtime/display/Picture.h"
#include "system/StageFixture.h"
#include "system/input/MyClickManager.h"

namespace vellmoor {
namespace {

using testing::StageTest;

/// A list of rows 100 high every `pitch` units, at y = 100 under a mask from 100 to 400.
class MyScrollTest : public StageTest {
protected:
    // The rows, the start position and the mask are all in place before MyScroll is made, since
    // its bounds depend on them: `maxY` is the start position, and `minY` follows from the heights
    // of the content and the view.
    void build(int count, double pitch = 100, double startY = 100) {
        // The symbol goes on the shelf first, as the rows below are made by its name.
        shelf.add(testing::symbolOf("Row", 1, {testing::rectangle({0, 0, 600, 100})}));
        list.setY(startY);
        for (int i = 0; i < count; ++i) {
            auto& row = list.add<Clip>("Row");
            row.setY(i * pitch);
            rows.push_back(&row);
        }
        window.setPosition({0, startY});
        list.setMask(&window);
        scroll = std::make_unique<MyScroll>(list, *stage);
        scroll->_start();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) scroll->play_loop();
    }

    // Rows count from 1, as in the checks. A number outside the list makes `at` throw, 0 included,
    // because 0 - 1 becomes a huge index.
    Clip& row(int number) { return *rows.at(static_cast<std::size_t>(number - 1)); }

    Container& list = stage->content().add<Container>();
    Picture& window = stage->content().add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, 600, 300}, 0xFFFFFF));
    std::vector<Clip*> rows;
    // Declared last and so destroyed first, while the list it works on is still on the stage.
    std::unique_ptr<MyScroll> scroll;
};

TEST_F(MyScrollTest, TheListRestsBetweenItsEndAndItsStart) {
    build(10);
    EXPECT_EQ(scroll->maxY(), 100);
    // Ten rows are 1000 high and the view is 300, so the last row's bottom edge meets the view's
    // at 100 + 300 - 1000 = -600.
    EXPECT_EQ(scroll->minY(), -600);
    EXPECT_EQ(list.childCount(), 11);
    EXPECT_EQ(list.hitArea(), list.children().front().get()) << "the hit area lies below the rows";
}

TEST_F(MyScrollTest, ContentShorterThanTheViewRestsWhereItStartedAndComesBackThere) {
    build(2);
    EXPECT_EQ(scroll->maxY(), 100);
    // The same sum would give 100 + 300 - 200 = 200, which lies above `maxY`, so the lower bound
    // is held at the start position.
    EXPECT_EQ(scroll->minY(), 100);
    press({300, 200});
    move({300, 140});
    release({300, 140});
    frames(200);
    // The drag left the list at 40. The ease back may stop just short of the bound, hence a
    // tolerance instead of equality.
    EXPECT_NEAR(list.y(), 100, 1.74);
    EXPECT_EQ(scroll->speed(), 0);
}

TEST_F(MyScrollTest, TheFingerMustMoveElevenPixelsBeforeTheListFollows) {
    build(10);
    press({300, 250});
    move({300, 239.1}); // 10.9 px is still inside
    move({300, 240});
    release({300, 240});
    frames(5);
    EXPECT_EQ(list.y(), 100);

    press({300, 250});
    // The limit is inclusive: 250 - 239 is exactly 11, and the list goes to 100 - 11 = 89.
    move({300, 239});
    EXPECT_EQ(list.y(), 89) << "the whole distance from the press at once";
    move({300, 200});
    EXPECT_EQ(list.y(), 50) << "then one to one";
}

TEST_F(MyScrollTest, AReleasedDragGlidesAboutElevenAndAHalfTimesItsLastStep) {
    build(10);
    press({300, 300});
    move({300, 250});
    // The last step before the release, 10 here, sets the speed of the glide; the 50 before it
    // plays no part.
    move({300, 240});
    release({300, 240});
    ASSERT_EQ(list.y(), 40);
    frames(1);
    // Each step is 0.92 of the one before, so the first is 10 * 0.92 = 9.2. Added up without end
    // they would come to 9.2 / 0.08 = 115; the glide stops a little earlier, which gives the range
    // checked below.
    EXPECT_DOUBLE_EQ(list.y(), 40 - 9.2);
    frames(100);
    EXPECT_EQ(scroll->speed(), 0);
    EXPECT_GT(40 - list.y(), 110);
    EXPECT_LT(40 - list.y(), 115);
}

TEST_F(MyScrollTest, APressStopsAGlideWhereItIs) {
    build(10);
    press({300, 300});
    move({300, 250});
    move({300, 240});
    release({300, 240});
    frames(3);
    const double stopped = list.y();
    press({300, 300});
    frames(3);
    EXPECT_EQ(list.y(), stopped);
    // The press has used up the speed: a release without a move in between does not start the
    // glide again.
    release({300, 300});
    frames(10);
    EXPECT_EQ(list.y(), stopped);
}

TEST_F(MyScrollTest, AFlingPastTheStartSnapsBackInTheFifteenthStep) {
    build(10);
    press({300, 300});
    move({300, 350});
    move({300, 360});
    release({300, 360});
    // The list is let go 60 beyond its start, with a last step of 10 that still carries it away
    // from the bound. The snap later lands on the bound exactly, so equality is checked there.
    ASSERT_EQ(list.y(), 160);
    frames(14);
    EXPECT_GT(list.y(), 100);
    frames(1);
    EXPECT_EQ(list.y(), 100);
    EXPECT_EQ(scroll->speed(), 0);
}

TEST_F(MyScrollTest, AListLetGoPastItsEndWithTheFingerStillEasesBackWithoutSnapping) {
    build(5);
    press({300, 390});
    move({300, 200});
    move({300, 150});
    move({300, 149.5}); // the finger rests: a last step under a pixel
    release({300, 149.5});
    // The bound is 100 + 300 - 500 = -100, and the drag of 240.5 has brought the list to -140.5.
    ASSERT_EQ(scroll->minY(), -100);
    ASSERT_LT(list.y(), scroll->minY());
    double previous = list.y();
    for (int i = 0; i < 300; ++i) {
        frames(1);
        EXPECT_GE(list.y(), previous);
        EXPECT_LT(list.y(), scroll->minY()) << "never reaches the bound";
        previous = list.y();
    }
    EXPECT_GT(list.y(), scroll->minY() - 1.74);
    EXPECT_EQ(scroll->speed(), 0);
}

TEST_F(MyScrollTest, LeavingTheStageEndsADragLikeARelease) {
    build(10);
    press({300, 300});
    move({300, 250});
    move({300, 240});
    // No release follows, so this call has to end the drag by itself. Otherwise the next move
    // would pull the list to 100 - 200 = -100.
    stage->pointerGone();
    move({300, 100});
    EXPECT_EQ(list.y(), 40) << "no more drag";
    frames(1);
    EXPECT_LT(list.y(), 40) << "the glide follows";
}

TEST_F(MyScrollTest, RowsOutOfViewAreCulledApartFromTheOwnersOwnHiding) {
    build(10);
    auto& note = list.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, 50, 50}, 0x000000));
    row(10).hide(); // as an owner hides a pointer between tutorial steps

    // At -600 row 7 lies at 0 to 100 and just touches the top of the view, while row 6 ends at 0
    // and is culled. The position is set directly, so a frame is needed before the culling
    // follows.
    list.setY(-600);
    frames(1);
    EXPECT_FALSE(row(1).shown());
    EXPECT_FALSE(row(6).shown()) << "above the view by more than its height";
    EXPECT_TRUE(row(7).shown()) << "in view by its bottom edge";
    EXPECT_FALSE(row(10).shown());
    EXPECT_FALSE(row(10).visible()) << "still the owner's";
    EXPECT_TRUE(note.shown()) << "not a clip";

    // Now row 5 starts at 500, exactly one row's height below the view's end at 400, and is kept;
    // row 6 starts at 600 and is not.
    list.setY(100);
    frames(1);
    EXPECT_TRUE(row(1).shown());
    EXPECT_TRUE(row(5).shown()) << "one row's height of margin below the view";
    EXPECT_FALSE(row(6).shown());
    // The owner shows the row while it is still out of view, so it appears only when the list
    // brings it in.
    row(10).show();
    list.setY(-600);
    frames(1);
    EXPECT_TRUE(row(10).shown());
}

TEST_F(MyScrollTest, NoCullingWhileTheListHasNeverLeftZero) {
    build(10, 100, 0);
    // Row 10 starts at 900, far below the view's end at 300, and would be culled if the list stood
    // anywhere but at 0.
    frames(3);
    EXPECT_TRUE(row(10).shown());
}

TEST_F(MyScrollTest, AButtonInTheListKeepsItsTapAndAGapStillScrolls) {
    build(10, 120);
    MyClickManager taps(-0.3);
    int clicks = 0;
    taps.addEventListener(row(2), [&](const PointerEvent&) { ++clicks; });
    press({300, 270}); // row 2 spans 220 to 320
    move({300, 240});
    // The drag of 30 has moved row 2 to 190 to 290, so the release at 240 is still on the pressed
    // row and counts as a tap as well as a scroll.
    release({300, 240});
    EXPECT_EQ(list.y(), 70);
    EXPECT_EQ(clicks, 1) << "the row moved with the finger";

    press({300, 310}); // the gap between rows 2 and 3, now at 290 to 310
    move({300, 280});
    EXPECT_EQ(list.y(), 40);
}

TEST_F(MyScrollTest, RemovedItHearsNothingAndLeavesNoHitArea) {
    build(10);
    scroll->_remove();
    EXPECT_EQ(list.childCount(), 10);
    EXPECT_EQ(list.hitArea(), nullptr);
    press({300, 300});
    move({300, 200});
    // A frame that still comes after the removal must leave the list where it is.
    scroll->play_loop();
    EXPECT_EQ(list.y(), 100);
}

} // namespace
} // namespace vellmoor
