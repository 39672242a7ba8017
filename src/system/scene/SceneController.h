#pragma once

#include "runtime/Signal.h"
#include "system/scene/IFScene.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vellmoor {

class AdManager;
class Loading;
class Main;
class Node;
class Picture;

/// Shows one full-screen scene at a time and switches between them behind the loading cover.
///
/// A switch stops the old scene at once, swaps the scenes while the cover stands at its frame 10, holds the cover at
/// frame 11 until the frame rate has proved steady and no interstitial shows, lets the scene-change interstitial cover
/// the switch when its rules are due, and only then starts the new scene. It also forwards pause and resume to the
/// scene, finds the scene that a part belongs to, and lays black bars beyond the layout on very tall screens.
class SceneController {
public:
    using Factory = std::function<std::shared_ptr<IFScene>()>;

    SceneController(Main& main, AdManager& adManager);
    ~SceneController();

    /// Only registered scenes can be switched to.
    void registScence(Scene scene, Factory factory);

    /// The frame-rate gate: a share of the frames that the frame rate gives within a window of seconds.
    void set_fps_ok_per(int percent) { def_fps_ok_per = percent / 100.0; }
    void set_fps_ok_sec(double seconds) { def_fps_ok_sec = seconds; }
    /// The same for the next switch only.
    void onetime_set_fps_ok_per(int percent) { onetime_fps_ok_per = percent / 100.0; }
    void onetime_set_fps_ok_sec(double seconds) { onetime_fps_ok_sec = seconds; }

    /// Switches to a new instance of a registered scene. Without `interAD_display` the switch neither counts for nor
    /// shows the scene-change interstitial, and leaves the house promotions alone.
    void toScene(Scene target, bool interAD_display = true);

    /// The nearest ancestor of `part` that is the current scene; null when there is none, also while the part's scene
    /// is being left.
    [[nodiscard]] IFScene* getParentScene(const Node& part) const;

    /// The one-time push registration, made when the title starts.
    void push_display();

    void _chudan();
    void _active();

    void blackObiDisplay();

    /// The current scene, once built; null during a switch until the swap.
    [[nodiscard]] IFScene* currentScene() const { return targetScene.get(); }
    [[nodiscard]] std::optional<Scene> targetClass() const { return target; }
    [[nodiscard]] bool is_start() const { return started; }
    [[nodiscard]] bool switching() const { return fpsCheckConnection.connected(); }

    /// Returns from the push-permission request that the next resume is still to absorb.
    int pushCnt = 0;

private:
    void fpsCheck();
    void swap();
    [[nodiscard]] bool cm_disp_check();
    static void teardown(IFScene& scene);

    Main& main;
    AdManager& adManager;
    std::vector<std::pair<Scene, Factory>> sceneArr;
    std::optional<Scene> target;
    std::shared_ptr<IFScene> targetScene;
    std::shared_ptr<IFScene> beforeScene;
    Weak<IFScene> chudanScene;
    std::shared_ptr<Loading> loading;
    bool started = false;
    bool interAD_display = true;
    int fpsCnt = 0;
    std::int64_t fpsCheckTime = 0;
    double def_fps_ok_per = 0.8;
    double def_fps_ok_sec = 0.5;
    double onetime_fps_ok_per = 0;
    double onetime_fps_ok_sec = 0;
    double use_fps_ok_per = 0.8;
    double use_fps_ok_sec = 0.5;
    bool firstLoadFlg = false;
    bool swapped = false;
    std::shared_ptr<Picture> blackTopMC;
    std::shared_ptr<Picture> blackBottomMC;
    Connection fpsCheckConnection;
};

} // namespace vellmoor
