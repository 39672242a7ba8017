#pragma once

#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <memory>

namespace vellmoor {

/// A scene that shows a plate of the art kit and does nothing, so that only the services under test touch the
/// adverts, the sounds and the store.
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

/// Puts a still scene in place of each of the four scenes that the app switches between.
inline void registerStill(SceneController& controller) {
    for (const auto scene : {Scene::GameScene, Scene::TitleScene, Scene::ZentaiScene, Scene::TasseiScene}) {
        controller.registScence(scene, [scene] { return std::make_shared<StillScene>(scene); });
    }
}

} // namespace vellmoor
