#include "town/SceneRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellmoor::testing {
namespace {

/// The game on one of the main scenes, about to start the ending as its header or its last restoration does.
void openEnding(SceneRun& run, Scene from, const std::string& name, EndingRequest request) {
    run.harness.launch();
    ASSERT_GT(run.untilStarted("GameScene"), 0);
    if (from != Scene::GameScene) {
        run.main().sceneController->toScene(from);
        ASSERT_GT(run.untilStarted(name), 0);
    }
    run.main().pro->_ending_flg = request;
    run.main().sceneController->toScene(Scene::EndingScene, false);
    ASSERT_GT(run.untilStarted("EndingScene"), 0);
}

EndingScene& ending(SceneRun& run) {
    return *static_cast<EndingScene*>(run.current());
}
Clip& film(SceneRun& run) {
    return run.current()->clip("_in");
}

TEST(EndingScene, TheFirstEndingCannotBeSkippedWaitsForATapOnItsClosingPictureAndReturnsToTheTown) {
    SceneRun run;
    openEnding(run, Scene::ZentaiScene, "ZentaiScene", EndingRequest::first);
    EXPECT_EQ(run.main().pro->_ending_flg, EndingRequest::none) << "the town must not start it again";
    EXPECT_FALSE(run.harness.describe("toSkip").visible);
    run.sounds();

    // Steam with the first step, again on frame 13, the flight on 14 and the music on 176.
    run.harness.frames(EndingScene::flightFrame);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"JoukiSound", "JoukiSound", "FlySound"}));
    run.harness.frames(EndingScene::musicFrame - EndingScene::flightFrame);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"EndingSound"}));

    // Taps before the wait are ignored and not remembered, also on the hidden skip button.
    for (int tap = 0; tap < 30 && film(run).frame() < EndingScene::_in_max_frame; ++tap) {
        run.harness.tap({320, 480});
        run.harness.tap(run.harness.pointOf("toSkip"));
        run.harness.frames(10);
    }
    ASSERT_GT(run.until([&] { return ending(run).phase() == EndingScene::Phase::waiting; }), 0);
    EXPECT_EQ(film(run).frame(), EndingScene::_in_max_frame);
    run.harness.frames(300);
    EXPECT_EQ(film(run).frame(), EndingScene::_in_max_frame) << "it waits for as long as it takes";
    EXPECT_EQ(run.scene(), "EndingScene");

    // A tap anywhere, even beyond the stage on a tall screen's edge, plays it out to its last frame.
    const int filmLength = film(run).frameCount();
    run.harness.tap({20, -60});
    const int playOut = run.until([&] { return run.scene() != "EndingScene"; });
    EXPECT_EQ(playOut, filmLength - EndingScene::_in_max_frame + 1);
    ASSERT_GT(run.untilStarted("ZentaiScene"), 0);

    // The tap on the app's root went with the scene: a later tap reaches no ending that is gone.
    run.harness.tap({320, 480});
    run.harness.frames(2);
    EXPECT_EQ(run.scene(), "ZentaiScene");
}

TEST(EndingScene, AReplayCanBeSkippedFromItsFirstFrameOrPlayedOutAndReturnsToTheSceneItCameFrom) {
    struct Case {
        Scene from;
        std::string name;
        bool skip;
    };
    for (const auto& [from, name, skip] :
         {Case{Scene::GameScene, "GameScene", true}, Case{Scene::ZentaiScene, "ZentaiScene", true},
          Case{Scene::TasseiScene, "TasseiScene", true}, Case{Scene::TasseiScene, "TasseiScene", false}}) {
        SCOPED_TRACE(name + (skip ? " skipped" : " played out"));
        SceneRun run;
        openEnding(run, from, name, EndingRequest::replay);
        EXPECT_TRUE(run.harness.describe("toSkip").visible);
        if (skip) {
            run.harness.frames(8); // the cover's doors open off it
            EXPECT_EQ(ending(run).phase(), EndingScene::Phase::playing);
            run.harness.tap(run.harness.pointOf("toSkip"));
        } else {
            ASSERT_GT(run.until([&] { return ending(run).phase() == EndingScene::Phase::waiting; }), 0);
            run.harness.tap({320, 480});
        }
        EXPECT_GT(run.untilStarted(name, skip ? 60 : 200), 0);
        EXPECT_EQ(run.main().pro->_ending_flg, EndingRequest::none);
    }
}

