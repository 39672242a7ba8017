/*
 * Plays one sound through a single channel and keeps what is needed to pause, mute, loop and fade
 * it. `start` serves both fresh plays and resumes, and `stop` saves the position that a resume
 * uses. Fades are tables of volumes, one entry per 100 ms, which `fadeStep` walks as playback
 * advances. The end of a fade-out is only reported; the caller has to stop the sound.
 */
#include "system/sound/MySound.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {

MySound::MySound(Audio& audio, std::string SoundClass, double startTime, int loops, double defVol, bool preload)
    : audio(audio), SoundClass(std::move(SoundClass)), startTime(startTime), loops(loops), defVol(defVol) {
    // `this->` matters: the parameter of the same name has been moved from.
    if (preload) sound = audio.load(this->SoundClass);
}

void MySound::setVolume(double volume) {
    channelVolume = volume;
    if (soundChannel) soundChannel->setVolume(volume);
}

double MySound::runningVolume() const {
    if (offFlg) return 0;
    if (fadeFlg != Fade::none) return fadeArray[static_cast<std::size_t>(fadeCnt)];
    return defVol;
}

void MySound::start(bool fromSavedPosition, double fadeInMs) {
    if (!sound) sound = audio.load(SoundClass);
    soundChannel.reset();

    double volume = 0;
    if (!offFlg) {
        if (!fromSavedPosition) nowPos = 0;
        if (fadeInMs >= 100) {
            fadeLen = static_cast<int>(fadeInMs / 100);
            fadeArray.clear();
            // For 1000 ms and a volume of 0.5 this gives 0, 0.05 and so on up to 0.5, so the sound
            // starts silent.
            for (int i = 0; i <= fadeLen; ++i) fadeArray.push_back(std::min(defVol, i * defVol / fadeLen));
            fadeCnt = 0;
            fadeFlg = Fade::in;
        }
        volume = runningVolume();
    }

    Playback playback;
    playback.startMs = fromSavedPosition ? chudan_position : startTime;
    playback.volume = volume;
    // The back end loops without a gap; each end still counts as one play, as if the sound had been played again.
    if (loops > 1) playback.loopFromMs = startTime;
    playback.onEnd = [this] { ended(); };
    soundChannel = sound->play(std::move(playback));
    channelVolume = volume;
    playFlg = true;
}

void MySound::ended() {
    // With `loops` 3, the first two ends carry on and the third closes the channel.
    if (++loop_cnt >= loops) {
        soundChannel.reset();
        playFlg = false;
        return;
    }
    // The next play has begun at the start offset: a fresh play, with no new fade-in.
    if (!offFlg) nowPos = 0;
    setVolume(runningVolume());
}

void MySound::play(double fadeInMs) {
    start(false, fadeInMs);
}

void MySound::stop() {
    playFlg = false;
    chudanFlg = false;
    loop_cnt = 0;
    fadeFlg = Fade::none;
    if (soundChannel) {
        // The position must be read before the channel is dropped.
        chudan_position = static_cast<int>(soundChannel->position());
        soundChannel.reset();
    }
}

void MySound::fadeOut(double ms) {
    if (!soundChannel) {
        stop();
        return;
    }
    // Starts from the volume now heard, so a fade-out that interrupts a fade-in does not jump.
    const double from = channelVolume;
    fadeLen = static_cast<int>(ms / 100);
    fadeArray.clear();
    for (int i = 0; i <= fadeLen; ++i) {
        // Below 100 ms `fadeLen` is 0; a single 0 entry avoids the division.
        fadeArray.push_back(fadeLen == 0 ? 0 : std::max(0.0, from - from / fadeLen * i));
    }
    fadeCnt = 0;
    fadeFlg = Fade::out;
}

void MySound::suspend() {
    // `stop` clears the fade and the suspended flag, so both are set after it. The table and its
    // index survive, and `resume` picks up the fade at the same step.
    const Fade fade = fadeFlg;
    stop();
    fadeFlg = fade;
    chudanFlg = true;
}

void MySound::resume() {
    if (!chudanFlg) return;
    chudanFlg = false;
    start(chudan_position >= 0, 0);
}

void MySound::setMuted(bool muted) {
    offFlg = muted;
    // A muted sound plays on at volume 0, so unmuting is heard from where playback has got to.
    if (playFlg && soundChannel) setVolume(muted ? 0 : defVol);
}

void MySound::clear() {
    if (!sound) return;
    stop();
    sound.reset();
}

MySound::Step MySound::fadeStep() {
    if (!playFlg || !soundChannel || fadeFlg == Fade::none) return Step::nothing;
    // 250 ms falls in slot 3. Slots follow the playback position, and any change of slot, also
    // back to the start on a loop, moves the fade by one entry.
    const int slot = static_cast<int>(std::ceil(soundChannel->position() / 100));
    if (slot == nowPos) return Step::nothing;
    if (offFlg) {
        // A muted fade waits; it only makes sure that nothing is heard.
        if (channelVolume > 0) setVolume(0);
        return Step::nothing;
    }
    nowPos = slot;
    ++fadeCnt;
    if (fadeFlg == Fade::out) {
        if (fadeCnt >= fadeLen) return Step::fadeOutDone;
        setVolume(fadeArray[static_cast<std::size_t>(fadeCnt)]);
    } else {
        setVolume(fadeArray[static_cast<std::size_t>(std::min(fadeCnt, fadeLen))]);
        if (fadeCnt >= fadeLen) fadeFlg = Fade::none;
    }
    return Step::nothing;
}

} // namespace vellmoor
