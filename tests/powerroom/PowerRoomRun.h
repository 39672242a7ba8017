#pragma once

#include "platform/headless/Harness.h"
#include "powerroom/GameScene.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "town/title/TitleScene.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vellmoor::testing {

/// The real game on the headless harness. By default the launch goes straight to the power room; `withTitle` plays
/// the title first, as a player's launch does.
class PowerRoomRun {
public:
    explicit PowerRoomRun(bool withTitle = false, ScreenSize screen = {})
        : harness(HarnessOptions{.dataDir = folder.path, .screen = screen, .bundle = std::filesystem::current_path()},
                  gameEntry([withTitle](SceneController& scenes) {
                      scenes.registScence(Scene::GameScene, [] { return std::make_shared<GameScene>(); });
                      if (withTitle) {
                          scenes.registScence(Scene::TitleScene, [] { return std::make_shared<TitleScene>(); });
                      } else {
                          scenes.registScence(Scene::TitleScene, [] { return std::make_shared<GameScene>(); });
                      }
                  })) {}

    /// Presets the save, launches and waits until the power room has started.
    void start(const SaveValues& values = {}, int limit = 400) {
        harness.preset(values);
        harness.launch();
        for (int frame = 0; frame < limit && !(harness.state().scene == "GameScene" && harness.state().started);
             ++frame) {
            harness.frames(1);
        }
        ASSERT_EQ(harness.state().scene, "GameScene");
        ASSERT_TRUE(harness.state().started);
        harness.frames(settleFrames); // the loading cover opens
    }

    static constexpr int settleFrames = 30;

    [[nodiscard]] GameScene& room() const {
        return dynamic_cast<GameScene&>(*Main::getInstance()->sceneController->currentScene());
    }
    template <class T>
    [[nodiscard]] T& part(std::string_view path) {
        return dynamic_cast<T&>(harness.find(path));
    }
    void tap(std::string_view path) { harness.tap(harness.pointOf(path)); }
    [[nodiscard]] double power() const { return harness.state().power; }
    [[nodiscard]] std::int64_t intKey(const std::string& key) const {
        return std::get<std::int64_t>(harness.saveData().at(key));
    }
    [[nodiscard]] std::vector<std::int64_t> intVector(const std::string& key) const {
        return std::get<std::vector<std::int64_t>>(harness.saveData().at(key));
    }
    [[nodiscard]] std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& call : harness.events()) {
            if (call.kind == "sound") names.push_back(call.name);
        }
        return names;
    }
    /// Frames until `done`, at most `limit`; the number of frames it took, or -1.
    template <class Done>
    int until(Done done, int limit = 2000) {
        for (int frame = 1; frame <= limit; ++frame) {
            harness.frames(1);
            if (done()) return frame;
        }
        return -1;
    }

    TempFolder folder;
    Harness harness;
};

/// Machine levels and unlocks for a save: machine n at `levels[n - 1]`, unlocked when above 0.
inline SaveValues machines(const std::vector<std::int64_t>& levels) {
    std::vector<std::int64_t> lv(16, 0);
    std::vector<std::int64_t> open(16, 0);
    for (std::size_t n = 0; n < levels.size(); ++n) {
        lv[n + 1] = levels[n];
        open[n + 1] = levels[n] > 0 ? 1 : 0;
    }
    return {{"lv", lv}, {"kaihouFlg", open}, {"tutorial_flg", std::int64_t{2}}, {"review_flg", std::int64_t{2}}};
}

} // namespace vellmoor::testing
