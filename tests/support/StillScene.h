#pragma once

#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <memory>

namespace vellmoor {

/// A scene that shows a kit plate and does nothing else, so that the app runs with all its services while a test
/// looks at one of them.
class StillScene final : public IFScene {
public:
    explicit StillScene(Scene scene) : IFScene(scene, "KitPlates") {}
    void _start() override {}
    void play_loop() override {}
    void _remove() override {}
    void _delete() override {}
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override {}
    void _active() override {}
};

/// Registers a still scene for the title and each of the three main scenes.
inline void registerStillScenes(SceneController& controller) {
    for (const auto scene : {Scene::TitleScene, Scene::GameScene, Scene::ZentaiScene, Scene::TasseiScene})
        controller.registScence(scene, [scene] { return std::make_shared<StillScene>(scene); });
}

} // namespace vellmoor
