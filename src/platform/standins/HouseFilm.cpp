/*
 * Shows one film at a time on the stage's overlay, counts it down with the stage's timers and
 * reports through the handlers given to `start`. `playAd` wires up the buttons, and their taps
 * lead, at once or by way of the dialog, to `finish`, which clears the film away before it tells
 * the app. A countdown at zero does not end the film by itself; it only lets the close button end
 * it as watched.
 */
#include "platform/standins/HouseFilm.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

#include <algorithm>

namespace vellmoor {

HouseFilm::~HouseFilm() {
    detach();
}

// Attaching forgets placements and handlers as well, so `start` has to come after it, and `playAd`
// after both.
void HouseFilm::attach(Stage& onStage) {
    detach();
    stage = &onStage;
}

// A film cut off here gets no `finished` call, and the handlers are dropped with it.
void HouseFilm::detach() {
    takeDown();
    stage = nullptr;
    started = false;
    placements.clear();
    events = {};
}

void HouseFilm::start(const std::string& applicationId, const std::vector<std::string>& names, VideoEvents handlers) {
    if (applicationId.empty() || names.empty()) throw std::runtime_error("the house film needs an id and a placement");
    started = true;
    placements = names;
    events = std::move(handlers);
    if (events.initialised) events.initialised();
    // Only the first placement is announced, though each one in the list can be played.
    if (events.playable) events.playable(placements.front());
}

bool HouseFilm::isAdPlayable(const std::string& placement) const {
    // `playing` also covers a failed film whose end has not been reported yet, so no new film can
    // start before that report.
    return started && stage && !playing() &&
           std::find(placements.begin(), placements.end(), placement) != placements.end();
}

void HouseFilm::playAd(const std::string& placement, const VideoPlayConfig& asked) {
    if (!isAdPlayable(placement)) {
        // Nothing was accepted; the app asked for a film that was not offered.
        return;
    }
    config = asked;
    tapped = false;
    dialogOpen = false;
    try {
        film = std::make_shared<Clip>("HouseFilm");
        film->text("dialog.title").setText(config.stopTitle);
        film->text("dialog.body").setText(config.stopBody);
        film->text("dialog.stop_btn.label").setText(config.stopButton);
        film->text("dialog.keep_btn.label").setText(config.keepWatchingButton);
        film->clip("dialog").hide();
        film->play();
        // The clip joins the overlay last, so an error while its texts are filled in leaves
        // nothing on the stage.
        stage->overlay().addChild(film);
    } catch (const std::exception&) {
        // A film that cannot be shown ends, unwatched, between frames, so that the game does not wait for it.
        film.reset();
        pendingEnd = stage->timers.after(0, [this] { finish(false); });
        return;
    }
    remaining = lengthSeconds;
    showCount();
    auto& closeButton = film->clip("close_btn");
    taps.push_back(closeButton.listen(PointerEvent::release, [this](const PointerEvent&) { onClose(); }));
    taps.push_back(film->clip("cta").listen(PointerEvent::release, [this](const PointerEvent&) { tapped = true; }));
    taps.push_back(film->clip("dialog.stop_btn").listen(PointerEvent::release, [this](const PointerEvent&) {
        if (dialogOpen) finish(false);
    }));
    taps.push_back(film->clip("dialog.keep_btn").listen(PointerEvent::release, [this](const PointerEvent&) {
        // The dialog does not stop the timer, so clearing the flag is enough for `tick` to go on
        // from the second it held.
        dialogOpen = false;
        if (film) film->clip("dialog").hide();
    }));
    runCountdown();
    // Like a real film, it stands still while the app is away, and goes on when the player is back.
    away = stage->onDeactivate.connect([this] { countdown.disconnect(); });
    back = stage->onActivate.connect([this] {
        if (film) runCountdown();
    });
    // Put off by a timer so that the app hears of the start after `playAd` has returned;
    // `takeDown` cancels it if the film is gone by then.
    startedEvent = stage->timers.after(0, [this, placement] {
        if (events.started) events.started(placement);
    });
}

void HouseFilm::runCountdown() {
    // Each call begins a new interval, so a second broken off while the app was away is counted
    // again from its start.
    countdown = stage->timers.every(1000, [this] { tick(); });
}

void HouseFilm::showCount() {
    if (film) film->text("count").setText(remaining > 0 ? std::to_string(remaining) : "");
}

void HouseFilm::tick() {
    // The countdown waits while the player is asked whether to stop.
    if (dialogOpen || remaining <= 0) return;
    --remaining;
    showCount();
}

void HouseFilm::onClose() {
    if (!film) return;
    // With 4 seconds left a tap opens the dialog; after the tenth tick it ends the film as
    // watched.
    if (remaining <= 0) {
        finish(true);
        return;
    }
    dialogOpen = true;
    film->clip("dialog").show();
}

void HouseFilm::takeDown() {
    countdown.disconnect();
    away.disconnect();
    back.disconnect();
    startedEvent.disconnect();
    pendingEnd.disconnect();
    taps.clear();
    if (film) film->removeFromParent();
    film.reset();
}

void HouseFilm::finish(bool watched) {
    // Clearing first makes `playing` false, so that `playAd` can accept a film from inside the
    // handler. The tap flag is read and reset before the call for the same reason.
    takeDown();
    dialogOpen = false;
    // The handler may start the next film.
    if (events.finished) events.finished(watched, std::exchange(tapped, false));
}

} // namespace vellmoor
