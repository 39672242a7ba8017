#include "ads/Zengamen.h"

#include "ads/HousePage.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "runtime/services/WebView.h"
#include "system/Main.h"
#include "system/MainShori.h"
#include "system/util/MyUtil.h"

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
    : adUrl(pageAddress(domain, appID, vNo, displayWidth, displaynHeight, house::airVersion(main))), main(main),
      stage(stage), oya2(screen) {}

AdZengamen::~AdZengamen() = default;

void AdZengamen::makeView() {
    if (view) return;
    view = house::makeWebView(main);
    ngFlg = 99;
    compFlg = 0;
    if (!view) return;
    view->attach(stage);
    view->setViewport({static_cast<double>(adX), viewParkedY, static_cast<double>(adW), static_cast<double>(adH)});
    events.push_back(view->onError.connect([this](const std::string& why) { onFailed(why); }));
    events.push_back(view->onComplete.connect([this] { onComplete(); }));
    events.push_back(view->onLocationChanging.connect([this](LocationChange& change) { onLocationChanging(change); }));
}

void AdZengamen::_set(int x, int y) {
    setFlg = 1;
    adX = x;
    adY = y;
    makeView();
}

void AdZengamen::show() {
    if (!view) return;
    view->attach(stage);
    view->setViewport({static_cast<double>(adX), static_cast<double>(adY) + main.y(), static_cast<double>(adW),
                       static_cast<double>(adH)});
}

void AdZengamen::park() {
    if (!view) return;
    view->detach();
    view->setViewport({static_cast<double>(adX), viewParkedY, static_cast<double>(adW), static_cast<double>(adH)});
}

void AdZengamen::_start() {
    makeView();
    StartFlg = 1;
    if (view && compFlg == 1) {
        show();
        oya2._complete();
        return;
    }
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(main.platform.device, 1, 1000));
    compFlg = 0;
    if (!view || !view->load(adUrl_ram)) oya2._error();
}

void AdZengamen::_stop() {
    events.clear();
    if (view) view->stop();
    view.reset();
    StartFlg = 0;
}

void AdZengamen::_chudan() {
    if (!view) return;
    view->stop();
    park();
}

void AdZengamen::_onActive() {
    if (ngFlg == 1 && setFlg == 1) {
        makeView();
        adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(main.platform.device, 1, 1000));
        if (view) view->load(adUrl_ram);
    } else if (StartFlg == 1 && compFlg == 1) {
        show();
    }
}

void AdZengamen::onComplete() {
    if (ngFlg == 1) {
        park();
        return;
    }
    const auto title = view->title();
    if (house::isFailedTitle(title)) return onFailed("title: " + title);
    ngFlg = 0;
    compFlg = 1;
    if (StartFlg == 1) {
        show();
        oya2._complete();
    }
}

void AdZengamen::onFailed(const std::string& why) {
    main.platform.device.log("promotion: " + why);
    ngFlg = 1;
    park();
    oya2._error(); // disposes of the view: nothing of it is touched after this
}

void AdZengamen::onLocationChanging(LocationChange& change) {
    const auto current = view->location();
    if (house::staysInView(change.location, main.platform.device.setting("adClickHost"))) return;
    if (compFlg == 1 && current == adUrl_ram && house::withoutCacheBuster(current) == adUrl &&
        change.location != current && change.location != adUrl) {
        change.preventDefault();
        MyUtil::webOpen(main.platform.device, change.location);
    }
}

Zengamen::Zengamen(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int kind)
    : Clip("Zengamen"), oya(main) {
    if (!isWindows(main)) {
        const auto screen = main.platform.device.screen();
        if (screen.width > 0 && screen.height > 0) {
            const double ratio = static_cast<double>(screen.height) / screen.width;
            if (ratio < 960.0 / 640.0)
                displayWidth = static_cast<int>(screen.width * 960.0 / screen.height);
            else if (ratio > 960.0 / 640.0)
                displaynHeight = static_cast<int>(screen.height * 640.0 / screen.width);
        }
    }
    ad_waku.stopAt(kind == 0 || kind == 1 ? 1 : 2);
    closePress = close_btn.listen(PointerEvent::press, [this](const PointerEvent&) { _close_btn(); });
    ad_waku.hide();
    setPosition({parked, parked});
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
    if (stat == 9) {
        setPosition({parked, parked});
        adZengamen->_stop();
        return;
    }
    setPosition({0, 0});
    timerFlg = 1;
    timer = Stage::current().timers.after(timeoutMs, [this] {
        timerFlg = 0;
        call_zengamen_stop(0);
    });
    adZengamen->_start();
}

void Zengamen::_complete() {
    ad_waku.show();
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

void Zengamen::_remove() {
    closePress.disconnect();
    timer.disconnect();
    removeFromParent();
    adZengamen->_stop();
}

} // namespace vellmoor
