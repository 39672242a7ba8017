/*
 * Runs one web page through loading, showing, hiding and retrying, driven by the view's events and
 * a one-second timer. Three things decide whether the page is seen: the slot is started, it is not
 * suspended, and the page is good, meaning that it completed without a failure mark. Hiding only
 * moves the view out of sight, so a loaded page survives it. The timer outlives a stop and ends
 * itself when the app is paused; a resume starts it again. Listeners hear of each outcome through
 * the slot's own events.
 */
#include "ads/Ad2.h"

#include "ads/AdManager.h"
#include "ads/HousePage.h"
#include "runtime/Platform.h"
#include "runtime/display/Node.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Clock.h"
#include "runtime/services/Device.h"
#include "runtime/services/WebView.h"
#include "system/Main.h"
#include "system/util/MyUtil.h"

#include <algorithm>
#include <stdexcept>

namespace vellmoor {

namespace {
constexpr int parked = -1000;
constexpr int bannerHeight = 100;
constexpr int shortestReload = 30;
} // namespace

Ad2::Ad2(Main& main, Stage& target_stage, AdManager& adManager, std::string url, int reload_sec, int url_width,
         int url_height)
    : main(main), stage(target_stage), adManager(adManager), adUrl(std::move(url)), url_width(url_width),
      url_height(url_height), reload_sec(reload_sec) {
    if (reload_sec < shortestReload) throw std::invalid_argument("AD ERROR:リロード秒数は30秒以上にしてください");
    webView_ = house::makeWebView(main);
    // Without a view the slot still works as an object: placing it moves nothing, and every load
    // fails at once and is tried again by the timer.
    if (!webView_) return;
    webView_->attach(stage);
    webView_->setViewport({parked, parked, static_cast<double>(url_width), static_cast<double>(url_height)});
    viewEvents.push_back(webView_->onError.connect([this](const std::string& why) { onError(why); }));
    viewEvents.push_back(webView_->onComplete.connect([this] { onComplete(); }));
    viewEvents.push_back(
        webView_->onLocationChanging.connect([this](LocationChange& change) { onLocationChanging(change); }));
}

// The timer and the view's events call back into this object, so they are cut before any member
// goes.
Ad2::~Ad2() {
    timer.disconnect();
    viewEvents.clear();
}

void Ad2::show() {
    if (!webView_) return;
    webView_->setViewport(
        {static_cast<double>(adX), static_cast<double>(adY), static_cast<double>(adW), static_cast<double>(adH)});
}

// Only y changes to the parked value; x and the size stay, so the page keeps its layout while out
// of sight.
void Ad2::hide() {
    if (!webView_) return;
    webView_->setViewport({static_cast<double>(adX), parked, static_cast<double>(adW), static_cast<double>(adH)});
}

void Ad2::hideWithEvent() {
    hide();
    dispatchEvent(DISPLAY_NG);
}

// --- place ---

void Ad2::_set_position(const Node& obj) {
    const auto origin = obj.toStage();
    const auto bounds = obj.stageBounds();
    _set_position_old(static_cast<int>(origin.x), static_cast<int>(origin.y), static_cast<int>(bounds.width),
                      static_cast<int>(bounds.height));
}

void Ad2::_set_position_old(int x, int y, int width, int height) {
    adX = x;
    adY = y;
    adW = width;
    adH = height;
    // A slot may be placed before it is started or loaded: the rectangle is then only remembered,
    // and the view waits above the stage.
    if (StartFlg == 1 && chudanFlg == 0 && good()) {
        show();
    } else {
        hide();
    }
}

void Ad2::_setOnlyStageHeader() {
    _set_position_old(0, 0, main.displayWidth, bannerHeight);
}
void Ad2::_setOnlyStageFotter() {
    _set_position_old(0, Main::stageHeight - bannerHeight, main.displayWidth, bannerHeight);
}
void Ad2::_setOnlyDisplayHeader() {
    // Stage coordinates begin inside the visible area when the display is larger, so half the
    // surplus is taken off: a display 80 wider and 176 higher than the stage puts the header at
    // -40, -88.
    _set_position_old(-(main.displayWidth - Main::stageWidth) / 2, -(main.displayHeight - Main::stageHeight) / 2,
                      main.displayWidth, bannerHeight);
}
void Ad2::_setOnlyDisplayFotter() {
    // The lower margin is added before the banner's height is taken off: with a display 176 higher
    // than the stage, y is the stage height + 88 - 100, which is 12 above the stage's lower edge.
    _set_position_old(-(main.displayWidth - Main::stageWidth) / 2,
                      Main::stageHeight + (main.displayHeight - Main::stageHeight) / 2 - bannerHeight,
                      main.displayWidth, bannerHeight);
}
void Ad2::_setOnlyDisplayBanner(int v) {
    // The number is the slot's x; its y is the bottom of the visible area, as for the display footer.
    _set_position_old(v, Main::stageHeight + (main.displayHeight - Main::stageHeight) / 2 - bannerHeight,
                      main.displayWidth, bannerHeight);
}
void Ad2::_setStageHeader() {
    _setOnlyStageHeader();
    _reload_sec_over();
}
void Ad2::_setStageFotter() {
    _setOnlyStageFotter();
    _reload_sec_over();
}
void Ad2::_setDisplayHeader() {
    _setOnlyDisplayHeader();
    _reload_sec_over();
}
void Ad2::_setDisplayFotter() {
    _setOnlyDisplayFotter();
    _reload_sec_over();
}
void Ad2::_setDisplayBanner(int v) {
    _setOnlyDisplayBanner(v);
    _reload_sec_over();
}

// --- slot operations ---

bool Ad2::surfaceShows() const {
    return adManager._is_disp_jishaZengamen() || adManager._is_disp_jishaWall() ||
           (adManager._is_disp_interAdMC() && shurui == 0);
}

void Ad2::showUnlessCovered() {
    // Covered, the slot is suspended and not merely hidden, so that it stays out of sight until a
    // resume clears the mark.
    if (surfaceShows()) {
        _chudan();
    } else {
        show();
        dispatchEvent(DISPLAY_OK);
    }
}

void Ad2::_start(const Node* obj) {
    if (obj) _set_position(*obj);
    // The parked place of -1000 is refused here, as is a slot without a size; neither the started
    // mark nor the timer is touched then.
    if (adX < -200 || adY < -200 || adW < 1 || adH < 1) return;
    StartFlg = 1;
    start_reload_flg = 1;
    // A page still loading is neither good nor failed, so a second start falls through both
    // branches and leaves that load alone. The first start finds the initial 99 and loads.
    if (good()) {
        if (chudanFlg == 0) {
            showUnlessCovered();
        } else {
            hideWithEvent();
        }
    } else if (ngFlg != 0) {
        _reload();
    }
    if (timerFlg == 0) startTimer();
}

void Ad2::_start_no_reload(const Node* obj) {
    _start(obj);
    // This must come after the start, which turns timed reloads on.
    start_reload_flg = 0;
}

// The timer is left running: a good page is no longer reloaded, as that needs the started mark,
// but a failed one is still retried, so the slot can have a page ready for its next start.
void Ad2::_stop() {
    StartFlg = 0;
    chudanFlg = 0;
    dispatchEvent(DISPLAY_NG);
    hide();
}

void Ad2::_chudan() {
    hide();
    dispatchEvent(DISPLAY_NG);
    // The mark depends on the timer, not on the started mark, so a slot that has never run is
    // hidden without being marked.
    if (timerFlg == 1) chudanFlg = 1;
}

void Ad2::_onActive() {
    chudanFlg = 0;
    if (StartFlg == 1) {
        if (good()) {
            show();
            dispatchEvent(DISPLAY_OK);
        } else if (ngFlg == 1) {
            _reload();
        }
    }
    // A pause stops the timer; a slot that had one gets it back.
    if (timerFlg == 0 && timerMade) startTimer();
}

void Ad2::_reload_sec_over() {
    if (ngFlg != 0 || timerCnt >= reload_sec) _reload();
}

void Ad2::_reload() {
    // The failure mark is cleared before the load, since a completion that arrives while it is set
    // is ignored.
    ngFlg = 0;
    load();
}

bool Ad2::is_conmplete() const {
    return good();
}

bool Ad2::is_start() const {
    return StartFlg == 1 && good();
}

// --- loading ---

bool Ad2::load() {
    // The count restarts with every load, whoever asked for it, so both the reload period and the
    // retry delay are measured from here.
    timerCnt = 0;
    compFlg = 0;
    adUrl_ram = house::cacheBusted(main, adUrl);
    if (webView_ && webView_->load(adUrl_ram)) return true;
    hideWithEvent();
    ngFlg = 1;
    return false;
}

void Ad2::startTimer() {
    timerFlg = 1;
    timerMade = true;
    // One tick a second makes the tick count a number of seconds.
    timer = stage.timers.every(1000, [this] { tick(); });
}

void Ad2::tick() {
    if (main.chudanFlg == 1) {
        timerFlg = 0;
        timer.disconnect(); // last: this drops the running action
        return;
    }
    ++timerCnt;
    if (ngFlg == 1) {
        // The delay counts from the load, not from the failure: a page that fails on count 4 is
        // retried on count 10, and one that fails on count 12 is retried on the next tick.
        if (timerCnt >= reload_sec_ng) _reload();
    } else if (timerCnt >= reload_sec && StartFlg == 1 && start_reload_flg == 1) {
        // The old page stays in view until the new one completes.
        load();
    }
}

void Ad2::onComplete() {
    // A view can complete after reporting an error; that completion must not turn the failed page
    // into a good one.
    if (ngFlg == 1) {
        hide();
        return;
    }
    const auto title = webView_->title();
    // Once the page is good, a further completion without a title changes nothing.
    if (compFlg == 1 && title.empty()) return;
    // A completed load may still be an error page, which only its title gives away.
    if (house::isFailedTitle(title)) {
        main.platform.device.log("advert page failed: \"" + title + "\"");
        ngFlg = 1;
        hideWithEvent();
        return;
    }
    if (adManager.checkOKFlg == 0) adManager.checkOKFlg = 1;
    ngFlg = 0;
    compFlg = 1;
    timeStamp = main.platform.clock.wallTime() / 1000;
    if (StartFlg == 1 && timerFlg == 1 && chudanFlg == 0) {
        showUnlessCovered();
    } else {
        // A good page that may not be seen yet waits out of sight; the next start or resume shows
        // it without loading.
        hideWithEvent();
    }
}

void Ad2::onError(const std::string& why) {
    main.platform.device.log("advert page: " + why);
    ngFlg = 1;
    hideWithEvent();
}

void Ad2::onLocationChanging(LocationChange& change) {
    // Until the page is good, its own load and any redirects pass through; afterwards an address
    // judged to leave the slot is stopped here and opened in the system browser.
    if (good() && house::leavesForBrowser(webView_->location(), change.location, adUrl, adUrl_ram)) {
        change.preventDefault();
        dispatchEvent(CLICK);
        MyUtil::webOpen(main.platform.device, change.location);
    }
}

// --- events ---

int Ad2::addEventListener(const std::string& type, Listener listener) {
    const int id = nextListener++;
    // Listeners are held by shared pointers so that the copy made for sending keeps one alive even
    // if it removes itself while running.
    listeners[type].emplace_back(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void Ad2::removeEventListener(const std::string& type, int id) {
    const auto found = listeners.find(type);
    if (found == listeners.end()) return;
    std::erase_if(found->second, [id](const auto& entry) { return entry.first == id; });
    // Empty lists are dropped because the test for listeners looks only for the key.
    if (found->second.empty()) listeners.erase(found);
}

bool Ad2::dispatchEvent(const std::string& type) {
    const auto found = listeners.find(type);
    if (found == listeners.end()) return true;
    // A listener may add or remove listeners; this event goes to those there when it was sent.
    const auto receivers = found->second;
    for (const auto& [id, listener] : receivers) (*listener)();
    return true;
}

bool Ad2::hasEventListener(const std::string& type) const {
    return listeners.contains(type);
}

} // namespace vellmoor
