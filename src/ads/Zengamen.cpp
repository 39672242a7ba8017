/*
 * Shows a web page in a frame over the app and reports to the app root how the showing went.
 * _start places the view, puts up the loading clip and arms a three-second timer; _complete,
 * _error or the timer then settles the showing, and the close button ends it through the same path
 * as the timer. Each outcome cancels the timer and calls its own method on the root. Between
 * showings the clip is parked at -3000, -3000.
 */
#include "ads/Zengamen.h"

#include "ads/HousePage.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "system/Main.h"

namespace vellmoor {

namespace {

constexpr int parked = -3000;
constexpr int viewParkedY = -1000;
constexpr int timeoutMs = 3000;

std::string pageAddress(const std::string& domain, int appID, const std::string& vNo, int width, int height,
                        int airVer) {
    return "http://" + domain + "/app_cm/300x250_disp_ver2.php?app_id=" + std::to_string(appID) +
           "&d_h=" + std::to_string(height) + "&d_w=" + std::to_string(width) + "&v_no=" + vNo +
           "&airVer=" + std::to_string(airVer);
}

} // namespace

AdZengamen::AdZengamen(Main& main, Stage& stage, Zengamen& screen, const std::string& domain, int appID,
                       const std::string& vNo, int displayWidth, int displaynHeight)
    : HousePage(main, stage, screen,
                pageAddress(domain, appID, vNo, displayWidth, displaynHeight, house::airVersion(main)),
                {.perShowing = true, .parkedY = viewParkedY}, "promotion") {}

void AdZengamen::_set(int x, int y) {
    // Only y is shifted by the app root's offset: with the root at 40, the 283 that _start passes
    // becomes 323.
    place(x, y + static_cast<int>(main.y()), adW, adH);
    makeView();
}

Zengamen::Zengamen(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int kind)
    : Clip("Zengamen"), oya(main) {
    const auto visible = house::visibleSize(main);
    displayWidth = visible.width;
    displaynHeight = visible.height;
    ad_waku.stopAt(kind == 0 || kind == 1 ? 1 : 2);
    closePress = close_btn.listen(PointerEvent::press, [this](const PointerEvent&) { _close_btn(); });
    ad_waku.hide();
    setPosition({parked, parked});
    // Made after the two sizes are set, because the page address carries them.
    adZengamen = std::make_unique<AdZengamen>(main, stage, *this, domain, appID, vNo, displayWidth, displaynHeight);
    loading.stop();
}

Zengamen::~Zengamen() = default;

void Zengamen::set_alpha(double alpha) {
    haikei.setAlpha(alpha);
}

void Zengamen::_start() {
    adZengamen->_set(80, 283);
    show();
    ad_waku.hide();
    loading.show();
    loading.play();
    if (!parent()) oya.addChild(shared_from_this());
    raise();
    // After a failed page stat stays 9. _set has already made a view by now, so it is stopped
    // again, and neither the timer nor the page starts.
    if (stat == 9) {
        setPosition({parked, parked});
        adZengamen->_stop();
        return;
    }
    setPosition({0, 0});
    timerFlg = 1;
    // Armed before the page starts, so an answer during that call has a timer to cancel. A timeout
    // leaves stat alone, so a later _start tries again, unlike after _error.
    timer = Stage::current().timers.after(timeoutMs, [this] {
        timerFlg = 0;
        call_zengamen_stop(0);
    });
    adZengamen->_start();
}

void Zengamen::_complete() {
    ad_waku.show();
    // Left running, the timer would close the page that has just appeared.
    timer.disconnect();
    timerFlg = 0;
    loading.hide();
    loading.stop();
    stat = 2;
    setPosition({0, 0});
    oya.call_zengamen_ok();
}

void Zengamen::_error() {
    stat = 9;
    timer.disconnect();
    timerFlg = 0;
    setPosition({parked, parked});
    adZengamen->_stop();
    oya.call_zengamen_ng();
}

void Zengamen::call_zengamen_stop(int flg) {
    timer.disconnect();
    timerFlg = 0;
    auto keep = shared_from_this(); // the app root holds it; taken out, it must outlive this call
    removeFromParent();
    hide();
    setPosition({parked, parked});
    loading.stop();
    adZengamen->_stop();
    adZengamen->compFlg = 0;
    oya.call_zengamen_stop(flg);
}

void Zengamen::_close_btn() {
    call_zengamen_stop(0);
}

// Unlike call_zengamen_stop, this tells the root nothing, and it cuts the close button's
// connection for good.
void Zengamen::_remove() {
    closePress.disconnect();
    timer.disconnect();
    removeFromParent();
    adZengamen->_stop();
}

} // namespace vellmoor
