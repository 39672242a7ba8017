/*
 * Fits the app to the device at launch, then pauses, resumes and ends it. A pause stamps the time
 * in lastAppData, saves, and freezes the stage at frame rate 0; a resume compares that stamp with
 * the clock and either carries on or starts over at the title. Main's chudanFlg marks a completed
 * pause. Pausing and resuming need Main's ad, sound and scene services, while _constract runs
 * before they exist.
 */
#include "system/MainShori.h"

#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "ads/Nex8Tracking.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Audio.h"
#include "runtime/services/Clock.h"
#include "runtime/services/Device.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"

#include <string>

namespace vellmoor {

namespace {

constexpr Milliseconds watchdogPeriod = 10000;
constexpr int tallestVisibleHeight = 1160;

bool manufacturerHas(const Main& main, const char* word) {
    return main.platform.device.manufacturer().find(word) != std::string::npos;
}

std::int64_t nowSeconds(const Main& main) {
    return main.platform.clock.wallTime() / 1000;
}

} // namespace

bool isIOS(const Main& main) {
    return manufacturerHas(main, "iOS");
}
bool isAndroid(const Main& main) {
    return manufacturerHas(main, "Android");
}
bool isWindows(const Main& main) {
    return main.platform.device.operatingSystem().find("Windows") != std::string::npos;
}

// The connections must go before Main does, because their callbacks hold a reference to it. The
// channel is dropped before the sound it plays.
void MainShori::reset() {
    isPlayingVideo = false;
    fukkiVideo = false;
    chudanFukkiOn = true;
    houchiOn = true;
    tracking.reset();
    timer.disconnect();
    frameCheck.disconnect();
    dummyChannel.reset();
    dummySound.reset();
}

void MainShori::_constract(Main& main) {
    auto& stage = Stage::current();
    main.fps = stage.frameRate();

    const auto screen = main.platform.device.screen();
    if (screen.width > 0 && screen.height > 0) {
        const double ratio = static_cast<double>(screen.height) / screen.width;
        const double stageRatio = static_cast<double>(Main::stageHeight) / Main::stageWidth;
        // The screen is wider than the 2:3 stage, so the width grows: 768 by 1024 gives 0.75 * 960
        // = 720.
        if (ratio < stageRatio) {
            main.displayWidth = static_cast<int>(static_cast<double>(screen.width) / screen.height * Main::stageHeight);
        } else if (ratio > stageRatio) {
            // Taller screens grow in height instead: 1080 by 2400 gives 1422, which the cap below
            // cuts to 1160.
            main.displayHeight = static_cast<int>(static_cast<double>(screen.height) / screen.width * Main::stageWidth);
        }
    }
    if (Main::stageHeight == 960 && main.displayHeight > tallestVisibleHeight)
        main.displayHeight = tallestVisibleHeight;
    if (isWindows(main)) {
        main.displayWidth = Main::stageWidth;
        main.displayHeight = Main::stageHeight;
    }

    if (isIOS(main)) {
        main.platform.device.keepAwake(true);
        main.platform.audio.useAmbientMode();
    }
    if (isAndroid(main)) {
        // A silent endless loop keeps the process's audio alive in the background.
        dummySound = main.platform.audio.load("DummyBGM");
        dummyChannel = dummySound->play({.startMs = 0, .volume = 0, .loopFromMs = 0.0});
    }
    // Made only on iOS while install is 0, so _active must cope with null.
    if (isIOS(main) && main.so->keys().get(IntKey::install) == 0) {
        tracking = std::make_unique<Nex8Tracking>(Main::appID, main.domain);
    }
}

void MainShori::_chudan(Main& main, bool playVideo) {
    // A second pause would read the frozen rate of 0 into main.fps, and the resume would then
    // leave the stage frozen. It would also restart the count of time away.
    if (main.chudanFlg == 1) return;
    if (isIOS(main)) main.platform.device.keepAwake(false);
    main.adManager->_adChudanAll();
    main.soundMaster->chudanBGM();
    main.soundMaster->chudanSEAll();
    main.sceneController->_chudan();
    main.so->keys().set(DoubleKey::lastAppData, static_cast<double>(nowSeconds(main)));
    main.so->flush();
    // The frame rate is kept for the video and chudanFlg stays 0, so _active returns at once
    // unless a full pause follows.
    if (isIOS(main) && playVideo) return;

    auto& stage = Stage::current();
    if (isAndroid(main)) {
        timer = stage.timers.every(watchdogPeriod, [&main] { watchdog(main); });
        frameCheck = stage.onFrame.connect([&main] { watchdog(main); });
    }
    main.chudanFlg = 1;
    main.fps = stage.frameRate();
    stage.setFrameRate(0);
}

void MainShori::watchdog(Main& main) {
    if (main.chudanFlg == 0) return;
    // Both times are in seconds: paused at 1000, the process ends at the first check from 1900 on.
    // The save was already flushed by _chudan.
    if (nowSeconds(main) - static_cast<std::int64_t>(main.so->keys().get(DoubleKey::lastAppData)) >= awayLimitSeconds) {
        timer.disconnect();
        frameCheck.disconnect();
        main.platform.device.exit(0);
    }
}

void MainShori::_active(Main& main, int chudan_sec) {
    if (main.chudanFlg == 0) return;
    if (isAndroid(main)) {
        timer.disconnect();
        frameCheck.disconnect();
    }
    if (isIOS(main)) main.platform.device.keepAwake(true);
    main.chudanFlg = 0;
    Stage::current().setFrameRate(main.fps);
    // During a video on iOS the frame rate comes back, but sound, scene and ads stay as they were.
    if (isIOS(main) && isPlayingVideo) return;
    if (isIOS(main)) main.platform.audio.useAmbientMode();

    auto& ads = *main.adManager;
    const auto lastAppData = static_cast<std::int64_t>(main.so->keys().get(DoubleKey::lastAppData));
    // A stamp of 0 means that no pause was recorded. With the default limit, 899 seconds away
    // resumes and 900 starts again at the title.
    if (lastAppData != 0 && nowSeconds(main) - lastAppData >= chudan_sec) {
        if (ads.interAdMC) ads.interAdMC->clear();
        main.soundMaster->stopBGM();
        main.soundMaster->stopSEAll();
        ads._adStopAll();
        ads.zengamenCnt = 0;
        main.sceneController->toScene(Scene::TitleScene);
        return;
    }

    main.soundMaster->rePlayBGM();
    main.soundMaster->rePlaySEAll();
    main.sceneController->_active();
    // A positive pushCnt is used up by this one resume, which ends with the ads not reactivated.
    if (main.sceneController->pushCnt > 0) {
        main.sceneController->pushCnt = 0;
        return;
    }
    if (!ads._is_disp_jishaZengamen() && !ads._is_disp_jishaWall() && !ads._is_disp_interAdMC()) ads._adActiveAll();
    if (!ads._is_disp_jishaZengamen() && ads.interAdMC && ads.interAdMC->getChudanFukkiOn()) {
        if (tracking && tracking->startSafari) {
            tracking->startSafari = false;
        } else {
            ads._start_interAdMC();
        }
    }
    // Restored after the check above, so that this resume is judged by the setting in force during
    // the video.
    if (fukkiVideo) {
        fukkiVideo = false;
        if (ads.interAdMC) {
            ads.interAdMC->setChudanFukkiOn(chudanFukkiOn);
            ads.interAdMC->setHouchiOn(houchiOn);
        }
    }
}

void MainShori::_exit(Main& main) {
    main.so->keys().set(DoubleKey::lastAppData, static_cast<double>(nowSeconds(main)));
    main.so->flush();
    main.platform.device.exit(0);
}

} // namespace vellmoor
