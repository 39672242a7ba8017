/*
 * Sends pointer and app events into small trees of nodes and checks which node becomes the target,
 * which ancestors hear it, and what handlers may change while an event is on its way. Most trees
 * are built from containers that hold one square picture each. Tests either read the target that
 * arrives at the stage, or let listeners append to one string that shows the order of delivery.
 * Connections are kept in variables for as long as their listeners are needed.
 */
#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

using test::solid;

struct EventsTest : test::StageTest, testing::Test {
    /// Notes each event of a type that reaches a node, with the name of its target.
    Connection note(Node& node, std::string_view type) {
        // The type is captured as a view, so its characters must outlive the connection. The
        // callers pass constants and literals.
        return node.listen(type, [this, &node, type](const PointerEvent& event) {
            heard += node.name() + ":" + std::string(type) + "@" + (event.target ? event.target->name() : "?") + " ";
        });
    }
    Container& named(Container& node, std::string name) {
        node.setName(std::move(name));
        return node;
    }
    Node* pressTarget(Point at) {
        Node* target = nullptr;
        // The stage hears every press, either through bubbling or as the target itself where
        // nothing else takes it.
        auto connection = stage.listen(PointerEvent::press, [&](const PointerEvent& event) { target = event.target; });
        stage.pointer(PointerEvent::press, at);
        // Ends the event's work, so that nodes removed by a handler are let go before the next
        // press.
        stage.settle();
        return target;
    }

    std::string heard;
};

TEST_F(EventsTest, APressGoesToTheTopmostContainerThatTakesInputAndBubbles) {
    auto& button = named(square({100, 100, 100, 100}), "button");
    auto& label = named(square({10, 10, 20, 20}, &button), "label");
    auto& decor = named(square({0, 0, 300, 300}), "decor"); // above everything, takes none
    decor.setTakesInput(false);
    stage.setName("stage");
    auto a = note(label, PointerEvent::press);
    auto b = note(button, PointerEvent::press);
    auto c = note(stage, PointerEvent::press);
    // The label covers 110 to 130 on the stage, being placed at 10 inside a button at 100.
    stage.pointer(PointerEvent::press, {115, 115});
    EXPECT_EQ(heard, "label:press@label button:press@label stage:press@label ");
    EXPECT_EQ(pressTarget({150, 150}), &button) << "a picture belongs to its container";
    EXPECT_EQ(pressTarget({250, 250}), &stage) << "nothing there: the stage";
    EXPECT_EQ(pressTarget({50, 50}), &stage) << "what takes no input lets the press fall through";
    // This picture stretches the button's area to 300, so the point at 250 lies on it and would
    // hit the button if the picture took input.
    auto& caption = button.add<Picture>(solid({0, 0, 200, 200}));
    caption.setTakesInput(false);
    EXPECT_EQ(pressTarget({250, 250}), &stage) << "nor does a picture that was told to take none";
}

TEST_F(EventsTest, InputIsSwitchedForAnObjectAndItsChildrenSeparately) {
    auto& outer = square({0, 0, 200, 200});
    auto& inner = square({50, 50, 50, 50}, &outer);
    const Point onInner{60, 60};
    const Point onOuter{10, 10};
    EXPECT_EQ(pressTarget(onInner), &inner);
    // The inner square's area now counts as part of the outer one.
    outer.setChildrenTakeInput(false);
    EXPECT_EQ(pressTarget(onInner), &outer) << "one target as a whole";
    outer.setTakesInput(false);
    EXPECT_EQ(pressTarget(onInner), &stage);
    // The outer square's own input is still off, so the inner one can be hit while the area around
    // it falls through to the stage.
    outer.setChildrenTakeInput(true);
    EXPECT_EQ(pressTarget(onInner), &inner);
    EXPECT_EQ(pressTarget(onOuter), &stage);
    outer.setInputEnabled(true);
    inner.hide();
    EXPECT_EQ(pressTarget(onInner), &outer) << "a hidden object takes none";
}

TEST_F(EventsTest, AHiddenHitAreaGivesAButtonItsReach) {
    auto& button = square({100, 100, 20, 20});
    auto& area = stage.content().add<Picture>(solid({0, 0, 100, 100}));
    area.setPosition({60, 60});
    // The area covers 60 to 160 and is a sibling of the button, not a child. Hidden, it takes no
    // press in its own name.
    area.hide();
    auto& row = square({0, 0, 10, 10}, &button); // a part of the button that takes input itself
    EXPECT_EQ(pressTarget({70, 70}), &stage);
    button.setHitArea(&area);
    EXPECT_EQ(pressTarget({70, 70}), &button);
    // The row covers 100 to 110, so 105 hits it, while 115 is past it and goes to the button.
    EXPECT_EQ(pressTarget({105, 105}), &row) << "its children still take their own";
    EXPECT_EQ(pressTarget({115, 115}), &button);
    EXPECT_EQ(pressTarget({170, 170}), &stage);
    // Without a hit area the button is back to its own 100 to 120.
    button.setHitArea(nullptr);
    EXPECT_EQ(pressTarget({70, 70}), &stage);
}

