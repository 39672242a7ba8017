/*
 * Plays small hand-made timelines on a stage to check how clips move between frames, run the
 * actions of the frames they arrive at, and give code access to the children that the art names.
 * Symbols go into the library first, and clips are then built from them. Settling runs the actions
 * still due on a new clip's first frame, and each advance then plays one frame. Arrivals, frame
 * listeners and timers write to one shared log, so that their order can be compared as a single
 * string.
 */
#include "runtime/Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

using test::action;
using test::child;
using test::picture;
using Verb = FrameAction::Verb;

// Shared by the recorders and the listeners of a test. The fixture clears it, so nothing carries
// over from one test to the next.
std::string log;

/// Notes every frame that it arrives at.
class Recorder final : public Clip {
public:
    explicit Recorder(std::shared_ptr<const Symbol> symbol) : Clip(std::move(symbol)) {}

    int arrivals = 0;

private:
    void onFrameReached(int frame) override {
        ++arrivals;
        log += "clip" + std::to_string(frame) + " ";
    }
};

struct ClipTest : test::StageTest, testing::Test {
    ClipTest() { log.clear(); }

    std::shared_ptr<const Symbol> timeline(const std::string& name, int length, std::vector<FrameAction> actions = {},
                                           std::vector<Placement> children = {}) {
        // Without children of its own, a symbol gets one picture, so that a clip of it has
        // something to draw. The test that counts draw operations relies on this.
        if (children.empty()) children.push_back(picture({0, 0, 10, 10}));
        return library.add({name, length, Placement::Role::Plain, std::move(children), std::move(actions)});
    }
};

TEST_F(ClipTest, PlaysAndLoopsFromFrameOneAlsoHiddenOrDetached) {
    auto& shown = stage.content().add<Clip>(timeline("Loop", 3));
    // It has no parent at any time, yet it keeps step with the other two: playing does not depend
    // on being on the stage.
    auto detached = std::make_shared<Clip>(library.symbol("Loop"));
    auto& hidden = stage.content().add<Clip>(library.symbol("Loop"));
    hidden.hide();
    stage.settle();
    EXPECT_EQ(shown.frame(), 1);
    // Three frames, so the third advance goes from 3 back to 1.
    const int expected[] = {2, 3, 1, 2};
    for (const int frame : expected) {
        stage.advance();
        EXPECT_EQ(shown.frame(), frame);
        EXPECT_EQ(hidden.frame(), frame);
        EXPECT_EQ(detached->frame(), frame);
    }
    shown.stop();
    frames(2);
    EXPECT_EQ(shown.frame(), 2);
    EXPECT_FALSE(shown.playing());
}

TEST_F(ClipTest, StepsStopAndStayPutAtEitherEnd) {
    auto& clip = stage.content().add<Clip>(timeline("Three", 3));
    // There is no frame before 1, so the clip stays where it is, but it stops all the same.
    clip.stepBack();
    EXPECT_EQ(clip.frame(), 1);
    EXPECT_FALSE(clip.playing());
    clip.step();
    clip.step();
    // The first two steps lead to 3, and this one has nowhere to go. Stepping does not loop as
    // playing does.
    clip.step();
    EXPECT_EQ(clip.frame(), 3);
    clip.playFrom(99);
    EXPECT_EQ(clip.frame(), 3) << "a frame out of range is the nearest one";
    EXPECT_TRUE(clip.playing());
    clip.stopAt(-4);
    EXPECT_EQ(clip.frame(), 1);
}

