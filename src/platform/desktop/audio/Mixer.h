#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vellmoor {

/// The decoded samples of one sound: interleaved stereo at the mixer's rate, 16 bits, which is all that the Ogg
/// files hold and half the memory of floats. The decoder fills them in once, possibly while the sound is already
/// asked to play; until then a voice waits at its start.
struct Pcm {
    enum class State { loading, ready, failed };
    static constexpr float fullScale = 32768.0f;

    std::atomic<State> state{State::loading};
    std::vector<std::int16_t> samples; // written before `state` becomes ready, read-only after

    /// A sample as the mixer hears it, in [-1, 1).
    [[nodiscard]] static float heard(std::int16_t sample) { return static_cast<float>(sample) / fullScale; }

    [[nodiscard]] std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
};

/// Mixes the playing sounds into a stereo stream, exact to the sample: a voice starts at any offset, loops back
/// to any point without a gap, and knows its position from the beginning of its sound. The audio thread calls
/// `mix`; everything else belongs to the frame thread. Volume changes and stops glide over a few milliseconds,
/// so that they never click.
class Mixer {
public:
    using Voice = std::uint64_t;
    static constexpr int rampFrames = 256;

    explicit Mixer(int rate) : rate(rate) {}

    Voice start(std::shared_ptr<const Pcm> pcm, double startMs, double volume, std::optional<double> loopFromMs);
    /// Fades the voice out at once; it reports nothing more.
    void stop(Voice voice);
    void setVolume(Voice voice, double volume);
    /// Milliseconds from the beginning of the sound. A voice that has ended stays at its end.
    [[nodiscard]] double positionMs(Voice voice) const;
    /// The voices that reached the end of their sound since the last call, once for each time, in order.
    [[nodiscard]] std::vector<Voice> takeEnds();
    /// Writes `frames` stereo frames, clamped to [-1, 1].
    void mix(float* out, int frames);

    [[nodiscard]] int sampleRate() const { return rate; }

private:
    struct Playing {
        Voice id = 0;
        std::shared_ptr<const Pcm> pcm;
        std::int64_t position = 0;
        std::int64_t loopFrom = -1;
        float gain = 0;
        float target = 0;
        float step = 0;
        bool stopping = false;
        bool ended = false;
    };

    [[nodiscard]] std::int64_t toFrames(double ms) const;
    [[nodiscard]] Playing* find(Voice voice);
    void glide(Playing& voice, float target);
    void render(Playing& voice, float* out, int frames);

    const int rate;
    mutable std::mutex lock;
    std::vector<Playing> voices;
    std::vector<Voice> ends;
    Voice lastVoice = 0;
};

} // namespace vellmoor
