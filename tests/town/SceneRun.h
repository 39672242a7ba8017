#pragma once

#include "model/economy/Pro.h"
#include "platform/headless/Harness.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "town/ending/EndingScene.h"
#include "town/title/TitleScene.h"

#include "../support/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vellmoor::testing {

/// Stands in for a main scene that is built elsewhere: it only says that it is the current main scene, as the real
/// ones do, and remembers whether the title asked for the steam curtain.
class StandInScene final : public IFScene {
public:
    StandInScene(Scene token, MainScene number) : IFScene(token, "EmptyBox") {
        auto& pro = *Main::getInstance()->pro;
        pro.now_scene = number;
        curtainAsked = pro.once_pushu_flg;
        pro.once_pushu_flg = false;
    }
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}

    bool curtainAsked = false;
};

/// The game with the title and the ending and stand-ins for the three main scenes, on the headless harness.
class SceneRun {
public:
    /// `art`: another art folder than the bundle's; `appServer`: host and port of the app server.
    explicit SceneRun(DeviceKind device = DeviceKind::Linux, std::filesystem::path art = {}, std::string appServer = {},
                      ScreenSize screen = {})
        : harness(HarnessOptions{.dataDir = folder.path,
                                 .device = device,
                                 .screen = screen,
                                 .appServer = std::move(appServer),
                                 .bundle = std::filesystem::current_path(),
                                 .art = std::move(art)},
                  gameEntry([](SceneController& scenes) {
                      scenes.registScence(Scene::TitleScene, [] { return std::make_shared<TitleScene>(); });
                      scenes.registScence(Scene::EndingScene, [] { return std::make_shared<EndingScene>(); });
                      scenes.registScence(Scene::GameScene, [] {
                          return std::make_shared<StandInScene>(Scene::GameScene, MainScene::powerRoom);
                      });
                      scenes.registScence(Scene::ZentaiScene, [] {
                          return std::make_shared<StandInScene>(Scene::ZentaiScene, MainScene::town);
                      });
                      scenes.registScence(Scene::TasseiScene, [] {
                          return std::make_shared<StandInScene>(Scene::TasseiScene, MainScene::achievements);
                      });
                  })) {}

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] std::string scene() const { return harness.state().scene; }
    [[nodiscard]] bool started() const { return harness.state().started; }
    [[nodiscard]] IFScene* current() const { return main().sceneController->currentScene(); }

    /// Frames until `done`, at most `limit`; the number of frames it took, or -1.
    int until(const std::function<bool()>& done, int limit = 2000) {
        for (int frame = 1; frame <= limit; ++frame) {
            harness.frames(1);
            if (done()) return frame;
        }
        return -1;
    }
    /// Frames until the named scene has started.
    int untilStarted(const std::string& name, int limit = 2000) {
        return until([&] { return scene() == name && started(); }, limit);
    }

    /// The names of the sounds that played since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> names;
        for (const auto& call : harness.events()) {
            if (call.kind == "sound") names.push_back(call.name);
        }
        return names;
    }

    TempFolder folder;
    Harness harness;
};

} // namespace vellmoor::testing
