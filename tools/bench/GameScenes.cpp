// The game's own scenes, run by the real game on the headless host with their real art. The scene under test stands
// in for every scene of the game, so that each switch away comes back to a new copy of it and the run never ends.
#include "Harness.h"

#include "platform/headless/Harness.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "town/ZentaiScene.h"
#include "town/ending/EndingScene.h"
#include "town/title/TitleScene.h"

#include <filesystem>

namespace vellmoor::bench {

namespace {

constexpr vellmoor::Scene everyScene[] = {vellmoor::Scene::GameScene, vellmoor::Scene::TitleScene,
                                          vellmoor::Scene::ZentaiScene, vellmoor::Scene::TasseiScene,
                                          vellmoor::Scene::EndingScene};

/// A player who lets the scene play and taps the middle of the screen now and then.
class GameRun final : public bench::Scene {
public:
    GameRun(SceneController::Factory make, int tapEvery, const SaveValues& save)
        : game(HarnessOptions{.dataDir = folder(), .bundle = std::filesystem::current_path()},
               gameEntry([make](SceneController& scenes) {
                   for (const auto token : everyScene) scenes.registScence(token, make);
               })),
          tapEvery(tapEvery) {
        if (!save.empty()) game.preset(save);
        game.launch();
        game.frames(40); // past the launch cover
    }

    void step() override {
        game.frames(1);
        if (tapEvery > 0 && ++frame % tapEvery == 0) game.tap({320, 480});
    }
    void draw(DrawList& list) override { list = game.stage()->drawList(); }

private:
    static std::filesystem::path folder() {
        auto path = std::filesystem::temp_directory_path() / "vellmoor-bench";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }

    Harness game;
    int tapEvery;
    int frame = 0;
};

template <class T>
SceneMaker sceneOf(int tapEvery = 0, SaveValues save = {}) {
    return [tapEvery, save] { return std::make_unique<GameRun>([] { return std::make_shared<T>(); }, tapEvery, save); };
}

} // namespace

const Registration title("title", sceneOf<TitleScene>());
const Registration ending("ending", sceneOf<EndingScene>(25));
// The farthest town page drawn so far, with its two restored levels running.
const Registration town("town", sceneOf<ZentaiScene>(0, {{"fukkou_lv", SaveValue(std::int64_t{9})}}));
// The whole town, complete and fully alive: walking, wings beating, the balloon up, every nearer part running.
const Registration townWhole("town-whole", sceneOf<ZentaiScene>(0, {{"fukkou_lv", SaveValue(std::int64_t{17})}}));

} // namespace vellmoor::bench
