/*
 * Shows a banner and a rectangle advert, on Windows as plain coloured pictures and elsewhere
 * through the AdXANE wrapper. The wrapper needs an order of calls: the admob_use methods create it
 * and note keys and positions, admob_build hands everything over in one go, and then the start and
 * stop methods apply. An advert kind that was not asked for is passed over quietly. The rectangle
 * also remembers which Ad started it last, and only that one can stop it.
 */
#include "ads/KoreaAD.h"

#include "ads/Ad.h"
#include "ads/ane/marlowfen/adx/AdXANE.h"
#include "runtime/Platform.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "system/Main.h"

namespace vellmoor {

namespace {
constexpr double placeholderSide = 50;
constexpr Colour placeholderGreen = 0xCCFF00;
constexpr Colour placeholderBrown = 0xA0522D;
/// The rectangle advert is a 6:5 view.
constexpr double rectangleAspect = 1.2;

std::shared_ptr<Picture> placeholder(Main& main, Colour colour, double width, double height) {
    auto picture =
        std::make_shared<Picture>(std::make_shared<SolidImage>(Rect{0, 0, placeholderSide, placeholderSide}, colour));
    // The picture is a square of 50 units stretched to size: a width of 640 gives a scale of 12.8.
    picture->setScaleX(width / placeholderSide);
    picture->setScaleY(height / placeholderSide);
    // Far left of the stage until a position is set.
    picture->setX(-3000);
    picture->hide();
    picture->setTakesInput(false);
    main.addChild(picture);
    return picture;
}
} // namespace

KoreaAD::KoreaAD(Main& main) : main(main) {
    auto& stage = Stage::current();
    connections.push_back(stage.onActivate.connect([this] { _onActivate(); }));
    connections.push_back(stage.onDeactivate.connect([this] { _onDeactivateHandler(); }));
    windowsFlg = main.platform.device.operatingSystem().find("Windows") != std::string::npos;
    // On other systems the pictures stay null, so every use of them has to sit behind windowsFlg.
    if (!windowsFlg) return;
    banner_top_mc = placeholder(main, placeholderGreen, 640, 100);
    banner_bottom_mc = placeholder(main, placeholderGreen, 640, 100);
    rectan_mc = placeholder(main, placeholderGreen, 600, 500);
    inter_mc = placeholder(main, placeholderBrown, 640, 960);
    connections.push_back(stage.onFrame.connect([this] { play_loop_win(); }));
}

KoreaAD::~KoreaAD() = default;

void KoreaAD::makeWrapper() {
    // The banner and the rectangle share one wrapper, made by whichever is asked for first.
    if (admob) return;
    auto& device = main.platform.device;
    // The log function keeps a reference to the device, which must therefore outlive the wrapper.
    admob = std::make_unique<AdXANE>(main.platform.extensions, [&device](std::string_view line) { device.log(line); });
}

Picture& KoreaAD::bannerPlaceholder() const {
    // Any position other than "bottom" counts as the top.
    return admob_banner_dotti == "bottom" ? *banner_bottom_mc : *banner_top_mc;
}

void KoreaAD::admob_use_banner(const std::string& key, const std::string& basho) {
    if (windowsFlg) {
        if (basho == "bottom") {
            banner_bottom_mc->setPosition({0, 860});
        } else {
            banner_top_mc->setPosition({0, 0});
        }
        admob_banner_dotti = basho;
        return;
    }
    makeWrapper();
    admob_use_bannerFlg = true;
    admob_banner_key = key;
    admob_banner_dotti = basho;
}

void KoreaAD::admob_use_rectangle(const std::string& key) {
    if (windowsFlg) return;
    makeWrapper();
    admob_use_rectanFlg = true;
    admob_rectan_key = key;
}

void KoreaAD::admob_build(bool debug) {
    // Without an earlier admob_use call there is no wrapper, and nothing is built.
    if (windowsFlg || !admob) return;
    const auto screen = main.platform.device.screen();
    if (debug) {
        admob->init_debug(admob_banner_key, admob_rectan_key, admob_inter_key, admob_use_bannerFlg, admob_use_rectanFlg,
                          admob_use_interFlg, admob_banner_dotti, Main::stageWidth, Main::stageHeight, screen.width,
                          screen.height);
    } else {
        admob->init(admob_banner_key, admob_rectan_key, admob_inter_key, admob_use_bannerFlg, admob_use_rectanFlg,
                    admob_use_interFlg, admob_banner_dotti, Main::stageWidth, Main::stageHeight, screen.width,
                    screen.height);
    }
}

void KoreaAD::admob_start_banner() {
    admob_banner_start_flg = true;
    admob_banner_chudan_flg = false;
    if (windowsFlg) {
        auto& banner = bannerPlaceholder();
        banner.show();
        banner.raise();
    } else if (admob && admob_use_bannerFlg) {
        admob->startBanner();
    }
}

void KoreaAD::admob_stop_banner() {
    admob_banner_start_flg = false;
    if (windowsFlg) {
        bannerPlaceholder().hide();
    } else if (admob && admob_use_bannerFlg) {
        admob->stopBanner();
    }
}

void KoreaAD::admob_start_rectangle(Ad& owner, const Node& adPoint) {
    admob_rectan_start_flg = true;
    // The anchor gives the place in stage units, and fractions are cut off: 20.7 becomes 20. Only
    // its width is passed on, as the height follows from the advert's shape.
    const auto origin = adPoint.toStage();
    admob_start_rectangle2(owner, static_cast<int>(origin.x), static_cast<int>(origin.y),
                           static_cast<int>(adPoint.stageBounds().width));
}

void KoreaAD::admob_start_rectangle2(Ad& owner, int x, int y, int width) {
    rectanAd = &owner;
    admob_rectan_start_flg = true;
    admob_rectan_chudan_flg = false;
    if (windowsFlg) {
        rectan_mc->setPosition({static_cast<double>(x), static_cast<double>(y)});
        rectan_mc->setScaleX(width / placeholderSide);
        // A width of 600 gives a height of 600 / 1.2 = 500, so the scales are 12 across and 10
        // down.
        rectan_mc->setScaleY(width / rectangleAspect / placeholderSide);
        rectan_mc->show();
        rectan_mc->raise();
    } else if (admob && admob_use_rectanFlg) {
        admob->startRectan(x, y, width);
    }
}

void KoreaAD::admob_stop_rectangle(Ad& owner) {
    // If one Ad starts the rectangle and a second one then takes it over, a late stop from the
    // first is ignored and the second keeps its advert.
    if (rectanAd == nullptr || rectanAd != &owner) return;
    admob_rectan_start_flg = false;
    if (windowsFlg) {
        rectan_mc->hide();
    } else if (admob && admob_use_rectanFlg) {
        admob->stopRectan();
    }
}

void KoreaAD::_onActivate() {
    // The wrapper may not exist yet, since these signals are connected from construction on.
    if (!windowsFlg && admob) admob->onActive();
}

void KoreaAD::_onDeactivateHandler() {
    if (!windowsFlg && admob) admob->onChudan();
}

void KoreaAD::play_loop_win() {
    if (admob_banner_start_flg) banner_bottom_mc->raise();
    // Repeated each frame, because a clip raised after the start would otherwise cover the
    // picture.
    if (admob_rectan_start_flg) rectan_mc->raise();
}

} // namespace vellmoor
