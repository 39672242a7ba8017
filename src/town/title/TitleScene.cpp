#include "town/title/TitleScene.h"

#include "ads/AdManager.h"
#include "model/economy/Pro.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/scene/SceneController.h"
#include "system/sound/SoundMaster.h"

#include <string>

namespace vellmoor {

namespace {
/// The steam's lasting puffs, which billow on until the scene goes.
constexpr int lastingPuffs = 17;
} // namespace

TitleScene::TitleScene() : IFScene(Scene::TitleScene, "TitleScene"), main(Main::getInstance()) {
    // The title has no button: nothing in it takes a press.
    setChildrenTakeInput(false);
    _in.setInputEnabled(false);
    _in1.setInputEnabled(false);
    // Only the frame step moves the intro: it must not run on by itself while the promotion covers the title.
    _in.stopAt(1);

    // The steam waits off the stage, its top at the real top of a tall screen.
    _smoke.setX(parkedX);
    _smoke.moveBy(0, -(main->displayHeight - Main::stageHeight) / 2.0);
    _smoke.stopAt(1);
    _smoke.hide();

    main->pro->once_pushu_flg = true;
}

void TitleScene::_start() {
    attachLoop();
    main->sceneController->push_display();
    if (main->adManager->zengamenCnt == 0) main->adManager->_start_jishaZengamen();
}

void TitleScene::play_loop() {
    auto& ads = *main->adManager;
    if (ads._is_disp_interAdMC() || ads._is_disp_jishaZengamen()) return;

    const int n = _in.frame();
    if (n < _in_end_frame) {
        _in.step();
        // Over the intro's last frames only the steam's start sounds the gear, so a short intro hears it once.
        if (n > _in_end_frame - smokeLeadFrames) {
            if (gameStat == 0) startSmoke(true);
        } else if (n > bristaneFrame && !_bristane_sound_flg) {
            main->soundMaster->playSE("titleBristane");
            _bristane_sound_flg = true;
        }
    } else {
        // A steam longer than what is left of the intro: the intro plays on from its start behind it, silently.
        if (gameStat == 0) startSmoke(false);
        _in.stopAt(2);
    }

    _in1.step();

    if (gameStat == 1) {
        if (_smoke.frame() < _smoke_end_frame) {
            _smoke.step();
        } else {
            main->sceneController->toScene(Scene::GameScene);
        }
    }
}

void TitleScene::startSmoke(bool withGearSound) {
    gameStat = 1;
    _smoke.setX(smoke_posX);
    _smoke.stopAt(1);
    _smoke.show();
    if (withGearSound) main->soundMaster->playSE("titleBristane");
    if (!_jouki_sound_flg) {
        main->soundMaster->playSE("jouki");
        _jouki_sound_flg = true;
    }
}

void TitleScene::_remove() {
    detachLoop();
    for (int i = 1; i <= lastingPuffs; ++i) _smoke.clip("_in3_" + std::to_string(i)).stop();
    main->myClickManager->removeEventListenerAll(*this);
    main->adManager->_adStopAll();
    auto& sound = *main->soundMaster;
    sound.stopBGM();
    for (const char* name : {"titleLogo", "titleBristane"}) {
        sound.stopSE(name);
        sound.clearSE(name);
    }
    _in.clip("cloud").stop();
    _in1.stop();
}

void TitleScene::_taiki() {
    detachLoop();
    main->adManager->_adStopAll();
    main->soundMaster->stopBGM();
}

} // namespace vellmoor
