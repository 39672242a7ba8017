/*
 * Presses, moves and releases the pointer on a test stage and checks which events MyClickManager
 * sends and how it recolours the objects registered with it. The fixture gives each of its tests
 * one manager, `taps`, and one list, `heard`. Handlers made by `recorder` append to that list
 * while the pointer calls run, so a test registers first, then moves the pointer, then compares
 * the whole list, which also checks the order of the events. The last test works without a stage
 * and checks the colour arithmetic alone.
 */
#include "system/input/MyClickManager.h"

#include "runtime/display/Picture.h"
#include "system/StageFixture.h"

#include <string>
#include <vector>

namespace vellmoor {
namespace {

using testing::StageTest;

/// A container with a rectangle of content, placed on the stage or inside another container.
Container& button(Container& parent, const Rect& area) {
    // The picture starts at the container's own origin and only the container is moved. The area
    // is therefore in the parent's coordinates: a button at {500, 0} inside a row at {0, 0} starts
    // 500 to the right of that row.
    auto& box = parent.add<Container>();
    box.add<Picture>(std::make_shared<SolidImage>(Rect{0, 0, area.width, area.height}, 0x336699));
    box.setPosition({area.x, area.y});
    return box;
}

// Reads the first channel only. That the three colour channels get the same factor is checked by
// LightnessTest.
float multiplier(const Node& node) {
    return node.colourTransform().multiplier[0];
}

// The common pressed lightness of -0.3 shows as a multiplier of 1 - 0.3 = 0.7, the figure that
// most checks of the pressed look rely on.
class MyClickManagerTest : public StageTest {
protected:
    /// Records the app's events that a handler hears, with the target's name.
    MyClickManager::Handler recorder(const std::string& label) {
        // The label tells which registration heard the event, the name which object the event was
        // aimed at. They differ when an event bubbles, as in "outer:MY_CLICK@inner". A target
        // without a name leaves nothing after the "@".
        return [this, label](const PointerEvent& event) {
            heard.push_back(label + ":" + std::string(event.type) + "@" + event.target->name());
        };
    }

