#include "town/ending/EndingScene.h"

#include "ads/AdManager.h"
#include "model/economy/Pro.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/scene/SceneController.h"
#include "system/sound/SoundMaster.h"

namespace vellmoor {

EndingScene::EndingScene() : IFScene(Scene::EndingScene, "EndingScene"), main(Main::getInstance()) {
    _in.setInputEnabled(false);
    // The film itself takes no press, so the scene takes every one over the whole screen; it reaches the app's root.
    setHitArea(&clip("tapArea"));
    // On a tall screen the skip button keeps to the top of the screen, not of the stage. A wide screen frames the stage
    // at its sides, so the button stays where it is.
    toSkip.moveBy(0, -(main->displayHeight - Main::stageHeight) / 2.0);
}

void EndingScene::_start() {
    attachLoop();
    auto& taps = *main->myClickManager;
    // A tap anywhere on the screen reaches the app's root; the screen must not darken under the finger.
    taps.addEventListener(*main, [this](const auto&) { _movie_end(); });
    taps.setDownMeido(*main, 0);
    if (main->pro->_ending_flg == EndingRequest::replay) {
        taps.addEventListener(toSkip, [this](const auto&) { _kyousei_skip(); });
    } else {
        toSkip.hide();
    }
    _chokuzen_scene = static_cast<int>(main->pro->now_scene);
    _end_flg = Phase::playing;
    // The scene returned to must not start the film again.
    main->pro->_ending_flg = EndingRequest::none;
}

void EndingScene::play_loop() {
    const int n = _in.frame();
    switch (_end_flg) {
    case Phase::playing:
        if (n < _in_max_frame) {
            auto& sound = *main->soundMaster;
            if (_jouki_sound_flg == 0) {
                sound.playSE("jouki");
                _jouki_sound_flg = 1;
            } else if (_jouki_sound_flg == 1 && n >= secondSteamFrame) {
                sound.playSE("jouki");
                _jouki_sound_flg = 2;
            }
            if (!_tobi_sound_flg && n >= flightFrame) {
                sound.playSE("fly");
                _tobi_sound_flg = true;
            }
            if (!_ed_sound_flg && n >= musicFrame) {
                sound.playFadeBGM("ending", musicFadeMs);
                _ed_sound_flg = true;
            }
            _in.step();
        } else {
            _end_flg = Phase::waiting;
        }
        break;
    case Phase::waiting: break;
    case Phase::playingOut:
        if (n < _in_end_frame) {
            _in.step();
        } else {
            returnToScene();
        }
        break;
    }
}

void EndingScene::_movie_end() {
    if (_end_flg == Phase::waiting) _end_flg = Phase::playingOut;
}

void EndingScene::_kyousei_skip() {
    returnToScene();
}

void EndingScene::returnToScene() {
    auto& scenes = *main->sceneController;
    switch (static_cast<MainScene>(_chokuzen_scene)) {
    case MainScene::town: scenes.toScene(Scene::ZentaiScene); break;
    case MainScene::achievements: scenes.toScene(Scene::TasseiScene); break;
    // Only the main scenes open the film; should none have been built, the power room is where the game goes on.
    case MainScene::none:
    case MainScene::powerRoom: scenes.toScene(Scene::GameScene); break;
    }
}

void EndingScene::_remove() {
    detachLoop();
    auto& taps = *main->myClickManager;
    taps.removeEventListenerAll(*this);
    taps.removeEventListener(*main);
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
    main->soundMaster->stopSEAll();
}

void EndingScene::_taiki() {
    detachLoop();
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
}

} // namespace vellmoor
