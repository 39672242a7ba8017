/*
 * Answers the app's calls to two native extensions, told apart by their context names. `call`
 * reports each call to the observer and then passes it to the advert or the share side; an unknown
 * context ends in an `ExtensionError`. Advert calls only change flags and areas, and `refresh`
 * turns those into two pictures on the stage's overlay. Shares are kept in memory, with an
 * optional file and an optional sink for the text. `sendStatus` runs the other way and lets the
 * host speak to the app as an extension would.
 */
#include "platform/standins/StandInExtensions.h"

#include "platform/graphics/Renderer.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <fstream>

namespace vellmoor {

namespace {
constexpr std::string_view advertContext = "ane.marlowfen.adx.AdXANE";
constexpr std::string_view shareContext = "ane.marlowfen.tweet.TweetANE";
constexpr double bannerHeight = 100;
/// The rectangle is a 6:5 view.
constexpr double rectangleAspect = 1.2;

// The index counts from 0 but the messages count from 1. A value held as another type is refused,
// not converted.
int integer(const std::vector<ExtensionValue>& args, std::size_t index) {
    if (index >= args.size()) throw ExtensionError("missing argument " + std::to_string(index + 1));
    if (const auto* number = std::get_if<int>(&args[index])) return *number;
    throw ExtensionError("argument " + std::to_string(index + 1) + " is not a whole number");
}

/// A house picture from the art, or a plain panel where the art lacks it.
ImagePtr houseImage(Stage& stage, std::string_view symbol, const Rect& size) {
    try {
        return stage.image(symbol);
    } catch (const std::exception&) {
        return std::make_shared<SolidImage>(size, 0x2E3A4F);
    }
}

void fit(Picture& picture, const Rect& area) {
    // The scale is worked out afresh from the local bounds, so repeated calls do not add up: a
    // picture 640 wide in an area 320 wide gets 0.5. An empty side keeps scale 1, which avoids a
    // division by zero.
    const auto bounds = picture.localBounds();
    picture.setScaleX(bounds.width > 0 ? area.width / bounds.width : 1);
    picture.setScaleY(bounds.height > 0 ? area.height / bounds.height : 1);
    picture.setPosition({area.x, area.y});
}
} // namespace

StandInExtensions::StandInExtensions(Observer observer, std::filesystem::path shareFolder, ShareSink toClipboard)
    : observer(std::move(observer)), shareFolder(std::move(shareFolder)), toClipboard(std::move(toClipboard)) {}

void StandInExtensions::onStatus(std::string_view context,
                                 std::function<void(const std::string&, const std::string&)> listener) {
    // A context has one listener, and a later one replaces it.
    statusListeners.insert_or_assign(std::string(context), std::move(listener));
}

bool StandInExtensions::sendStatus(std::string_view context, const std::string& code, const std::string& level) {
    const auto found = statusListeners.find(context);
    // False means that nobody was told, whether the listener is absent or an empty function.
    if (found == statusListeners.end() || !found->second) return false;
    found->second(code, level);
    return true;
}

// The arguments are checked and the picture is drawn and written before the sink and `shared` are
// touched, so a call that fails on any of these leaves the last share in place.
std::string StandInExtensions::share(std::string_view function, const std::vector<ExtensionValue>& args) {
    if (function == "adid_func") {
        const auto* what = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        if (what && *what == "api_level") return "0";
        // A desktop has no advertising id.
        return {};
    }
    if (function == "job") return {};
    if (function != "tweet" || args.empty()) throw ExtensionError("the share extension has no such call");
    const auto* text = std::get_if<std::string>(&args[0]);
    if (!text) throw ExtensionError("a share needs its text first");
    Share made{*text, {}};
    if (args.size() >= 2) {
        const auto* picture = std::get_if<ImagePtr>(&args[1]);
        if (!picture || !*picture) throw ExtensionError("a picture share needs its picture");
        Renderer renderer;
        const auto bounds = (*picture)->bounds();
        made.png = renderer.picture(DrawList{DrawOp{*picture, DrawState{}}}, bounds).png();
        // Without a folder the picture is kept in memory only. With one, the fixed file name means
        // that each picture share overwrites the one before.
        if (!shareFolder.empty()) {
            std::ofstream file(shareFolder / "shared.png", std::ios::binary | std::ios::trunc);
            file << made.png;
            if (!file) throw ExtensionError("cannot write the shared picture");
        }
    }
    if (toClipboard) toClipboard(made.text);
    shared = std::move(made);
    return {};
}

StandInExtensions::~StandInExtensions() {
    detach();
}

// Both pictures are made up front and stay hidden until an advert call shows them, so `refresh`
// can rely on them whenever a stage is attached.
void StandInExtensions::attach(Stage& onStage) {
    detach();
    stage = &onStage;
    banner = std::make_shared<Picture>(houseImage(onStage, "HouseBanner", {0, 0, 640, 100}));
    rectanglePicture = std::make_shared<Picture>(houseImage(onStage, "HouseRectangle", {0, 0, 600, 500}));
    for (const auto& picture : {banner, rectanglePicture}) {
        // Presses must pass through the adverts to the game below.
        picture->setTakesInput(false);
        picture->hide();
        onStage.overlay().addChild(picture);
    }
}

// The advert state goes with the pictures, so the app has to call `init` again after each attach.
void StandInExtensions::detach() {
    if (banner) banner->removeFromParent();
    if (rectanglePicture) rectanglePicture->removeFromParent();
    banner.reset();
    rectanglePicture.reset();
    stage = nullptr;
    initialised = false;
    bannerOn = false;
    rectangleArea.reset();
}

std::string StandInExtensions::call(std::string_view context, std::string_view function,
                                    const std::vector<ExtensionValue>& args) {
    std::vector<std::string> texts;
    texts.reserve(args.size());
    for (const auto& arg : args) texts.push_back(describe(arg));
    // The observer hears of a call before it is carried out, so calls that then throw are noted
    // too.
    if (observer) observer(function, std::move(texts));
    if (context == advertContext) return advert(function, args);
    if (context == shareContext) return share(function, args);
    throw ExtensionError("no extension " + std::string(context) + " on this device");
}

std::string StandInExtensions::advert(std::string_view function, const std::vector<ExtensionValue>& args) {
    if (function == "init") {
        // The count must match exactly, though only the last four arguments, the sizes of screen
        // and stage, are read here.
        if (args.size() != 12) throw ExtensionError("init takes 12 arguments");
        // The banner lies at the bottom of the screen, which on a taller screen is below the stage's bottom.
        const double screenWidth = integer(args, 8), screenHeight = integer(args, 9);
        const double stageWidth = integer(args, 10), stageHeight = integer(args, 11);
        // A size of zero or less leaves the banner's area as it was, and the call still succeeds.
        if (screenWidth > 0 && screenHeight > 0 && stageWidth > 0 && stageHeight > 0) {
            // On a screen of 1280 by 2400 with a stage of 640 by 1000 the scale is 2, so 1200
            // stage units are visible, 100 of them below the stage. The banner's top is then 1000
            // + 100 - 100 = 1000, just under the stage.
            const double scale = std::min(screenWidth / stageWidth, screenHeight / stageHeight);
            const double visibleHeight = screenHeight / scale;
            bannerArea =
                Rect{0, stageHeight + (visibleHeight - stageHeight) / 2 - bannerHeight, stageWidth, bannerHeight};
        }
        // The area is only stored here; the next banner or rectangle call lays the picture out.
        initialised = true;
        return {};
    }
    if (function == "onStart" || function == "onStop") return {};
    // A phone's extension shows nothing before it was prepared.
    if (!initialised) throw ExtensionError("the advert extension was not initialised");
    if (function == "startBanner") {
        bannerOn = true;
    } else if (function == "stopBanner") {
        bannerOn = false;
    } else if (function == "startRectan") {
        // The height follows from the width: 300 wide gives 250 high.
        const int width = integer(args, 2);
        rectangleArea = Rect{static_cast<double>(integer(args, 0)), static_cast<double>(integer(args, 1)),
                             static_cast<double>(width), width / rectangleAspect};
    } else if (function == "stopRectan") {
        rectangleArea.reset();
    } else {
        throw ExtensionError("the advert extension has no function " + std::string(function));
    }
    // An unknown function has thrown by now, so only a real change of state gets here.
    refresh();
    return {};
}

void StandInExtensions::refresh() {
    // After `detach` both picture pointers are null, so nothing below may run without a stage.
    if (!stage) return;
    banner->setVisible(bannerOn);
    fit(*banner, bannerArea);
    rectanglePicture->setVisible(rectangleArea.has_value());
    // Without an area the rectangle is hidden and keeps its last place, whereas the banner is
    // fitted even while hidden.
    if (rectangleArea) fit(*rectanglePicture, *rectangleArea);
}

} // namespace vellmoor
