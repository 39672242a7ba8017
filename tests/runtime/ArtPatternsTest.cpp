// The patterns that the game's shared clips and services build from the runtime, played through end to end.
#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using test::action;
using test::child;
using test::picture;
using Verb = FrameAction::Verb;

struct ArtPatternsTest : test::StageTest, testing::Test {
    // Listens on the stage, where a press arrives after bubbling, and returns the target that it
    // carried. The listener writes to a local variable, so the connection must not outlive the
    // call.
    Node* pressTarget(Point at) {
        Node* target = nullptr;
        auto connection = stage.listen(PointerEvent::press, [&](const PointerEvent& event) { target = event.target; });
        stage.pointer(PointerEvent::press, at);
        return target;
    }
};

TEST_F(ArtPatternsTest, ABackdropCatchesTouchesFromTheFirstFrameOfItsFadeInToTheLastOfItsFadeOut) {
    // 1: on to 2; 2: catches touches; 15: rests shown; 27: stops, hides and lets touches through.
    const auto layer = library.add({"Layer", 1, Placement::Role::Plain, {picture({0, 0, 640, 960})}, {}});
    auto anim = library.add(
        {"Anim",
         27,
         Placement::Role::Plain,
         {child("_in", layer)},
         {action(1, Verb::InputOff), action(1, Verb::Play, {}, 2), action(2, Verb::InputOn), action(15, Verb::Stop),
          action(27, Verb::Stop), action(27, Verb::Hide), action(27, Verb::InputOff)}});
    auto& scene = stage.content().add<Container>();
    auto& button = square({0, 0, 100, 100}, &scene);
    auto& backdrop = scene.add<Clip>(anim);
    // With its children switched off, a press on the picture inside "_in" has the backdrop itself
    // as its target.
    backdrop.setChildrenTakeInput(false);
    backdrop.hide();
    stage.settle();

    // Settling ran frame 1's actions, which sent the clip to frame 2. Thirteen of these frames
    // bring it to 15, where Stop holds it for the other seven.
    frames(20); // parked, it plays on to its rest
    EXPECT_EQ(backdrop.frame(), 15);
    // Frame 2 has already turned input on, so it is the hiding that lets this press through to the
    // button.
    EXPECT_EQ(pressTarget({50, 50}), &button) << "parked";
    backdrop.show();
    backdrop.playFrom(2);
    EXPECT_EQ(pressTarget({50, 50}), &backdrop) << "from frame 2";
    frames(20);
    EXPECT_EQ(backdrop.frame(), 15);
    EXPECT_EQ(pressTarget({50, 50}), &backdrop);
    // Ten frames lead from 16 to 26, so the single advance further down is the one that arrives at
    // 27.
    backdrop.playFrom(16);
    frames(10);
    EXPECT_EQ(backdrop.frame(), 26);
    EXPECT_EQ(pressTarget({50, 50}), &backdrop) << "still during the fade-out";
    stage.advance();
    EXPECT_EQ(pressTarget({50, 50}), &button);
    EXPECT_FALSE(backdrop.visible());
}

TEST_F(ArtPatternsTest, AnOkButtonIsOneTargetOverItsLargerHiddenArea) {
    const auto enlarger = library.add({"Kakudai",
                                       1,
                                       Placement::Role::Plain,
                                       {picture({-40, -40, 180, 180})},
                                       {action(1, Verb::InputOff), action(1, Verb::ChildrenOff)}});
    const auto label = library.add({"Label", 1, Placement::Role::Plain, {picture({0, 0, 100, 40})}, {}});
    const auto ok = library.add(
        {"OkButton",
         1,
         Placement::Role::Plain,
         {picture({0, 0, 100, 100}), child("label", label), child("kakudai", enlarger)},
         {action(1, Verb::HitArea, "kakudai"), action(1, Verb::Hide, "kakudai"), action(1, Verb::ChildrenOff)}});
    auto& button = stage.content().add<Clip>(ok);
    // The button's own picture now covers 200 to 300 on both axes, and the hidden area 160 to 340.
    button.setPosition({200, 200});
    // Runs frame 1's actions, which give the button its hit area before the first tap.
    stage.settle();
    int clicks = 0;
    auto connection = button.listen(PointerEvent::release, [&](const PointerEvent& event) {
        EXPECT_EQ(event.target, &button);
        ++clicks;
    });
    tap({210, 210}); // on the label
    tap({170, 170}); // only on the hidden area
    tap({100, 100}); // beyond it
    EXPECT_EQ(clicks, 2);
}

TEST_F(ArtPatternsTest, AScrollingListCatchesPressesInItsGapsAndShowsOnlyWhatLiesInItsWindow) {
    auto& view = stage.content().add<Container>();
    auto& window = view.add<Picture>(test::solid({0, 0, 640, 300}));
    // The window now covers y 100 to 400 on the stage, the band in which the list is drawn and can
    // be pressed.
    window.setPosition({0, 100});
    auto& list = view.add<Container>();
    list.setPosition({0, 100});
    list.setMask(&window);
    // Rows are 80 high and start 100 apart, which leaves gaps of 20.
    const auto rowSymbol = box("Row", 80);
    std::vector<Clip*> rows;
    for (int index = 0; index < 6; ++index) {
        auto& row = list.add<Clip>(rowSymbol);
        row.setY(index * 100);
        rows.push_back(&row);
    }
    // The invisible rectangle under the rows that catches the pointer between them.
    const auto hit = std::make_shared<Picture>(test::solid(list.localBounds(), 0xFFFFFF));
    // Its size was taken from the rows alone, before it joined them. Index 0 puts it beneath the
    // rows, so that they keep their own presses.
    list.addChildAt(hit, 0);
    hit->hide();
    list.setHitArea(hit.get());

    EXPECT_EQ(pressTarget({40, 140}), rows[0]);
    EXPECT_EQ(pressTarget({40, 190}), &list) << "a gap between rows";
    // This point is at y 350 in the list, which is on row 3, but the mask ends at stage y 400.
    EXPECT_EQ(pressTarget({40, 450}), &stage) << "below the window";

    std::string heard;
    auto leave = list.listen(PointerEvent::leave, [&](const PointerEvent&) { heard += "leave "; });
    auto moved = list.listen(
        PointerEvent::move, [&](const PointerEvent& event) { heard += event.target == &list ? "move " : "row-move "; });
    stage.pointer(PointerEvent::move, {40, 150});
    stage.pointer(PointerEvent::move, {40, 190});
    // Leaves the window though not the list's rectangle, so the mask alone brings on the leave
    // event.
    stage.pointer(PointerEvent::move, {40, 420});
    EXPECT_EQ(heard, "row-move move leave ");

    list.setY(-150); // scrolled: rows 0 and 1 lie above the window
    for (Clip* row : rows) {
        const double top = row->y() + list.y();
        // Row 1 ends at -50 + 80 = 30, above the window's top at 100, and is culled. Row 2 ends at
        // 130 and stays. The lower test allows one more row height before it culls.
        row->setCulled(top + row->height() < 100 || top - row->height() > 400);
    }
    rows[3]->hide(); // hidden by its owner, whatever the list does
    int drawnRows = 0;
    for (const DrawOp& op : stage.drawList()) {
        // The window is 640 wide, so it is not counted. The catching rectangle is 80 wide like the
        // rows, but it is hidden and gives no draw operation.
        if (op.image->bounds().width == 80) ++drawnRows;
    }
    EXPECT_EQ(drawnRows, 3) << "rows 2, 4 and 5";
    EXPECT_TRUE(rows[1]->visible()) << "the list's hiding is its own";
}

} // namespace
} // namespace vellmoor