TEST_F(ClipTest, AFrameAdvancesClipsThenRunsTheirActionsThenThePerFrameListeners) {
    Recorder& clip = stage.content().add<Recorder>(timeline("Two", 2));
    auto frameListener = stage.onFrame.connect([&] { log += "frame "; });
    stage.settle();
    // Drops the arrival at frame 1 that settling has just logged, leaving only what the two frames
    // do.
    log.clear();
    frames(2);
    EXPECT_EQ(log, "clip2 frame clip1 frame ");

    // At frame rate 0 there are no frames, but timers go on.
    stage.setFrameRate(0);
    auto timer = stage.timers.after(10, [] { log += "timer "; });
    log.clear();
    // Brings the clock to the timer's delay of 10, so that it is due when the timers are fired.
    clock.now = 10;
    frames(3);
    stage.timers.fire();
    EXPECT_EQ(log, "timer ");
    EXPECT_EQ(clip.frame(), 1);
}

TEST_F(ClipTest, AFramesActionRunsOnceOnEveryArrivalPlayedSteppedOrSent) {
    Recorder& clip = stage.content().add<Recorder>(timeline("Four", 4));
    stage.settle();
    EXPECT_EQ(clip.arrivals, 1) << "the first frame's, once settled";
    // Frame 1's action is no longer due, so settling again logs nothing.
    stage.settle();
    stage.advance(); // played to 2
    clip.stopAt(2);  // already there: nothing
    clip.step();     // 3
    clip.stepBack(); // 2
    // The clip is already at 2, so this sets it playing again without counting as an arrival.
    clip.playFrom(2);
    clip.step(); // 3
    clip.step(); // 4
    clip.step(); // stays at 4
    EXPECT_EQ(log, "clip1 clip2 clip3 clip2 clip3 clip4 ");

    // One frame that loops round to its start is an arrival; a one-frame clip never arrives again.
    Recorder& still = stage.content().add<Recorder>(timeline("Still", 1));
    frames(3);
    EXPECT_EQ(still.arrivals, 1);
}

/// Builds its named children before its body runs, and sends one of them to frame 3.
class Owner final : public Clip {
public:
    Owner() : Clip("Owner") {
        // Frame 1 of the child's symbol hides it, so a child still visible here has not run that
        // action yet.
        firstActionRunEarly = !waits.visible();
        // Leaves frame 1 while its action is still waiting, which cancels that action. Frame 3's
        // action runs within this call.
        sent.playFrom(3);
    }

    // The base class has built the children by the time these references are bound, so both names
    // must exist in the symbol.
    Clip& waits = clip("waits");
    Clip& sent = clip("sent");
    bool firstActionRunEarly = true;
};
// Makes a placed "Owner" symbol come out as an Owner object. Without it, asking the scene for a
// child of that class would fail.
const SymbolClass<Owner> ownerBinding("Owner");

TEST_F(ClipTest, ANewClipsFirstActionRunsAfterItsOwnersConstructionUnlessItWasSentElsewhere) {
    // Frame 1 hides the clip; frame 3 stops it.
    const auto inner = timeline("Inner", 4, {action(1, Verb::Hide), action(3, Verb::Stop)});
    const auto owner = timeline("Owner", 1, {}, {child("waits", inner), child("sent", inner)});
    auto& scene = stage.content().add<Clip>(timeline("Scene", 1, {}, {child("owner", owner)}));
    auto& built = scene.child<Owner>("owner");
    EXPECT_FALSE(built.firstActionRunEarly);
    EXPECT_EQ(built.sent.frame(), 3);
    EXPECT_FALSE(built.sent.playing()) << "frame 3's action ran on arrival";
    stage.settle();
    EXPECT_FALSE(built.waits.visible());
    EXPECT_TRUE(built.sent.visible()) << "it left frame 1 before its action was due";
    EXPECT_EQ(stage.drawList().size(), 1U) << "the hidden one is never drawn";
}

