/*
 * Drives a full-screen advert clip: it counts frames without a touch, opens the clip in one of two
 * looks and closes it again. A subclass must call _ini first, since both ways of opening use the
 * anchor and the close button stored there. dispFlg halts the idle count while the clip shows, and
 * houtiDisp tells _tap whether the music was paused. Only _tap calls _adActiveAll; code that
 * closes through _stop has to do that itself.
 */
#include "ads/BaseInterAdMC.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Clock.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"

namespace vellmoor {

namespace {
/// The preload is asked for so many seconds before the idle limit.
constexpr int preloadSeconds = 3;
} // namespace

BaseInterAdMC::BaseInterAdMC(std::string_view symbolName, Main& main, AdManager& adManager)
    : Clip(symbolName), main(main), adManager(adManager) {
    hide();
    stop();
}

BaseInterAdMC::~BaseInterAdMC() = default;

std::int64_t BaseInterAdMC::now() const {
    return main.platform.clock.wallTime() / 1000;
}

void BaseInterAdMC::_ini(Node& adAnchor, Clip& closeButton) {
    ad_dummyddd = &adAnchor;
    close_btn_dd = &closeButton;
    lastCMTime = now();
    kirikaeCntNow = 0;
    watchTouches(true);
    frameStep = Stage::current().onFrame.connect([this] { play_loop2(); });
}

void BaseInterAdMC::watchTouches(bool on) {
    // Dropping the old connections first keeps one handler per event when the watch is switched on
    // twice.
    pressWatch.disconnect();
    moveWatch.disconnect();
    if (!on) return;
    // The stage, not the app root: a touch that nothing under it takes is sent on the stage alone, and every other
    // touch bubbles up to it, so the stage hears them all, the platform's overlay and the edges beyond the app too.
    auto& stage = Stage::current();
    pressWatch = stage.listen(PointerEvent::press, [this](const PointerEvent&) { _sawatta(); });
    moveWatch = stage.listen(PointerEvent::move, [this](const PointerEvent&) { _sawatta(); });
}

void BaseInterAdMC::setSceneChangeOn(bool on) {
    sceneChangeOn = on;
    if (!on) {
        kirikaeCntNow = 0;
        lastCMTime = now();
    }
}

void BaseInterAdMC::setHouchiOn(bool on) {
    houchiOn = on;
    if (!on) houchiFPSCntNow = 0;
    watchTouches(on);
}

void BaseInterAdMC::setHouchiDispSec(int seconds) {
    lastCMTime = now();
    // The limit is kept in frames: 60 seconds at 30 frames a second gives 1800. Zero turns the
    // idle rule off in play_loop2.
    houchiFPSCntMax = seconds * main.fps;
}

void BaseInterAdMC::clear() {
    kirikaeCntNow = 0;
    lastCMTime = now();
    houchiFPSCntNow = 0;
}

void BaseInterAdMC::play_loop2() {
    // A frame skipped here or below leaves the count as it stands, so the idle time goes on
    // afterwards instead of starting again.
    if (main.chudanFlg == 1 || dispFlg == 1) return;
    if (houchiFPSCntMax == 0 || !houchiOn || !adManager.sinsaCheck()) return;
    ++houchiFPSCntNow;
    // Equality makes this fire once in a count: with a limit of 1800 at 30 frames a second, at
    // frame 1710.
    if (houchiFPSCntNow + preloadSeconds * main.fps == houchiFPSCntMax) ad_reload();
    if (houchiFPSCntNow >= houchiFPSCntMax) {
        _start_houchi();
        houchiFPSCntNow = 0;
    }
}

void BaseInterAdMC::registerClose() {
    main.myClickManager->removeEventListener(*close_btn_dd);
    main.myClickManager->addEventListener(*close_btn_dd, [this](const auto&) { _tap(); });
}

void BaseInterAdMC::showAbove() {
    show();
    raise();
    main.inter_600_500->_start(ad_dummyddd);
}

bool BaseInterAdMC::_start() {
    clear();
    stopAt(1);
    houtiDisp = 0;
    adManager._stop_jishaWall();
    adManager._stop_jishaZengamen();
    adManager._adChudanAll();
    // Read before the flag is set: a start while the clip already shows renews the advert and the
    // look but leaves the close handler alone.
    const bool wasShowing = dispFlg == 1;
    if (!wasShowing) {
        dispFlg = 1;
        show();
        raise();
    }
    main.inter_600_500->_start(ad_dummyddd);
    if (!wasShowing) registerClose();
    onShown(false);
    return true;
}

bool BaseInterAdMC::_start_houchi() {
    stopAt(2);
    clear();
    registerClose();
    adManager._stop_jishaWall();
    adManager._stop_jishaZengamen();
    adManager._adChudanAll();
    showAbove();
    dispFlg = 1;
    houtiDisp = 1;
    main.soundMaster->chudanBGM();
    onShown(true);
    return true;
}

void BaseInterAdMC::_tap() {
    // Must come before _stop, which clears houtiDisp.
    if (houtiDisp == 1) main.soundMaster->rePlayBGM();
    _stop();
    adManager._adActiveAll();
}

void BaseInterAdMC::_stop() {
    // Without this, closing a hidden clip would move lastCMTime and wipe the counters.
    if (dispFlg != 1) return;
    hide();
    main.inter_600_500->_stop();
    dispFlg = 0;
    houtiDisp = 0;
    lastCMTime = now();
    kirikaeCntNow = 0;
    houchiFPSCntNow = 0;
}

} // namespace vellmoor
