/*
 * Runs a scene switch in steps driven by the stage's frame signal. `toScene` stops the old scene,
 * records the target and sends the cover on its way. `fpsCheck` then runs on each frame, calls
 * `swap` at the cover's frame 10 and starts the new scene once the frame-rate gate and
 * `cm_disp_check` let it. Between these steps the state sits in `target`, `beforeScene`,
 * `targetScene`, `swapped` and `started`. Pause and resume reach a scene only after it has
 * started.
 */
#include "system/scene/SceneController.h"

#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "ads/RvPushIOS.h"
#include "runtime/Platform.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Clock.h"
#include "runtime/services/Device.h"
#include "system/Main.h"
#include "system/scene/Loading.h"
#include "system/store/MyFileObject.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vellmoor {

namespace {

// Caps on the passes over one parent, so that a child that will not come out cannot keep a switch
// looping.
constexpr int sceneChildrenLimit = 200;
constexpr int clipChildrenLimit = 100;
constexpr int firstCoverFrame = 2;

// The visible band reaches 100 units beyond the stage at its tallest; each bar reaches one unit into it.
constexpr double barWidth = 640;
constexpr double barHeight = 150;
// This gives -249, so the bar's lower edge lies at -99, one unit inside a band that starts at
// -100. The other bar starts at 1059, one unit before the band ends at 1060.
constexpr double barTopY = 0 - 100 - barHeight + 1;
constexpr double barBottomY = 960 + 100 - 1;
constexpr int tallestVisibleHeight = 1160;

std::int64_t wallSeconds(const Main& main) {
    return main.platform.clock.wallTime() / 1000;
}

/// Takes a display object apart as a switch does: clips stop, children go one by one up to a limit, pictures let go
/// of their image. What the limit leaves stays with the discarded object.
void dismantle(Node& node) {
    if (auto* container = dynamic_cast<Container*>(&node)) {
        if (auto* clip = dynamic_cast<Clip*>(container)) clip->stop();
        for (int attempt = 0; attempt < clipChildrenLimit && container->childCount() > 0; ++attempt) {
            const auto first = container->children().front();
            // Depth first: the child empties itself and leaves its parent at the end of this call,
            // so the next pass finds another child in front.
            dismantle(*first);
            if (first->parent() == container) first->removeFromParent();
        }
    } else if (auto* picture = dynamic_cast<Picture*>(&node)) {
        picture->setImage(nullptr);
    }
    node.removeFromParent();
}

} // namespace

SceneController::SceneController(Main& main, AdManager& adManager)
    : main(main), adManager(adManager), loading(std::make_shared<Loading>()) {
    blackObiDisplay();
}

SceneController::~SceneController() = default;

// Tokens are not checked for duplicates; `swap` takes the first match, so the earliest
// registration wins.
void SceneController::registScence(Scene scene, Factory factory) {
    sceneArr.emplace_back(scene, std::move(factory));
}

void SceneController::toScene(Scene targetScene_, bool allowInterstitial) {
    interAD_display = allowInterstitial;
    auto* interstitial = adManager.interAdMC.get();
    const bool sceneChangeRule = interstitial && interstitial->getSceneChangeOn() && interAD_display;
    // The very first switch leaves no scene behind and is not counted.
    if (targetScene && sceneChangeRule) interstitial->interAdCntAdd();
    // Before the swap of a running switch `targetScene` is null. A second request then changes
    // only the target: the leaving scene stays in `beforeScene` and does not get `_remove` twice.
    if (targetScene) {
        beforeScene = std::move(targetScene);
        beforeScene->_remove();
    }
    target = targetScene_;
    targetScene.reset();
    swapped = false;

    started = false;
    if (sceneChangeRule) {
        adManager._stop_jishaZengamen();
        adManager._stop_jishaWall();
        adManager._stop_interAdMC();
    }
    fpsCheckTime = main.platform.clock.uptime();
    fpsCnt = 0;
    // Zero stands for "not set", so a one-time value replaces the default only when it is
    // positive.
    use_fps_ok_per = onetime_fps_ok_per > 0 ? onetime_fps_ok_per : def_fps_ok_per;
    use_fps_ok_sec = onetime_fps_ok_sec > 0 ? onetime_fps_ok_sec : def_fps_ok_sec;
    // A request during a running switch keeps the connected handler; a second one would count
    // every frame twice.
    if (!fpsCheckConnection.connected()) {
        fpsCheckConnection = Stage::current().onFrame.connect([this] { fpsCheck(); });
    }
    main.addChild(loading);
    loading->playFrom(firstCoverFrame);
}