TEST_F(ClipTest, NamedChildrenKeepTheirIdentityOnEveryFrame) {
    // Symbols in the library are constant, so the test alters a copy and builds its clip from
    // that.
    auto symbol = std::make_shared<Symbol>(*timeline("Blinker", 4, {}, {child("light", timeline("Light", 2))}));
    // Gives false, true, true, false. The namespace is needed because the fixture has a member
    // function of the same name, which would be found first.
    symbol->children[0].showsOn = test::frames(4, 2, 3);
    auto& blinker = stage.content().add<Clip>(symbol);
    Clip& light = blinker.clip("light");
    EXPECT_FALSE(light.shown()) << "not on frame 1";
    stage.settle();
    // The fourth advance loops round to frame 1, so the 5 here stands for a frame on which the
    // light is not shown.
    for (int frame = 2; frame <= 5; ++frame) {
        stage.advance();
        EXPECT_EQ(&blinker.clip("light"), &light);
        EXPECT_EQ(light.shown(), frame == 2 || frame == 3) << frame;
    }
}

TEST_F(ClipTest, WhatCodeSetsOnAChildTheTimelineLeavesAlone) {
    auto symbol = std::make_shared<Symbol>(
        *timeline("Mover", 3, {}, {child("a", timeline("A", 1)), child("b", library.symbol("A"))}));
    // One pose for each of the three frames. They must be in place before the clip is built from
    // the symbol.
    symbol->children[0].poses = {Pose{0, 0}, Pose{10, 10, 0, 1, 1, 0.5}, Pose{20, 20, 0, 1, 1, 0.2}};
    symbol->children[0].showsOn = {true, true, true};
    auto& mover = stage.content().add<Clip>(symbol);
    Clip& a = mover.clip("a");
    stage.settle();
    stage.advance();
    EXPECT_EQ(a.position(), (Point{10, 10}));
    a.setX(-5);
    a.setAlpha(1);
    a.hide();
    a.raise();
    // Plays to 3 and round to 1. The timeline sets y back to 0 there, while x keeps the -5 that
    // code gave it.
    frames(2);
    EXPECT_EQ(a.position(), (Point{-5, 0})) << "y still follows the timeline";
    EXPECT_EQ(a.alpha(), 1);
    EXPECT_FALSE(a.visible());
    // Raising moved it from index 0 to the top, above "b", and the timeline has not put it back.
    EXPECT_EQ(mover.indexOf(a), 1);
}

