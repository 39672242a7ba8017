/*
 * Keeps effects and tracks in two tables by name and passes calls on to the sound found there.
 * `nowBGM` names the current track, and an empty name means none. A track that is fading out or
 * suspended stays current, so it can still be resumed or stopped. `onFrame` moves the fades on and
 * turns a finished fade-out into a stop.
 */
#include "system/sound/MySoundManager.h"

#include <algorithm>

namespace vellmoor {

MySoundManager::MySoundManager(Audio& audio, Signal<>& frames)
    : audio(audio), frameHandler(frames.connect([this] { onFrame(); })) {}

void MySoundManager::add(Table& table, std::string_view name, std::string_view asset, double startMs, int loops,
                         double volume, bool sugu) {
    if (name.empty() || table.contains(name)) return;
    // Zero or negative loops become 1, and a volume of 3.0 is cut to 2.5.
    table.emplace(std::string(name), std::make_unique<MySound>(audio, std::string(asset), startMs, std::max(1, loops),
                                                               std::min(volume, maxVolume), sugu));
}

void MySoundManager::addSE(std::string_view name, std::string_view asset, double startMs, int loops, double volume,
                           bool sugu) {
    add(effects, name, asset, startMs, loops, volume, sugu);
}

void MySoundManager::addBGM(std::string_view name, std::string_view asset, double startMs, int loops, double volume,
                            bool sugu) {
    add(tracks, name, asset, startMs, loops, volume, sugu);
}

// Returns null for unknown names. `add` refuses empty ones, so looking up an empty `nowBGM` also
// finds nothing. The table's `std::less<>` lets a `string_view` be looked up without building a
// string.
MySound* MySoundManager::find(const Table& table, std::string_view name) {
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.get();
}

const MySound* MySoundManager::effect(std::string_view name) const {
    return find(effects, name);
}
const MySound* MySoundManager::track(std::string_view name) const {
    return find(tracks, name);
}

void MySoundManager::playSE(std::string_view name) {
    if (MySound* sound = find(effects, name)) sound->play();
}

void MySoundManager::stopSE(std::string_view name) {
    if (MySound* sound = find(effects, name)) sound->stop();
}

void MySoundManager::stopSEAll() {
    for (auto& [name, sound] : effects) sound->stop();
}

void MySoundManager::chudanSEAll() {
    for (auto& [name, sound] : effects) {
        // `suspend` marks even an idle sound as suspended, and `rePlaySEAll` would then start it.
        // Testing `playing` also keeps a second call from touching effects already suspended.
        if (sound->playing()) sound->suspend();
    }
}

void MySoundManager::rePlaySEAll() {
    for (auto& [name, sound] : effects) sound->resume();
}

void MySoundManager::clearSE(std::string_view name) {
    if (MySound* sound = find(effects, name)) sound->clear();
}

void MySoundManager::startBGM(std::string_view name, double fadeInMs) {
    if (name == nowBGM) return; // the current track goes on, also while it fades out or is suspended
    MySound* next = find(tracks, name);
    // Leaving before the stop below means that an unknown name does not silence the current track.
    if (!next) return;
    if (MySound* current = find(tracks, nowBGM)) current->stop();
    nowBGM = std::string(name);
    next->play(fadeInMs);
}

void MySoundManager::playBGM(std::string_view name) {
    startBGM(name, 0);
}
void MySoundManager::playFadeBGM(std::string_view name, double msec) {
    startBGM(name, msec);
}

void MySoundManager::stopBGM() {
    if (MySound* current = find(tracks, nowBGM)) {
        current->stop();
        nowBGM.clear();
    }
}

void MySoundManager::stopFadeBGM(double msec) {
    // `nowBGM` stays set until `onFrame` sees the fade end; `stopBGM` then clears it.
    if (MySound* current = find(tracks, nowBGM)) current->fadeOut(msec);
}

void MySoundManager::chudanBGM() {
    if (MySound* current = find(tracks, nowBGM)) current->suspend();
}

void MySoundManager::rePlayBGM() {
    if (MySound* current = find(tracks, nowBGM)) current->resume();
}

void MySoundManager::volOffBGM() {
    // Goes through all tracks, not just the current one, because each sound holds its own mute
    // flag: a track started later then begins at volume 0.
    for (auto& [name, sound] : tracks) sound->setMuted(true);
}
void MySoundManager::volOffSE() {
    for (auto& [name, sound] : effects) sound->setMuted(true);
}
void MySoundManager::volOnBGM() {
    for (auto& [name, sound] : tracks) sound->setMuted(false);
}
void MySoundManager::volOnSE() {
    for (auto& [name, sound] : effects) sound->setMuted(false);
}

void MySoundManager::onFrame() {
    for (auto& [name, sound] : tracks) {
        if (sound->fadeStep() == MySound::Step::fadeOutDone) {
            if (name == nowBGM) {
                // Clears `nowBGM` too, so that the same track can be started again. The table
                // itself is not changed, which keeps this loop valid.
                stopBGM();
            } else {
                sound->stop();
            }
        }
    }
}

} // namespace vellmoor