void SceneController::fpsCheck() {
    ++fpsCnt;
    const int coverFrame = loading->frame();
    if (coverFrame < Loading::swapFrame && !swapped) return;
    if (coverFrame == Loading::swapFrame && !swapped) swap();

    // At 60 frames per second with the defaults, floor(60 * 0.5) * 0.8 asks for 24 frames, which
    // must arrive within 500 ms.
    const double needed = std::floor(main.fps * use_fps_ok_sec) * use_fps_ok_per;
    if (fpsCnt < needed) return;
    const auto elapsed = main.platform.clock.uptime() - fpsCheckTime;
    // The frames came too slowly, for instance because building the scene took long: a new window
    // begins and the cover keeps waiting.
    if (elapsed > 1000 * use_fps_ok_sec) {
        fpsCnt = 0;
        fpsCheckTime = main.platform.clock.uptime();
        return;
    }
    // While an interstitial shows, windows go on expiring and restarting, so the scene starts only
    // when a later window passes with the screen free.
    if (adManager._is_disp_interAdMC() || cm_disp_check()) {
        loading->stopAt(Loading::waitFrame);
        return;
    }
    loading->play(); // on from frame 11, where it stands
    // The switch is closed before `_start` runs. A scene that calls `toScene` from its `_start`
    // can thus connect a new handler, and one-time gate values it sets are not wiped here.
    fpsCheckConnection.disconnect();
    started = true;
    onetime_fps_ok_per = 0;
    onetime_fps_ok_sec = 0;
    if (targetScene) targetScene->_start();
}

void SceneController::swap() {
    swapped = true;
    if (beforeScene) {
        const auto leaving = std::move(beforeScene);
        // `_delete` comes first, while the scene still has its children. The whole old scene is
        // taken apart before the factory below builds the new one.
        leaving->_delete();
        teardown(*leaving);
        leaving->removeFromParent();
    }

    const auto registered =
        std::find_if(sceneArr.begin(), sceneArr.end(), [&](const auto& entry) { return entry.first == *target; });
    if (registered == sceneArr.end()) {
        throw std::logic_error("★ERROR:" + std::string(sceneName(*target)) +
                               "はシーンコントローラーに登録されていません！！");
    }
    // `main._start` runs once, ahead of the first scene's factory.
    if (!firstLoadFlg) {
        firstLoadFlg = true;
        main._start();
    }
    targetScene = registered->second();
    main.addChild(targetScene);
    blackObiDisplay();

    // The new scene was added last, so everything that belongs above it is raised again. From the
    // bottom up this ends as scene, side parts, cover, black bars and interstitial.
    if (auto* left = main.findChild("left")) left->raise();
    if (auto* right = main.findChild("right")) right->raise();
    loading->raise();
    blackObiDisplay();
    loading->stopAt(Loading::waitFrame);
    if (adManager._is_disp_interAdMC()) adManager.interAdMC->raise();
}

