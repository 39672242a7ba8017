#pragma once

#include <string_view>

namespace vellmoor {

/// The full-screen scenes, by token, so that a scene can ask for another without knowing its class.
enum class Scene { GameScene, TitleScene, ZentaiScene, TasseiScene, EndingScene };

/// The class name, as logs and errors show it.
[[nodiscard]] constexpr std::string_view sceneName(Scene scene) {
    switch (scene) {
    case Scene::GameScene: return "GameScene";
    case Scene::TitleScene: return "TitleScene";
    case Scene::ZentaiScene: return "ZentaiScene";
    case Scene::TasseiScene: return "TasseiScene";
    case Scene::EndingScene: return "EndingScene";
    }
    return "?";
}

} // namespace vellmoor
