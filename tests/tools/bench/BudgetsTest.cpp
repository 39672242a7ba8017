// The bench's measures read what they claim: a fault put into the game shows in the figure.
#include "Budgets.h"

#include "support/TempFolder.h"
#include "system/scene/SceneController.h"
#include "town/title/TitleScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

namespace vellmoor::bench {
namespace {

using namespace std::chrono_literals;

// The scenes the title stands in for; the switches in these tests go only to scenes listed here.
constexpr vellmoor::Scene tokens[] = {vellmoor::Scene::GameScene, vellmoor::Scene::TitleScene,
                                      vellmoor::Scene::ZentaiScene, vellmoor::Scene::TasseiScene,
                                      vellmoor::Scene::EndingScene};

/// The title standing in for every scene, with `before` run as each copy is made.
Main::SceneRegistrar titleEverywhere(std::function<void()> before) {
    return [before = std::move(before)](SceneController& scenes) {
        // Each registration captures its own copy of `before`, so the factories still work after
        // the registrar itself is gone. State that `before` captures by reference is shared by the
        // copies, which lets a test count across scenes.
        for (const auto token : tokens)
            scenes.registScence(token, [before] {
                before();
                return std::make_shared<TitleScene>();
            });
    };
}

// The bundle is the working folder, so these tests depend on where they are started.
DrawnGame::Options small(const std::filesystem::path& folder, Main::SceneRegistrar scenes) {
    return {.dataDir = folder,
            .bundle = std::filesystem::current_path(),
            .save = {{"tutorial_flg", SaveValue(std::int64_t{2})}},
            .scenes = std::move(scenes),
            .screen = {320, 480}};
}

TEST(BenchBudgets, MemoryGrowthShowsALeakOfEachSwitchAndNoneWithout) {
    // Static, so that the blocks outlive the game that made them and the lambdas below can reach
    // the list without capturing it.
    static std::vector<std::unique_ptr<char[]>> kept;
    constexpr std::size_t leak = std::size_t{2} << 20;
    const auto run = [](bool leaking) {
        TempFolder temp;
        DrawnGame game(small(temp.path, titleEverywhere([leaking] {
                                 if (!leaking) return;
                                 kept.push_back(std::make_unique<char[]>(leak));
                                 std::memset(kept.back().get(), 1, leak); // resident, not only reserved
                             })));
        game.launch();
        game.switchTo(std::nullopt);
        // Eight switches with a reading after every four give the two entries in `later`. Their
        // difference therefore spans four switches, or about 8 MB when each one leaks 2 MB; the
        // checks accept 5 % less, 7.6 MB.
        return memoryOverSwitches(game, {vellmoor::Scene::TitleScene, vellmoor::Scene::GameScene}, 8, 4);
    };
    const MemoryRun leaking = run(true);
    ASSERT_EQ(leaking.later.size(), 2U);
    EXPECT_GE(leaking.later[1].heap - leaking.later[0].heap, 4 * 2.0 * 0.95) << "four switches, 2 MB each";
    EXPECT_GE(leaking.later[1].resident - leaking.later[0].resident, 4 * 2.0 * 0.95);
    EXPECT_GT(leaking.visited.resident, 8) << "the process's own pages";
    // Frees the leaked blocks before the clean run, as the static list would keep them until the
    // process ends.
    kept.clear();

    const MemoryRun clean = run(false);
    ASSERT_EQ(clean.later.size(), 2U);
    EXPECT_LT(clean.later[1].heap - clean.later[0].heap, 1.0);
}

// The title made at launch is copy 1, the switch to TasseiScene makes copy 2 with the 150 ms
// sleep, and EndingScene makes copy 3. The switch to nullopt makes no copy, or the sleep would
// fall in the wrong switch and the count would not be 3.
TEST(BenchBudgets, ASwitchCountsTheMakingOfTheSceneInItsBuildAndEveryFrameUntilItShows) {
    TempFolder temp;
    int made = 0;
    DrawnGame game(small(temp.path, titleEverywhere([&made] {
                             // Only the first copy is slow, as a scene whose art is parsed once.
                             if (++made == 2) std::this_thread::sleep_for(150ms);
                         })));
    game.launch();
    game.switchTo(std::nullopt);
    const SwitchTiming slow = game.switchTo(vellmoor::Scene::TasseiScene);
    const SwitchTiming quick = game.switchTo(vellmoor::Scene::EndingScene);
    EXPECT_EQ(made, 3);
    EXPECT_GE(slow.build, 150);
    EXPECT_LT(quick.build, slow.build - 100);
    for (const SwitchTiming& timing : {slow, quick}) {
        EXPECT_GE(timing.shown, timing.started);
        EXPECT_GE(timing.started, timing.build);
        EXPECT_GT(timing.frames, 5) << "the cover closes, waits and opens";
        EXPECT_GT(timing.coverFrame, 0);
    }
    // The time until the scene shows must hold the build and the cover's frames together. Two
    // frames are left out and the rest count at half their measured time, to allow for uneven
    // frames: with a build of 150 ms, 12 frames and 2 ms a frame, the bound is 150 + 10 * 2 * 0.5
    // = 160 ms.
    EXPECT_GE(slow.shown, slow.build + (slow.frames - 2) * slow.coverFrame * 0.5);
}

TEST(BenchBudgets, TheLaunchCountsMakingTheAppAndItsFirstPicture) {
    TempFolder temp;
    // The sleep sits in the registrar, not in a scene's factory, so it shows that launch() also
    // counts the work done before the first scene is made.
    DrawnGame game(small(temp.path, [](SceneController& scenes) {
        std::this_thread::sleep_for(120ms); // while the app is being made
        titleEverywhere([] {})(scenes);
    }));
    EXPECT_GE(game.launch(), 120);
    EXPECT_GT(game.renderer().rastersDrawn(), 0U) << "the first picture is drawn";
}

} // namespace
} // namespace vellmoor::bench