// True means that an interstitial has just been started and the cover must wait. Two rules can
// start one: seconds since the last, and switches counted. A limit of 0 turns its rule off.
bool SceneController::cm_disp_check() {
    auto* interstitial = adManager.interAdMC.get();
    if (!interstitial) return false;
    const auto now = wallSeconds(main);
    if (!interstitial->getSceneChangeOn()) {
        // While the scene-change interstitial is off, the clock is kept at now, so the waiting
        // time counts from the moment it is turned on.
        interstitial->lastCMTime = now;
        return false;
    }
    if (!interAD_display) return false;
    if (adManager._is_disp_interAdMC()) return false;
    // Reloads up to 3 seconds ahead. With `dispSec` 60, 58 seconds give 61 > 60 and reload, but
    // showing needs more than 60.
    if (interstitial->dispSec > 0 && now - interstitial->lastCMTime + 3 > interstitial->dispSec) {
        interstitial->ad_reload();
    }
    if (interstitial->dispSec > 0 && now - interstitial->lastCMTime > interstitial->dispSec &&
        adManager._start_interAdMC()) {
        return true;
    }
    // Reloads one switch ahead: with a maximum of 5, a count of 4 reloads and a count of 5 shows.
    if (interstitial->kirikaeCntMax > 0 && interstitial->kirikaeCntNow + 1 >= interstitial->kirikaeCntMax) {
        interstitial->ad_reload();
    }
    return interstitial->kirikaeCntMax > 0 && interstitial->kirikaeCntNow >= interstitial->kirikaeCntMax &&
           adManager._start_interAdMC();
}

void SceneController::teardown(IFScene& scene) {
    try {
        scene.stop();
        for (int attempt = 0; attempt < sceneChildrenLimit && scene.childCount() > 0; ++attempt) {
            const auto first = scene.children().front();
            dismantle(*first);
            if (first->parent() == &scene) first->removeFromParent();
        }
    } catch (const std::exception&) {
        // A part that fails to come apart is left with the discarded scene; the switch goes on.
    }
}

IFScene* SceneController::getParentScene(const Node& part) const {
    if (!target) return nullptr;
    // The search starts at the parent, so a scene passed as `part` does not find itself. `target`
    // changes as soon as a switch is asked for, so scenes with another token stop matching at
    // once.
    for (auto* ancestor = part.parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto* scene = dynamic_cast<IFScene*>(ancestor); scene && scene->scene() == *target) return scene;
    }
    return nullptr;
}

void SceneController::push_display() {
    if (main.platform.device.manufacturer().find("Android") != std::string::npos) return;
    if (main.so->keys().get(IntKey::pushFlg) != 0) return;
    RvPushIOS(main.push_app_id, main.push_client_id, main.push_domain)._regist();
    // The flag is stored after `_regist` returns; if that throws, a later call tries again.
    main.so->keys().set(IntKey::pushFlg, 1);
    main.so->flush();
    ++adManager.zengamenCnt;
    ++pushCnt;
}

void SceneController::_chudan() {
    if (!started || !targetScene) return;
    // Remembers which instance was paused, so that `_active` does not resume a different scene
    // that took its place.
    chudanScene = Weak<IFScene>(*targetScene);
    try {
        targetScene->_chudan();
    } catch (const std::exception&) {
        // The pause goes on whatever the scene's saving met.
    }
}

void SceneController::_active() {
    if (!started || !targetScene || chudanScene.get() != targetScene.get()) return;
    try {
        targetScene->_active();
    } catch (const std::exception&) {
        // As for a pause.
    }
}

void SceneController::blackObiDisplay() {
    if (main.stageHeight != Stage::stageHeight || main.displayHeight < tallestVisibleHeight) return;
    // Both bars are made together, so testing one is enough. Later calls just bring them back to
    // the front.
    if (!blackTopMC) {
        const auto bar = std::make_shared<SolidImage>(Rect{0, 0, barWidth, barHeight}, 0x000000);
        blackTopMC = std::make_shared<Picture>(bar);
        blackTopMC->setPosition({0, barTopY});
        blackBottomMC = std::make_shared<Picture>(bar);
        blackBottomMC->setPosition({0, barBottomY});
        main.addChild(blackTopMC);
        main.addChild(blackBottomMC);
    }
    blackTopMC->raise();
    blackBottomMC->raise();
}

} // namespace vellmoor
