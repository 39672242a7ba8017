// The game's own scenes, run by the real game on the headless host with their real art. The scene under test stands
// in for every scene of the game, so that each switch away comes back to a new copy of it and the run never ends.
#include "Harness.h"

#include "model/tassei/TasseiScene.h"
#include "platform/headless/Harness.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "town/ZentaiScene.h"
#include "town/ending/EndingScene.h"
#include "town/title/TitleScene.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vellmoor::bench {

namespace {

constexpr vellmoor::Scene everyScene[] = {vellmoor::Scene::GameScene, vellmoor::Scene::TitleScene,
                                          vellmoor::Scene::ZentaiScene, vellmoor::Scene::TasseiScene,
                                          vellmoor::Scene::EndingScene};

/// A player who lets the scene play and taps the middle of the screen now and then, or the given objects in turn.
class GameRun final : public bench::Scene {
public:
    /// `open`: what the player taps once the scene shows, such as a popup's button.
    GameRun(SceneController::Factory make, int tapEvery, const SaveValues& save, const std::string& open,
            std::vector<std::string> taps)
        : game(HarnessOptions{.dataDir = data.path, .bundle = std::filesystem::current_path()},
               gameEntry([make](SceneController& scenes) {
                   for (const auto token : everyScene) scenes.registScence(token, make);
               })),
          tapEvery(tapEvery), taps(std::move(taps)) {
        if (!save.empty()) game.preset(save);
        game.launch();
        game.frames(40); // past the launch cover
        if (!open.empty()) {
            game.tap(game.pointOf(open));
            game.frames(20);
        }
    }

    void step() override {
        game.frames(1);
        if (tapEvery <= 0 || ++frame % tapEvery != 0) return;
        if (taps.empty())
            game.tap({320, 480});
        else
            game.tap(game.pointOf(taps[static_cast<std::size_t>(frame / tapEvery) % taps.size()]));
    }
    void draw(DrawList& list) override { list = game.stage()->drawList(); }

private:
    /// The run's save: one folder a process, so that two benches at once do not share one; gone after the game.
    struct Folder {
        Folder() {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vellmoor-bench-" + std::to_string(::getpid()));
    };

    Folder data;
    Harness game;
    int tapEvery;
    std::vector<std::string> taps;
    int frame = 0;
};

template <class T>
SceneMaker sceneOf(int tapEvery = 0, SaveValues save = {}, std::string open = {}, std::vector<std::string> taps = {}) {
    return [tapEvery, save, open, taps] {
        return std::make_unique<GameRun>([] { return std::make_shared<T>(); }, tapEvery, save, open, taps);
    };
}

SaveValues restored(std::int64_t level) {
    return {{"fukkou_lv", SaveValue(level)}, {"tutorial_flg", SaveValue(std::int64_t{2})}};
}

/// Every page open and every machine at level 200, restored to `level`.
SaveValues wholeTown(std::int64_t level) {
    std::vector<std::int64_t> levels(16, 200), unlocked(16, 1);
    levels[0] = unlocked[0] = 0;
    return {{"fukkou_lv", SaveValue(level)},
            {"max_machi_page", SaveValue(std::int64_t{5})},
            {"lv", SaveValue(levels)},
            {"kaihouFlg", SaveValue(unlocked)},
            {"tutorial_flg", SaveValue(std::int64_t{2})}};
}

} // namespace

const Registration title("title", sceneOf<TitleScene>());
const Registration ending("ending", sceneOf<EndingScene>(25));
const Registration achievements("achievements", sceneOf<TasseiScene>(0, restored(9)));
// The farthest town page drawn so far (the third), with its two restored levels running.
const Registration town("town", sceneOf<ZentaiScene>(0, {{"fukkou_lv", SaveValue(std::int64_t{9})}}));
// The other pages as the player reaches them, each the farthest so far: the dark first page, then the second, the
// fourth and the fifth with their restored levels.
const Registration townFirst("town, first page, dark", sceneOf<ZentaiScene>(0, restored(0)));
const Registration townSecond("town, second page", sceneOf<ZentaiScene>(0, restored(4)));
const Registration townFourth("town, fourth page", sceneOf<ZentaiScene>(0, restored(11)));
const Registration townFifth("town, fifth page", sceneOf<ZentaiScene>(0, restored(13)));
// The whole town, complete and fully alive: walking, wings beating, the balloon up, every nearer part running.
const Registration townWhole("town-whole", sceneOf<ZentaiScene>(0, {{"fukkou_lv", SaveValue(std::int64_t{17})}}));
// The zoom between the farthest page, the third with its first level restored, and the second, back and forth: every
// frame shows the zoom's pictures, still over the page, flying or fading.
const Registration townZoom("town, zooming",
                            sceneOf<ZentaiScene>(40, restored(8), {}, {"_zoomin._zoom1", "_zoomin._zoom2"}));
// The whole town built to level 16, still on its farthest page, and zoomed from there in to the first page and out
// again, four zooms each way (the first tap is the list's second): each page is reached for the first time in the
// visit on the way in.
const Registration townBuilt("town, all five pages at level 16", sceneOf<ZentaiScene>(0, wholeTown(16)));
const Registration townZoomWhole("town, zooming through all five pages at level 16",
                                 sceneOf<ZentaiScene>(41, wholeTown(16), {},
                                                      {"_zoomin._zoom2", "_zoomin._zoom1", "_zoomin._zoom1",
                                                       "_zoomin._zoom1", "_zoomin._zoom1", "_zoomin._zoom2",
                                                       "_zoomin._zoom2", "_zoomin._zoom2"}));
// A popup over the town: the help pages.
const Registration townHelp("town, help open", sceneOf<ZentaiScene>(0, restored(9), "header.toHelp"));

} // namespace vellmoor::bench
