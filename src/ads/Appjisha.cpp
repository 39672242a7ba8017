#include "ads/Appjisha.h"

#include "ads/HousePage.h"
#include "runtime/Platform.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "runtime/services/WebView.h"
#include "system/Main.h"
#include "system/MainShori.h"
#include "system/util/MyUtil.h"

#include <algorithm>

namespace vellmoor {

namespace {

constexpr int parked = -3000;
constexpr int viewParkedY = -2000;
constexpr int tallest = 1160;

} // namespace

AdAppJisha::AdAppJisha(Main& main, Stage& stage, Appjisha& wall, std::string adUrl, int /*displayWidth*/,
                       int displaynHeight)
    : displaynHeight(displaynHeight), adUrl(std::move(adUrl)), main(main), stage(stage), wall(wall) {
    view = house::makeWebView(main);
    if (!view) return;
    view->attach(stage);
    events.push_back(view->onError.connect([this](const std::string& why) { onFailed(why); }));
    events.push_back(view->onComplete.connect([this] { onComplete(); }));
    events.push_back(view->onLocationChanging.connect([this](LocationChange& change) { onLocationChanging(change); }));
}

AdAppJisha::~AdAppJisha() = default;

void AdAppJisha::_set(int x, int y, int width, int height) {
    setFlg = 1;
    adX = x;
    adY = y;
    adW = width;
    adH = height;
}

void AdAppJisha::show() {
    if (!view) return;
    view->attach(stage);
    view->setViewport(
        {static_cast<double>(adX), static_cast<double>(adY), static_cast<double>(adW), static_cast<double>(adH)});
}

void AdAppJisha::park() {
    if (!view) return;
    view->setViewport({static_cast<double>(adX), viewParkedY, static_cast<double>(adW), static_cast<double>(adH)});
}

void AdAppJisha::load() {
    adUrl_ram = adUrl + "&xram=" + std::to_string(MyUtil::xGetRandom(main.platform.device, 1, 1000));
    compFlg = 0;
    if (!view || !view->load(adUrl_ram)) {
        wall._error();
        park();
        ngFlg = 1;
    }
}

void AdAppJisha::_start() {
    StartFlg = 1;
    if (ngFlg == 0) {
        show();
        wall._complete();
        return;
    }
    // The view keeps out of sight until a good page is to be shown.
    park();
    load();
}

void AdAppJisha::_stop() {
    StartFlg = 0;
    park();
}

void AdAppJisha::_chudan() {
    park();
}

void AdAppJisha::_onActive() {
    if (ngFlg == 1)
        load();
    else if (StartFlg == 1 && ngFlg == 0)
        show();
}

void AdAppJisha::_deleteWebView() {
    events.clear();
    view.reset();
}

void AdAppJisha::onComplete() {
    const auto title = view->title();
    if (house::isFailedTitle(title)) return onFailed("title: " + title);
    ngFlg = 0;
    compFlg = 1;
    if (StartFlg == 1) {
        show();
        wall._complete();
    }
}

void AdAppJisha::onFailed(const std::string& why) {
    main.platform.device.log("app wall: " + why);
    ngFlg = 1;
    park();
    wall._error();
}

void AdAppJisha::onLocationChanging(LocationChange& change) {
    const auto current = view->location();
    if (house::staysInView(change.location, main.platform.device.setting("adClickHost"))) return;
    if (compFlg == 1 && current == adUrl_ram && house::withoutCacheBuster(current) == adUrl &&
        change.location != current && change.location != adUrl) {
        change.preventDefault();
        MyUtil::webOpen(main.platform.device, change.location);
    }
}

Appjisha::Appjisha(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int /*kind*/,
                   ImagePtr haikeiBitmap, ImagePtr closeBitmap, ImagePtr titleBitmap)
    : Clip("Appjisha"), oya(main) {
    haikei.addChild(std::make_shared<Picture>(std::move(haikeiBitmap)));
    close_btn.addChild(std::make_shared<Picture>(std::move(closeBitmap)));
    moji.addChild(std::make_shared<Picture>(std::move(titleBitmap)));

    if (!isWindows(main)) {
        const auto screen = main.platform.device.screen();
        if (screen.width > 0 && screen.height > 0) {
            const double ratio = static_cast<double>(screen.height) / screen.width;
            if (ratio < 960.0 / 640.0)
                displayWidth = static_cast<int>(screen.width * 960.0 / screen.height);
            else if (ratio > 960.0 / 640.0)
                displaynHeight = std::min(tallest, static_cast<int>(screen.height * 640.0 / screen.width));
        }
    }
    const double up = (displaynHeight - 960) / 2.0;
    const double side = (displayWidth - 640) / 2.0;
    close_btn.moveBy(side, -up);
    moji.moveBy(-side, -up);
    _in.moveBy(-side, -up);
    _in.setScaleX((displayWidth - 20) / std::max(1.0, _in.localBounds().width));
    _in.setScaleY((displaynHeight - 120) / std::max(1.0, _in.localBounds().height));

    adUrl = "http://" + domain + "/prof/index_ver3.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo +
            "&width=620&height=" + std::to_string(displaynHeight - 120) +
            "&airVer=" + std::to_string(house::airVersion(main));
    adZengamen = std::make_unique<AdAppJisha>(main, stage, *this, adUrl, displayWidth, displaynHeight);

    closePress = close_btn.listen(PointerEvent::press, [this](const PointerEvent&) { call_stop(0); });
    setPosition({parked, parked});
    hide();
    loading.stop();

    const auto area = _in.bounds();
    adZengamen->_set(static_cast<int>(area.x), static_cast<int>(area.y + main.y()), static_cast<int>(area.width),
                     static_cast<int>(area.height));
}

Appjisha::~Appjisha() = default;

void Appjisha::_start() {
    if (parent()) raise();
    if (!adZengamen->webView()) stat = 0;
    setPosition({0, 0});
    show();
    if (stat != 2) {
        loading.show();
        loading.play();
    }
    adZengamen->_start();
}

void Appjisha::_complete() {
    loading.hide();
    loading.stop();
    stat = 2;
    setPosition({0, 0});
}

void Appjisha::_error() {
    stat = 9;
}

void Appjisha::call_stop(int flg) {
    setPosition({parked, parked});
    hide();
    loading.stop();
    adZengamen->_stop();
    oya.call_appJisha_stop(flg);
}

void Appjisha::_remove() {
    closePress.disconnect();
    removeFromParent();
    adZengamen->_stop();
}

} // namespace vellmoor
