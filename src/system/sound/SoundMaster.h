#pragma once

#include "system/sound/MySoundManager.h"

#include <string_view>

namespace vellmoor {

class Audio;
class SaveKeys;

/// The app's sound service: it registers every sound of the game and applies the player's sound setting, and
/// the rest of the game plays sounds by name through it.
class SoundMaster {
public:
    /// The sound setting's value for off; anything else, also no value, is on.
    static constexpr int soundOff = 1;

    /// `soundNg` is the save key's value as a whole number, 0 when it has none.
    SoundMaster(Audio& audio, Signal<>& frames, int soundNg);
    /// Reads the setting from the save store, which brings a damaged value into range, so that the service and the
    /// settings popup agree about it.
    SoundMaster(Audio& audio, Signal<>& frames, const SaveKeys& save);

    void playSE(std::string_view name) { engine.playSE(name); }
    void stopSE(std::string_view name) { engine.stopSE(name); }
    void stopSEAll() { engine.stopSEAll(); }
    void chudanSEAll() { engine.chudanSEAll(); }
    void rePlaySEAll() { engine.rePlaySEAll(); }
    void clearSE(std::string_view name) { engine.clearSE(name); }

    void playBGM(std::string_view name) { engine.playBGM(name); }
    void playFadeBGM(std::string_view name, double msec = MySoundManager::defaultFadeMs) {
        engine.playFadeBGM(name, msec);
    }
    void stopBGM() { engine.stopBGM(); }
    void stopFadeBGM(double msec = MySoundManager::defaultFadeMs) { engine.stopFadeBGM(msec); }
    void chudanBGM() { engine.chudanBGM(); }
    void rePlayBGM() { engine.rePlayBGM(); }

    void volOffBGM() { engine.volOffBGM(); }
    void volOffSE() { engine.volOffSE(); }
    void volOnBGM() { engine.volOnBGM(); }
    void volOnSE() { engine.volOnSE(); }

    [[nodiscard]] const MySoundManager& sounds() const { return engine; }

private:
    MySoundManager engine;
};

} // namespace vellmoor
