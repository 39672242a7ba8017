#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vellmoor {

/// One playing of a sound. Destroying it stops the sound; nothing is reported afterwards.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    /// Milliseconds from the beginning of the sound, also when it was started further in.
    [[nodiscard]] virtual double position() const = 0;
    /// A linear gain.
    virtual void setVolume(double volume) = 0;
};

struct Playback {
    double startMs = 0;
    double volume = 1;
    /// When set, the sound goes on from here at its end, without a gap, until it is stopped.
    std::optional<double> loopFromMs;
    /// Called between frames each time the end is reached, also by a looping sound. It may destroy the channel.
    std::function<void()> onEnd;
};

/// The data of one sound asset. Channels outlive it safely.
class Sound {
public:
    virtual ~Sound() = default;

    /// Never null: without a device, or with a damaged asset, the channel is silent.
    [[nodiscard]] virtual std::unique_ptr<SoundChannel> play(Playback playback) = 0;
};

/// Plays the sound assets.
class Audio {
public:
    virtual ~Audio() = default;

    /// Never null and never slow. A missing or damaged asset is logged by name and plays as silence.
    [[nodiscard]] virtual std::unique_ptr<Sound> load(const std::string& asset) = 0;
    /// Asks to be mixed with other programs' sound in place of silencing it.
    virtual void useAmbientMode() = 0;
};

} // namespace vellmoor
