/*
 * Registers the effect and track tables with the engine at construction, then switches music and
 * effects on or off together from the one setting. The constructor that takes the save only looks
 * that setting up and delegates to the other.
 */
#include "system/sound/SoundMaster.h"

#include "system/sound/SoundAssets.h"
#include "system/store/SaveKeys.h"

namespace vellmoor {

SoundMaster::SoundMaster(Audio& audio, Signal<>& frames, int soundNg) : engine(audio, frames) {
    for (const auto& effect : soundAssets::effects) engine.addSE(effect.name, effect.asset, 0, 1, effect.volume, true);
    for (const auto& track : soundAssets::tracks) {
        engine.addBGM(track.name, track.asset, track.startMs, soundAssets::trackPlays, soundAssets::trackVolume, false);
    }
    if (soundNg == soundOff) {
        engine.volOffBGM();
        engine.volOffSE();
    } else {
        engine.volOnBGM();
        engine.volOnSE();
    }
}

SoundMaster::SoundMaster(Audio& audio, Signal<>& frames, const SaveKeys& save)
    : SoundMaster(audio, frames, save.get(IntKey::soundNg)) {}

} // namespace vellmoor
