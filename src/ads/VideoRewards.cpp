/*
 * Reads the video ids from the bundled descriptor, starts the video package with them and plays
 * one film at a time, guarded by MainShori's static flags. create has to succeed before playAd
 * does anything. playAd saves the interstitial's two switches and turns them off; onFinished
 * reports the result and then either restores them or leaves that to the app's resume. The
 * package's events call back into this instance, so it must outlive them.
 */
#include "ads/VideoRewards.h"

#include "ads/AdManager.h"
#include "ads/AdText.h"
#include "ads/BaseInterAdMC.h"
#include "runtime/Platform.h"
#include "runtime/services/Device.h"
#include "runtime/services/VideoPackage.h"
#include "system/Main.h"
#include "system/MainShori.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"

#include <memory>

namespace vellmoor {

namespace {
// The static is built at first use. An empty pointer means that no instance exists, which is the
// state reset brings back, and getInstance then makes a new one.
std::unique_ptr<VideoRewards>& instance() {
    static std::unique_ptr<VideoRewards> made;
    return made;
}

// The package's stop-confirmation dialog, shown to the player as it stands.
constexpr std::string_view dialogTitle = "動画を停止しますか？";
constexpr std::string_view dialogBody =
    "動画を最後まで見ずに停止すると、報酬がもらえないことがあります。よろしいですか？";
constexpr std::string_view dialogStop = "停止する";
constexpr std::string_view dialogKeepWatching = "視聴を続ける";

// Gives the text between the first `before` and the next `after`, or "" when either is missing. In
// "x<a>7</a>" with "<a>" and "</a>", start is 1, from is 4 and end is 5, which gives "7".
std::string between(const std::string& text, const std::string& before, std::string_view after) {
    const auto start = text.find(before);
    if (start == std::string::npos) return {};
    const auto from = start + before.size();
    const auto end = text.find(after, from);
    return end == std::string::npos ? std::string() : text.substr(from, end - from);
}

std::string plistValue(const std::string& text, std::string_view key) {
    return between(text, "<key>" + std::string(key) + "</key><string>", "</string>");
}

// Expects the value attribute directly after the name's closing quote, as it stands once the
// blanks are gone. With the two attributes the other way round the result is "".
std::string manifestValue(const std::string& text, std::string_view key) {
    return between(text, std::string(key) + "\"android:value=\"", "\"");
}
} // namespace

VideoRewards::VideoRewards() {
    readDescriptor();
}

void VideoRewards::readDescriptor() {
    auto* root = Main::getInstance();
    if (!root || idsRead) return;
    // Set only once the app root is known, so a call that comes too early can be repeated. It is
    // set before the reading, so a missing descriptor is not looked for again and the ids stay
    // empty.
    idsRead = true;
    const bool iOS = root->platform.device.manufacturer().find("iOS") != std::string::npos;
    if (const auto descriptor = root->platform.device.readBundled("assets/app.xml")) ids = readIds(*descriptor, iOS);
}

VideoRewards& VideoRewards::getInstance() {
    if (!instance()) instance().reset(new VideoRewards());
    return *instance();
}

void VideoRewards::reset() {
    instance().reset();
}

VideoRewards::Ids VideoRewards::readIds(std::string_view descriptor, bool iOS) {
    const auto text = adtext::withoutBlanks(descriptor);
    if (iOS) return {plistValue(text, applicationIdKey), plistValue(text, placementIdKey)};
    return {manifestValue(text, applicationIdKey), manifestValue(text, placementIdKey)};
}

bool VideoRewards::onIOS() const {
    return main && main->platform.device.manufacturer().find("iOS") != std::string::npos;
}

bool VideoRewards::create() {
    // The constructor leaves main null. Until this line has run with a known app root,
    // isAdAvailable answers false and playAd starts nothing.
    main = Main::getInstance();
    if (isCreated) return true;
    // The app root takes the service before its own instance is known, so the ids may still be unread.
    readDescriptor();
    // A device without the package, or a descriptor without the ids, leaves the app without videos, not without a game.
    try {
        auto* package = main ? main->platform.videos : nullptr;
        // Both checks throw in order to share the handler below with a failing start: one log
        // line, isCreated false, and a later create may try again.
        if (!package) throw std::runtime_error("no video package on this device");
        if (ids.application.empty() || ids.placement.empty()) throw std::runtime_error("the descriptor names no video");
        package->start(ids.application, {ids.placement},
                       VideoEvents{
                           .initialised = [] {},
                           .playable =
                               [this](const std::string&) {
                                   // The hook is looked up when the event comes, so one added
                                   // after create still runs and a removed one does not.
                                   if (onAdPlayableFunction) onAdPlayableFunction();
                               },
                           .started = [this](const std::string&) { onStarted(); },
                           .finished = [this](bool watched, bool tapped) { onFinished(watched, tapped); },
                       });
        isCreated = true;
    } catch (const std::exception& error) {
        if (main) main->platform.device.log(std::string("rewarded video: ") + error.what());
        isCreated = false;
    }
    return isCreated;
}

bool VideoRewards::isAdAvailable() const {
    if (isTestMode || !isCreated || !main || !main->platform.videos) return false;
    return main->platform.videos->isAdPlayable(ids.placement);
}

bool VideoRewards::inPlayingVideo() const {
    return MainShori::isPlayingVideo;
}

bool VideoRewards::playAd(std::function<void(bool)> onAdViewed) {
    // isAdAvailable has also established that main and the package are not null, so the lines
    // below use both without a test.
    if (MainShori::isPlayingVideo || isTestMode || !isAdAvailable()) return false;
    // Sound is on unless the stored soundNg is exactly 1.
    VideoPlayConfig config{
        .orientation = "autoRotation",
        .stopTitle = std::string(dialogTitle),
        .stopBody = std::string(dialogBody),
        .stopButton = std::string(dialogStop),
        .keepWatchingButton = std::string(dialogKeepWatching),
        .soundEnabled = main->so->keys().get(IntKey::soundNg) != 1,
        .backButtonImmediatelyEnabled = false,
    };
    auto& interstitial = *main->adManager->interAdMC;
    // The switches are saved before they are turned off below. In the other order false would be
    // saved, and both rules would stay off after the film.
    MainShori::chudanFukkiOn = interstitial.getChudanFukkiOn();
    MainShori::houchiOn = interstitial.getHouchiOn();
    MainShori::isPlayingVideo = true;
    // Allows onFinished one resume on iOS for this film.
    calledActive = false;
    interstitial.setChudanFukkiOn(false);
    interstitial.setHouchiOn(false);
    // Stored before the package is asked to play, so that a finish reported during that call
    // already finds it.
    onAdViewedFunction = std::move(onAdViewed);
    main->platform.videos->playAd(ids.placement, config);
    return true;
}

void VideoRewards::onStarted() {
    // The pause comes first, so the hook runs after it.
    if (onIOS()) MainShori::_chudan(*main, true);
    if (onAdStartedFunction) onAdStartedFunction();
}

void VideoRewards::onFinished(bool watchedToTheEnd, bool callToActionTapped) {
    MainShori::fukkiVideo = true;
    MainShori::isPlayingVideo = false;
    // The callback is taken out before it runs, so a second finish event cannot report the same
    // film twice. A tap counts as viewed: watched false with tapped true still passes true.
    if (auto viewed = std::exchange(onAdViewedFunction, {})) viewed(callToActionTapped || watchedToTheEnd);
    if (!main) return;
    if (onIOS()) {
        if (main->chudanFlg == 0 && !calledActive) {
            calledActive = true;
            // _active is entered with the flag at 1, so a 0 afterwards shows that the resume
            // cleared it.
            main->chudanFlg = 1;
            MainShori::_active(*main);
            // A resume that restarts the title after a long absence, or that ends the push-permission request, stops
            // before it gives the rules back; no film plays any more, so they come back here.
            if (MainShori::fukkiVideo && main->chudanFlg == 0) restoreRules();
        }
        return;
    }
    // While the app is still paused the switches stay off and fukkiVideo stays true, which leaves
    // the restoring to the resume.
    if (main->chudanFlg == 0) restoreRules();
    main->adManager->_adActiveAll();
}

// Uses main untested, because both calls come after the null check in onFinished. The values put
// back are the ones playAd saved, so a film must have been started before.
void VideoRewards::restoreRules() {
    MainShori::fukkiVideo = false;
    main->adManager->interAdMC->setChudanFukkiOn(MainShori::chudanFukkiOn);
    main->adManager->interAdMC->setHouchiOn(MainShori::houchiOn);
}

// This drops the result callback too: a film under way ends without telling its caller, though
// onFinished still deals with the switches.
void VideoRewards::removeAllEventListener() {
    onAdViewedFunction = {};
    onAdPlayableFunction = {};
    onAdStartedFunction = {};
    onAdCanceledFunction = {};
}

} // namespace vellmoor
