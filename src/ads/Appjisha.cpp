/*
 * Lays out a page screen for the visible area and opens and closes it around one lasting web view.
 * The screen is built hidden and parked; opening brings it to the origin and starts the page, and
 * the page reports back through the complete and error calls. The state they leave decides whether
 * the next opening shows the loading animation.
 */
#include "ads/Appjisha.h"

#include "ads/HousePage.h"
#include "runtime/Platform.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"

#include <algorithm>

namespace vellmoor {

namespace {

constexpr int parked = -3000;
constexpr int viewParkedY = -2000;
constexpr int tallest = 1160;

} // namespace

AdAppJisha::AdAppJisha(Main& main, Stage& stage, Appjisha& wall, std::string adUrl, int /*displayWidth*/,
                       int displaynHeight)
    : HousePage(main, stage, wall, std::move(adUrl), {.perShowing = false, .parkedY = viewParkedY}, "app wall"),
      displaynHeight(displaynHeight) {
    makeView();
}

Appjisha::Appjisha(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int /*kind*/,
                   ImagePtr haikeiBitmap, ImagePtr closeBitmap, ImagePtr titleBitmap)
    : Clip("Appjisha"), oya(main) {
    haikei.addChild(std::make_shared<Picture>(std::move(haikeiBitmap)));
    close_btn.addChild(std::make_shared<Picture>(std::move(closeBitmap)));
    moji.addChild(std::make_shared<Picture>(std::move(titleBitmap)));

    const auto visible = house::visibleSize(main);
    displayWidth = visible.width;
    displaynHeight = std::min(tallest, visible.height);
    // The artwork is laid out for 640 by 960, and half the surplus moves each part to its edge: a
    // visible height of 1136 gives 88, while 1300 is first cut to 1160 and gives 100.
    const double up = (displaynHeight - 960) / 2.0;
    const double side = (displayWidth - 640) / 2.0;
    close_btn.moveBy(side, -up);
    moji.moveBy(-side, -up);
    _in.moveBy(-side, -up);
    // The page area is scaled to the target size, 20 narrower and 120 lower than the screen; the
    // floor of 1 keeps an empty area from dividing by zero.
    _in.setScaleX((displayWidth - 20) / std::max(1.0, _in.localBounds().width));
    _in.setScaleY((displaynHeight - 120) / std::max(1.0, _in.localBounds().height));
    // The frame follows the page area, so that it frames the page on every screen.
    waku.moveBy(-side, -up);
    waku.setScaleX(_in.scaleX());
    waku.setScaleY(_in.scaleY());

    adUrl = "http://" + domain + "/prof/index_ver3.php?app_id=" + std::to_string(appID) + "&v_no=" + vNo +
            "&width=620&height=" + std::to_string(displaynHeight - 120) +
            "&airVer=" + std::to_string(house::airVersion(main));
    adZengamen = std::make_unique<AdAppJisha>(main, stage, *this, adUrl, displayWidth, displaynHeight);

    closePress = close_btn.listen(PointerEvent::press, [this](const PointerEvent&) { call_stop(0); });
    setPosition({parked, parked});
    hide();
    loading.stop();

    // Read only after the moves and scaling above, since these bounds become the web view's
    // rectangle.
    const auto area = _in.bounds();
    adZengamen->_set(static_cast<int>(area.x), static_cast<int>(area.y + main.y()), static_cast<int>(area.width),
                     static_cast<int>(area.height));
}

Appjisha::~Appjisha() = default;

void Appjisha::_start() {
    if (parent()) raise();
    // Without a view there is no page to keep, so an earlier good state is dropped and the
    // animation shows again.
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

// The state is kept, so a wall closed with a good page opens again without the animation. The main
// object is told last, when the screen and its page are already down.
void Appjisha::call_stop(int flg) {
    setPosition({parked, parked});
    hide();
    loading.stop();
    adZengamen->_stop();
    oya.call_appJisha_stop(flg);
}

void Appjisha::_remove() {
    // Cut first, so that no press can close a wall that is being taken away; unlike closing,
    // removal does not notify the main object.
    closePress.disconnect();
    removeFromParent();
    adZengamen->_stop();
}

} // namespace vellmoor