TEST_F(EventsTest, AMaskLimitsInputAsItLimitsDrawing) {
    auto& list = square({0, 0, 400, 400});
    auto& row = square({0, 300, 400, 50}, &list);
    auto& window = stage.content().add<Picture>(solid({0, 0, 400, 200}));
    // The window covers y 0 to 200 and the row 300 to 350, so the row lies wholly outside it.
    list.setMask(&window);
    EXPECT_EQ(pressTarget({50, 50}), &list);
    EXPECT_EQ(pressTarget({50, 320}), &stage) << "outside the mask: neither the list nor its row";
    list.setMask(nullptr);
    EXPECT_EQ(pressTarget({50, 320}), &row);
    // The list is free of the mask and takes the press itself, while its row is now cut away
    // entirely.
    row.setMask(&window);
    EXPECT_EQ(pressTarget({50, 320}), &list);
    EXPECT_EQ(pressTarget({50, 150}), &list) << "the mask itself is not drawn, so it takes nothing";
}

TEST_F(EventsTest, EnterAndLeaveGoToEachObjectThePointerCrossesButNotBetweenChildren) {
    auto& button = named(square({100, 100, 100, 100}), "button");
    auto& left = named(square({0, 0, 50, 100}, &button), "left");
    auto& right = named(square({50, 0, 50, 100}, &button), "right");
    stage.setName("stage");
    std::vector<Connection> connections;
    // The casts give the list one element type, which cannot be deduced from pointers to different
    // classes.
    for (Node* node : {static_cast<Node*>(&button), static_cast<Node*>(&left), static_cast<Node*>(&right),
                       static_cast<Node*>(&stage)}) {
        connections.push_back(note(*node, PointerEvent::enter));
        connections.push_back(note(*node, PointerEvent::leave));
    }
    auto gone = stage.onPointerGone.connect([&] { heard += "gone"; });
    stage.pointer(PointerEvent::move, {10, 10});
    EXPECT_EQ(heard, "stage:enter@stage ");
    heard.clear();
    stage.pointer(PointerEvent::move, {120, 120});
    // Entering goes from the outermost object inwards, and the stage is not entered again. Leaving
    // runs the other way, from the innermost outwards.
    EXPECT_EQ(heard, "button:enter@button left:enter@left ");
    heard.clear();
    // The left half ends at 150, so only the halves change, and the button stays under the pointer
    // throughout.
    stage.pointer(PointerEvent::move, {170, 120});
    EXPECT_EQ(heard, "left:leave@left right:enter@right ") << "the button is neither left nor entered";
    heard.clear();
    stage.pointer(PointerEvent::move, {300, 300});
    EXPECT_EQ(heard, "right:leave@right button:leave@button ");
    heard.clear();
    // A press at a new place enters the objects there without a move before it.
    stage.pointer(PointerEvent::press, {170, 120});
    stage.pointerGone();
    EXPECT_EQ(heard,
              "button:enter@button right:enter@right right:leave@right button:leave@button stage:leave@stage gone");
}

TEST_F(EventsTest, GoingToTheBackgroundLetsGoOfTheFingerBeforeTheAppHearsIt) {
    auto& button = named(square({100, 100, 100, 100}), "button");
    auto left = note(button, PointerEvent::leave);
    auto away = stage.onDeactivate.connect([&] { heard += "deactivate "; });
    stage.pointer(PointerEvent::press, {150, 150});
    stage.deactivate();
    // The leave event comes first, so a listener for deactivation finds the button already
    // released.
    EXPECT_EQ(heard, "button:leave@button deactivate ");
    heard.clear();
    stage.deactivate(); // nothing is under a finger any more
    EXPECT_EQ(heard, "deactivate ");
}

TEST_F(EventsTest, AHandlerMayRemoveListenersAndObjectsItsOwnIncludedInTheMiddleOfADispatch) {
    auto outer = std::make_shared<Container>();
    outer->setName("outer");
    stage.content().addChild(outer);
    auto* inner = &named(square({0, 0, 100, 100}, outer.get()), "inner");
    // Declared before the listeners because the handlers disconnect them by reference.
    Connection first;
    Connection second;
    Connection third;
    first = inner->listen(PointerEvent::press, [&](const PointerEvent&) {
        heard += "first ";
        // The second listener is next in line for this same event, and disconnecting it now keeps
        // it from being called.
        second.disconnect();
        outer->removeChildren();
        outer->removeFromParent();
        // From here on only the dispatch keeps the two containers alive, which it must do until
        // the remaining listeners have run.
        outer.reset(); // the last reference that the app held
        first.disconnect();
    });
    second = inner->listen(PointerEvent::press, [&](const PointerEvent&) { heard += "second "; });
    // Still called although its container has left the stage, because the route was settled when
    // the event was sent.
    third = outer->listen(PointerEvent::press, [&](const PointerEvent& event) {
        heard += "outer@" + event.target->name() + " ";
        third.disconnect();
    });
    stage.setName("stage");
    auto atTheTop = note(stage, PointerEvent::press);
    // Watches the inner container without keeping it alive.
    const Weak<> innerLife(*inner);
    tap({50, 50});
    EXPECT_EQ(heard, "first outer@inner stage:press@inner ") << "the ancestors that it had when the event was sent";
    EXPECT_FALSE(innerLife) << "freed once the event was over";
    // Both containers are gone, so the stage is now the target as well as the listener.
    tap({50, 50});
    EXPECT_EQ(heard, "first outer@inner stage:press@inner stage:press@stage ") << "the stage hears every press";
}

TEST_F(EventsTest, AppEventsAreSentAndBubbleTheSameWay) {
    auto& panel = named(square({0, 0, 10, 10}), "panel");
    auto& button = named(square({0, 0, 10, 10}, &panel), "button");
    auto a = note(panel, "MY_CLICK");
    // The button has no listener of its own, but it remains the target that the panel sees.
    button.dispatch("MY_CLICK", {3, 4});
    EXPECT_EQ(heard, "panel:MY_CLICK@button ");
}

} // namespace
} // namespace vellmoor