    Container& content = stage->content();
    MyClickManager taps{-0.3};
    std::vector<std::string> heard;
};

TEST_F(MyClickManagerTest, ATapIsAPressAndAReleaseOnTheSameObjectWithThePressedLookBetween) {
    Container& ok = button(content, {100, 100, 200, 80});
    ok.setName("ok");
    taps.addEventListener(ok, recorder("click"));

    press({150, 130});
    EXPECT_FLOAT_EQ(multiplier(ok), 0.7F) << "pressed look";
    EXPECT_TRUE(heard.empty());
    move({290, 170}); // anywhere on the button, for as long as it takes
    // The fixture's clock jumps far ahead while the button is held, so a time limit on a tap would
    // lose the click expected below.
    clock.now += 60'000;
    release({290, 170});
    EXPECT_EQ(heard, std::vector<std::string>{"click:MY_CLICK@ok"});
    EXPECT_EQ(ok.colourTransform(), ColourTransform{}) << "resting look";
}

TEST_F(MyClickManagerTest, LeavingThePressedObjectCancelsTheTapForGood) {
    Container& a = button(content, {0, 0, 100, 100});
    Container& b = button(content, {200, 0, 100, 100});
    a.setName("a");
    b.setName("b");
    taps.addEventListener(a, recorder("a"));
    taps.addEventListenerOut(a, recorder("a"));
    taps.addEventListener(b, recorder("b"));

    press({50, 50});
    // This point lies on `b`, so the move both leaves the pressed object and enters another
    // registered one. Only the leaving is reported.
    move({250, 50});
    EXPECT_EQ(heard, std::vector<std::string>{"a:MY_OUT@a"});
    EXPECT_EQ(a.colourTransform(), ColourTransform{});
    release({250, 50});
    EXPECT_EQ(heard.size(), 1U) << "b was never pressed";

    // Without this the event of the first round would still be in the list, and the comparison at
    // the end could not tell one MY_OUT from two.
    heard.clear();
    press({50, 50});
    move({250, 50});
    move({50, 50}); // and back again
    release({50, 50});
    EXPECT_EQ(heard, std::vector<std::string>{"a:MY_OUT@a"});
}

TEST_F(MyClickManagerTest, ADisabledButtonRestsDimmedAndSendsNothing) {
    Container& buy = button(content, {0, 0, 100, 100});
    taps.addEventListenerDownUp(buy, recorder("down"), recorder("click"));
    taps.setClickFlg(buy, false);
    // The resting lightness is applied by this call itself: the multiplier is read before the
    // pointer has touched the button.
    taps.setDefaultMeido(buy, -0.3);
    EXPECT_FLOAT_EQ(multiplier(buy), 0.7F);

    // A pressed look would now give 1 - 0.6 = 0.4, which cannot be mistaken for the resting 0.7.
    taps.setDownMeido(buy, -0.6);
    press({50, 50});
    EXPECT_FLOAT_EQ(multiplier(buy), 0.7F) << "no pressed look";
    release({50, 50});
    EXPECT_TRUE(heard.empty());

    // Disabled while held: the release brings the resting look back and sends no click.
    taps.setClickFlg(buy, true);
    // With the resting lightness at 0 the resting look equals a default transform. The pressed
    // lightness of -0.6 set above still holds, hence the 0.4 below.
    taps.setDefaultMeido(buy, 0);
    press({50, 50});
    EXPECT_FLOAT_EQ(multiplier(buy), 0.4F);
    taps.setClickFlg(buy, false);
    release({50, 50});
    EXPECT_EQ(buy.colourTransform(), ColourTransform{});
    // The press of the second round is the only event. The name is empty because `buy` was never
    // given one.
    EXPECT_EQ(heard, std::vector<std::string>{"down:MY_DOWN@"});
}

TEST_F(MyClickManagerTest, PressKindsReplaceEachOtherAndTheOutHandlerNeedsOne) {
    Container& tab = button(content, {0, 0, 100, 100});
    taps.addEventListener(tab, recorder("click"));
    taps.addEventListenerDown(tab, recorder("down"));
    press({50, 50});
    // No MY_CLICK may follow here, although a click handler was registered first: the later
    // registration has taken its place.
    release({50, 50});
    EXPECT_EQ(heard, std::vector<std::string>{"down:MY_DOWN@"}) << "down only: no click at the release";
    EXPECT_EQ(tab.colourTransform(), ColourTransform{});

    heard.clear();
    Container& lone = button(content, {200, 0, 100, 100});
    taps.addEventListenerOut(lone, recorder("out"));
    press({250, 50});
    move({250, 300});
    release({250, 300});
    EXPECT_TRUE(heard.empty()) << "an out handler without a press kind sends nothing";

    // A new press kind brings the common pressed lightness back.
    taps.setDownMeido(tab, 0.5);
    // The registration puts the pressed lightness back to -0.3, so a button that wants its own
    // must have it set after its press kind. If the 0.5 had been kept, the multiplier would be 0.5
    // instead of 0.7.
    taps.addEventListener(tab, recorder("click"));
    press({50, 50});
    EXPECT_FLOAT_EQ(multiplier(tab), 0.7F);
}

TEST_F(MyClickManagerTest, AClickOnANestedButtonBubblesToTheOuterOneBeforeTheOuterOneClicks) {
    Container& outer = button(content, {0, 0, 400, 400});
    Container& inner = button(outer, {100, 100, 100, 100});
    outer.setName("outer");
    inner.setName("inner");
    taps.addEventListener(outer, recorder("outer"));
    taps.addEventListener(inner, recorder("inner"));

    press({150, 150});
    release({150, 150});
    // One tap makes three calls. The inner object's click goes to its own handler and then bubbles
    // to the outer handler with the target unchanged; after that the outer object gets a click of
    // its own. A handler on an outer button therefore runs twice and can tell the two apart by the
    // target.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"inner:MY_CLICK@inner", "outer:MY_CLICK@inner", "outer:MY_CLICK@outer"}));
}

TEST_F(MyClickManagerTest, TagsNameTheButtonThatAHandlerServes) {
    std::vector<Container*> tabs;
    std::vector<int> keys;
    for (int i = 0; i < 3; ++i) {
        tabs.push_back(&button(content, {i * 100.0, 0, 100, 100}));
        if (i < 2) taps.setKey(*tabs.back(), i + 1); // a tag before the registration is kept
        taps.addEventListener(*tabs.back(), [&](const PointerEvent& event) {
            // Packs both tags into one number. The first button gives 1 * 10 + 0 = 10, the second
            // 2 * 10 + 7 = 27, and the third, which has no tags, gives 0.
            keys.push_back(taps.getKey(event) * 10 + taps.getKeySUB(event));
        });
    }
    taps.setKeySUB(*tabs[1], 7);
    for (int i = 0; i < 3; ++i) {
        press({i * 100.0 + 50, 50});
        release({i * 100.0 + 50, 50});
    }
    EXPECT_EQ(keys, (std::vector<int>{10, 27, 0}));

    // The target was never registered, and its tag reads as 0, just like that of a registered
    // button without one.
    const PointerEvent stranger{MyClickManager::MY_CLICK, {}, &content};
    EXPECT_EQ(taps.getKey(stranger), 0);
}

TEST_F(MyClickManagerTest, RemovingUnderAContainerDropsOnlyWhatLiesInsideIt) {
    Container& scene = content.add<Container>();
    Container& list = button(scene, {0, 0, 600, 600});
    Container& row = button(list, {0, 0, 600, 100});
    Container& rowButton = button(row, {500, 0, 100, 100});
    Container& elsewhere = button(content, {700, 0, 100, 100});
    Container& detached = button(scene, {0, 700, 100, 100});
    // Holds an owner of its own, so that the reference `detached` stays valid after the object has
    // left the tree.
    const auto keep = detached.shared_from_this();
    for (Container* each : {&scene, &list, &row, &rowButton, &elsewhere, &detached}) {
        taps.addEventListener(*each, recorder("x"));
    }
    detached.removeFromParent();

    // Six objects are registered. This call drops `row` and `rowButton` but not `list` itself,
    // which leaves four; the call for `scene` then drops `list` and leaves three.
    taps.removeEventListenerAll(list);
    EXPECT_EQ(taps.size(), 4U) << "row and its button";
    taps.removeEventListenerAll(scene);
    EXPECT_EQ(taps.size(), 3U) << "the scene itself, the object elsewhere and the one off the tree stay";

    press({750, 50});
    release({750, 50});
    EXPECT_EQ(heard.size(), 1U);
}

TEST_F(MyClickManagerTest, AHandlerMayRemoveItsOwnButtonWhileItRuns) {
    Container& close = button(content, {0, 0, 100, 100});
    int closed = 0;
    taps.addEventListener(close, [&](const PointerEvent&) {
        ++closed;
        taps.removeEventListener(close);
        // The object may be gone once this handler has returned, so the checks after the release
        // read only the counter and the manager's size and do not touch `close`.
        close.removeFromParent();
    });
    press({50, 50});
    EXPECT_FLOAT_EQ(multiplier(close), 0.7F);
    release({50, 50});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(taps.size(), 0U);
}

TEST_F(MyClickManagerTest, AnInvisibleButtonWorksButIsNeverRecoloured) {
    Container& area = button(content, {0, 0, 100, 100});
    area.setAlpha(0);
    taps.addEventListener(area, recorder("click"));
    // On a visible button this would show at once as a multiplier of 0.7.
    taps.setDefaultMeido(area, -0.3);
    press({50, 50});
    release({50, 50});
    EXPECT_EQ(heard.size(), 1U);
    // The alpha is kept apart from the colour transform: the transform equals a default one while
    // the alpha is still 0.
    EXPECT_EQ(area.colourTransform(), ColourTransform{});
    EXPECT_EQ(area.alpha(), 0);
}

TEST(LightnessTest, DarkensByMultiplyingAndLightensTowardsWhiteKeepingTheOpacity) {
    struct Case {
        double lightness;
        float multiplier;
        float offset;
    };
    // A negative lightness multiplies by 1 + lightness and adds nothing, so -0.3 gives 0.7. A
    // positive one multiplies by 1 - lightness and adds 255 * lightness: 0.5 gives 0.5 and 127.5,
    // so black rises to 127.5 while white stays at 255 * 0.5 + 127.5 = 255.
    for (const Case& c : {Case{-0.3, 0.7F, 0}, Case{-0.6, 0.4F, 0}, Case{0, 1, 0}, Case{0.5, 0.5F, 127.5F}}) {
        const auto held = std::make_shared<Container>();
        Container& node = *held;
        // A value between the ends shows whether the call resets the alpha to either of them.
        node.setAlpha(0.5);
        MyClickManager::applyLightness(node, c.lightness);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_FLOAT_EQ(node.colourTransform().multiplier[channel], c.multiplier) << c.lightness;
            EXPECT_FLOAT_EQ(node.colourTransform().offset[channel], c.offset) << c.lightness;
        }
        EXPECT_EQ(node.alpha(), 0.5);
    }
}

} // namespace
} // namespace vellmoor