TEST(EndingScene, OnATallScreenTheSkipButtonKeepsToTheTopOfTheScreen) {
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{720, 960}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        SceneRun run(DeviceKind::Linux, {}, {}, screen);
        openEnding(run, Scene::GameScene, "GameScene", EndingRequest::replay);
        // The top of the screen, in stage units.
        const double top = -(std::max(960.0, 640.0 * screen.height / screen.width) - 960) / 2;
        const Rect skip = run.harness.describe("toSkip").bounds;
        EXPECT_GE(skip.y, top);
        EXPECT_LT(skip.y, top + 30) << "no band of sky above it";
        EXPECT_LE(skip.x + skip.width, 640) << "clear of the frame beside a wide screen's stage";
    }
}

TEST(EndingScene, TheTownsWingsBeatTogetherAndTheMouseRunsOntoTheDeckInItsShot) {
    SceneRun run;
    openEnding(run, Scene::ZentaiScene, "ZentaiScene", EndingRequest::first);

    // The town's left wing beats on every stroke of the right one, not once in a while.
    ASSERT_GT(run.until([&] { return film(run).frame() == 20; }), 0);
    double lowest = 1e9, highest = 0;
    for (int frame = 0; frame < 14; ++frame) {
        const double height = run.harness.describe("_wing").bounds.height;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
        run.harness.frames(1);
    }
    EXPECT_GT(highest - lowest, 40) << "the wing stood still for a whole stroke";

    const auto mouseX = [&] { return run.harness.describe("_move_mouse").bounds.x; };
    ASSERT_GT(run.until([&] { return film(run).frame() == 303; }), 0);
    const double enters = mouseX();
    ASSERT_GT(run.until([&] { return film(run).frame() == 335; }), 0);
    EXPECT_GT(mouseX() - enters, 300) << "it runs in from the left edge";
    EXPECT_TRUE(run.harness.describe("_move_mouse").visible);
}

/// Where a node is painted: how many nodes of the stage are painted before it, and before the end of all it holds.
struct Painted {
    int first;
    int last;
};
Painted painted(const Node& root, const Node& node) {
    int count = 0;
    Painted found{-1, -1};
    const auto walk = [&](const auto& self, const Node& at) -> void {
        const int first = count++;
        if (const auto* container = dynamic_cast<const Container*>(&at))
            for (const auto& child : container->children()) self(self, *child);
        if (&at == &node) found = {first, count - 1};
    };
    walk(walk, root);
    return found;
}

TEST(EndingScene, AtDawnTheFarCountryWithItsSunIsPaintedBehindTheCloudsAndTheTown) {
    SceneRun run;
    openEnding(run, Scene::ZentaiScene, "ZentaiScene", EndingRequest::first);
    const Node& root = *run.current();
    for (const int frame : {240, 301}) {
        SCOPED_TRACE(frame);
        ASSERT_GT(run.until([&] { return film(run).frame() == frame; }), 0);
        ASSERT_TRUE(run.harness.describe("_yama").visible);
        const Painted far = painted(root, run.harness.find("_yama"));
        const Painted sun = painted(root, run.harness.find("_taiyou"));
        const Painted clouds = painted(root, run.harness.find("_kumo"));
        const Painted town = painted(root, run.harness.find("_machi"));
        EXPECT_TRUE(sun.first > far.first && sun.last < far.last) << "the range stands in front of its sun";
        EXPECT_LT(far.last, clouds.first) << "the clouds pass in front of the far range";
        EXPECT_LT(clouds.last, town.first);
    }
}

TEST(EndingScene, AShortPauseFreezesTheFilmWhereItStoodAndALongOneRestartsAtTheTitleWithoutTheEnding) {
    SceneRun run;
    openEnding(run, Scene::ZentaiScene, "ZentaiScene", EndingRequest::first);
    run.harness.frames(100);
    const int frame = film(run).frame();
    run.harness.away(60);
    EXPECT_EQ(run.scene(), "EndingScene");
    EXPECT_EQ(film(run).frame(), frame);
    run.harness.frames(1);
    EXPECT_EQ(film(run).frame(), frame + 1);

    run.harness.away(900);
    ASSERT_GT(run.untilStarted("TitleScene"), 0);
    EXPECT_GT(run.untilStarted("GameScene"), 0) << "the title leads on into the game, not back into the film";
}

} // namespace
} // namespace vellmoor::testing