TEST_F(ClipTest, AskingForAChildTheArtLacksFailsNamingSymbolAndChild) {
    const auto field = [] {
        Placement placement;
        placement.name = "label";
        placement.content = Placement::Text{TextStyle{}, "hello"};
        return placement;
    }();
    auto& panel = stage.content().add<Clip>(timeline("Panel", 1, {}, {child("_in", timeline("In", 1, {}, {field}))}));
    EXPECT_EQ(panel.text("_in.label").text(), "hello");
    // Returns the text of the error, or a sentence that contains none of the names looked for, so
    // that a missing error fails the checks too.
    const auto message = [&](auto&& ask) {
        try {
            ask();
        } catch (const ArtError& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    };
    const std::string missing = message([&] { (void)panel.clip("_in.toOk"); });
    EXPECT_NE(missing.find("Panel"), std::string::npos) << missing;
    EXPECT_NE(missing.find("_in.toOk"), std::string::npos) << missing;
    // Something does exist at this path, but it is a text, and asking for it as a clip fails like
    // a missing child.
    const std::string wrongClass = message([&] { (void)panel.clip("_in.label"); });
    EXPECT_NE(wrongClass.find("_in.label"), std::string::npos) << wrongClass;
    // An empty part in the path matches nothing, and this way of asking answers with null where
    // the others throw.
    EXPECT_EQ(panel.findChild("_in..label"), nullptr);
    EXPECT_THROW(Clip("NoSuchSymbol"), ArtError);
}

TEST_F(ClipTest, GroupsFollowTheEnclosingTimelineAndUnnamedOnesAreLookedThrough) {
    // A length of 0 makes the symbol a group, which takes its frame from the timeline around it.
    auto inner = std::make_shared<Symbol>(*timeline("Rig", 0, {}, {child("arm", timeline("Arm", 1))}));
    inner->children[0].poses = {Pose{0, 0}, Pose{0, 50}};
    // Replaces the first "Rig", which has no poses. It has to happen before the lookup in the next
    // statement.
    library.add(*inner);
    // The group has no name, so "arm" is found directly from the outer clip, without a path.
    auto& outer = stage.content().add<Clip>(timeline("Robot", 2, {}, {child("", library.symbol("Rig"))}));
    Clip& arm = outer.clip("arm");
    stage.settle();
    stage.advance();
    EXPECT_EQ(arm.y(), 50) << "the group has no timeline of its own";
    stage.advance();
    EXPECT_EQ(arm.y(), 0);
}

TEST_F(ClipTest, FrameActionsActOnTheClipAndItsChildren) {
    const auto spinner = timeline("Spinner", 5, {}, {child("wheel", timeline("Wheel", 5))});
    auto& clip = stage.content().add<Clip>(timeline(
        "Acts", 6,
        {action(2, Verb::Freeze, "spinner"), action(2, Verb::Play, "other", 4), action(3, Verb::Remove, "marker"),
         action(3, Verb::ChildrenOff), action(4, Verb::InputOff, "other"), action(4, Verb::HitArea, "marker2"),
         action(5, Verb::Show, "spinner"), action(5, Verb::Stop), action(1, Verb::Hide, "spinner")},
        {child("spinner", spinner), child("other", library.symbol("Spinner")), child("marker", timeline("M", 1)),
         child("marker2", library.symbol("M"))}));
    Clip& wheel = clip.clip("spinner.wheel");
    Clip& other = clip.clip("other");
    Node& marker = clip.clip("marker");
    stage.settle();
    EXPECT_FALSE(clip.clip("spinner").visible());
    stage.advance();
    // Freezing the spinner has stopped the wheel inside it as well.
    EXPECT_FALSE(wheel.playing());
    // Clips advance before actions run, so the clip sent to 4 is still there at the end of this
    // frame.
    EXPECT_EQ(other.frame(), 4);
    stage.advance();
    EXPECT_EQ(marker.parent(), nullptr);
    EXPECT_FALSE(clip.childrenTakeInput());
    EXPECT_EQ(&clip.clip("marker"), &marker) << "the art's children outlive their removal";
    stage.advance();
    EXPECT_FALSE(other.takesInput());
    EXPECT_EQ(clip.hitArea(), &clip.clip("marker2"));
    stage.advance();
    EXPECT_TRUE(clip.clip("spinner").visible());
    EXPECT_EQ(clip.frame(), 5);
    EXPECT_FALSE(clip.playing());
}

TEST_F(ClipTest, ActionsThatSendAClipRoundForeverAreReportedAsBrokenArt) {
    auto& clip =
        stage.content().add<Clip>(timeline("Ping", 2, {action(1, Verb::Play, {}, 2), action(2, Verb::Play, {}, 1)}));
    // Frame 2 sends the clip to 1 and frame 1 sends it back to 2, all within this one call, so it
    // can only end by throwing.
    EXPECT_THROW(clip.stopAt(2), ArtError);
    // An action with an unknown target does no harm while the clip is built. It throws when its
    // frame is reached.
    auto& lacking = stage.content().add<Clip>(timeline("Lacking", 2, {action(2, Verb::Hide, "ghost")}));
    EXPECT_THROW(lacking.stopAt(2), ArtError);
}

TEST_F(ClipTest, RolesPhasesMasksAndTintsComeFromThePlacement) {
    auto button =
        timeline("Button", 1, {},
                 {picture({0, 0, 10, 10}), child("kakudai", timeline("Big", 1, {}, {picture({-20, -20, 50, 50})}))});
    std::vector<Placement> parts{child("ok", button),
                                 child("decor", library.symbol("Big")),
                                 child("guide", library.symbol("Big")),
                                 child("late", timeline("Long", 10)),
                                 child("window", library.symbol("Big")),
                                 child("masked", library.symbol("Big"))};
    // Roles, phase, mask and tint take effect while the clip is being built, so the checks below
    // need no settling first.
    parts[1].role = Placement::Role::Decor;
    parts[2].role = Placement::Role::Guide;
    parts[3].phase = 7;
    // The mask is given by the name of a sibling placement in the same symbol.
    parts[5].mask = "window";
    parts[5].tint = ColourTransform::towards(0x1B2A44, 0.8);
    // The role alone switches the children off and turns "kakudai" into a hidden hit area, with no
    // frame actions.
    parts[0].role = Placement::Role::Button;
    auto& scene = stage.content().add<Clip>(timeline("Layout", 1, {}, parts));
    Clip& ok = scene.clip("ok");
    EXPECT_FALSE(ok.childrenTakeInput());
    EXPECT_EQ(ok.hitArea(), &ok.clip("kakudai"));
    EXPECT_FALSE(ok.clip("kakudai").visible());
    EXPECT_FALSE(scene.clip("decor").takesInput());
    EXPECT_FALSE(scene.clip("decor").childrenTakeInput());
    EXPECT_FALSE(scene.clip("guide").visible());
    EXPECT_EQ(scene.clip("late").frame(), 7);
    EXPECT_EQ(scene.clip("masked").mask(), &scene.clip("window"));
    EXPECT_EQ(scene.clip("masked").colourTransform(), ColourTransform::towards(0x1B2A44, 0.8));
}

TEST_F(ClipTest, StopAllAndPlayAllReachEveryClipInside) {
    auto& outer = stage.content().add<Clip>(timeline("Outer", 3, {}, {child("inner", timeline("InnerLoop", 3))}));
    // Added by code rather than placed by the art, to show that both kinds are reached.
    auto& added = outer.add<Clip>(library.symbol("InnerLoop"));
    outer.stopAll();
    EXPECT_FALSE(outer.playing());
    EXPECT_FALSE(outer.clip("inner").playing());
    EXPECT_FALSE(added.playing());
    outer.playAll();
    EXPECT_TRUE(added.playing());
}

TEST_F(ClipTest, FrameWorkMayDropClipsThatStillWaitForTheirTurn) {
    // Both children remove themselves on frame 2, and a per-frame listener drops the only hold on a third.
    auto& scene = stage.content().add<Clip>(
        timeline("Scene2", 1, {},
                 {child("a", timeline("A2", 2, {action(2, Verb::Remove, "")})), child("b", library.symbol("A2"))}));
    auto loose = std::make_shared<Recorder>(library.symbol("A2"));
    const Weak<Clip> looseLife(*loose);
    // Runs after the clips have advanced in the same frame, and so frees one in the middle of the
    // stage's work.
    auto dropper = stage.onFrame.connect([&] { loose.reset(); });
    stage.settle();
    stage.advance();
    EXPECT_EQ(scene.childCount(), 0);
    EXPECT_FALSE(looseLife);
    // The clip is still found by name after its removal. It is at frame 2 here, and the next
    // advance loops it to 1.
    const int before = scene.clip("a").frame();
    stage.advance();
    EXPECT_NE(scene.clip("a").frame(), before) << "removed, it plays on";
}

TEST_F(ClipTest, RegistriesForgetClipsThatAreGone) {
    const Weak<Clip> gone = [&] {
        auto& clip = stage.content().add<Clip>(timeline("Gone", 3));
        clip.removeFromParent();
        // Removal gives up the parent's hold, but the object lasts until the stage settles, so the
        // reference may still be used here.
        EXPECT_TRUE(Weak<Clip>(clip)) << "kept until the frame is over";
        return Weak<Clip>(clip);
    }();
    stage.settle();
    EXPECT_FALSE(gone);
    frames(2); // nothing left to advance
}

} // namespace
} // namespace vellmoor
