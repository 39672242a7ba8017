#pragma once

#include "runtime/services/Audio.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

/// One registered sound: its asset, how it plays and its one playback channel, so that playing it again
/// restarts it instead of layering it. Tracks also fade, in steps of 100 ms of playback.
class MySound {
public:
    enum class Fade { none, out, in };
    /// What a fade step asks of the engine.
    enum class Step { nothing, fadeOutDone };

    MySound(Audio& audio, std::string SoundClass, double startTime, int loops, double defVol, bool preload);

    /// Plays from the start offset, restarting the sound if it plays; with `fadeInMs` of 100 or more, fading in.
    void play(double fadeInMs = 0);
    void stop();
    /// Without a channel, the sound simply stops.
    void fadeOut(double ms);
    void suspend();
    /// Only a suspended sound comes back, from the position where it was suspended.
    void resume();
    void setMuted(bool muted);
    /// Stops the sound and drops its data, which the next play makes again.
    void clear();
    /// Runs from the engine's per-frame handler while the sound plays and fades.
    [[nodiscard]] Step fadeStep();

    [[nodiscard]] bool playing() const { return playFlg; }
    [[nodiscard]] bool suspended() const { return chudanFlg; }
    [[nodiscard]] bool fading() const { return fadeFlg != Fade::none; }
    [[nodiscard]] bool hasData() const { return sound != nullptr; }
    [[nodiscard]] const std::string& asset() const { return SoundClass; }
    [[nodiscard]] double volume() const { return channelVolume; }
    [[nodiscard]] double registeredVolume() const { return defVol; }
    [[nodiscard]] int plays() const { return loops; }

private:
    void start(bool fromSavedPosition, double fadeInMs);
    void setVolume(double volume);
    /// The volume that a play or a loop restart takes, with no new fade-in.
    [[nodiscard]] double runningVolume() const;
    void ended();

    Audio& audio;
    const std::string SoundClass;
    std::unique_ptr<Sound> sound;
    const double startTime;
    const int loops;
    const double defVol;
    std::unique_ptr<SoundChannel> soundChannel;
    double channelVolume = 0;
    bool playFlg = false; // also while muted, at volume 0
    bool offFlg = false;  // its kind is muted
    bool chudanFlg = false;
    int chudan_position = -1;
    int loop_cnt = 0;
    Fade fadeFlg = Fade::none;
    int fadeLen = 0;
    int fadeCnt = 0;
    std::vector<double> fadeArray;
    int nowPos = 0;
};

} // namespace vellmoor
