/*
 * Replaces the audio back end in tests: it logs each asset that is loaded and keeps a record of
 * each play. A record is shared between `plays` and the channel handed out, so a test can set its
 * position, read its volume and see that it was stopped, even after the channel is gone.
 */
#pragma once

#include "runtime/services/Audio.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor::testing {

/// An audio back end that records what it is asked to play, and whose channels are moved by hand.
class FakeAudio final : public Audio {
public:
    // `playback` keeps the request, whereas `volume` and `position` start from it and then change.
    struct Played {
        std::string asset;
        Playback playback;
        double position = 0;
        double volume = 0;
        bool alive = true;

        /// Reports the end of the sound, as a back end does between frames.
        void end() {
            const auto onEnd = playback.onEnd; // it may destroy the channel
            // A destroyed channel reports no end, so a late call does nothing.
            if (alive && onEnd) onEnd();
        }
    };

    [[nodiscard]] std::unique_ptr<Sound> load(const std::string& asset) override {
        loads.push_back(asset);
        return std::make_unique<FakeSound>(*this, asset);
    }
    void useAmbientMode() override {}

    // Needs at least one play. The reference stays valid when more plays are added, since the
    // vector holds pointers to the records.
    [[nodiscard]] Played& last() { return *plays.back(); }

    std::vector<std::string> loads;
    std::vector<std::shared_ptr<Played>> plays;

private:
    class FakeChannel final : public SoundChannel {
    public:
        explicit FakeChannel(std::shared_ptr<Played> played) : played(std::move(played)) {}
        // Destroying the channel is the way a sound is stopped here, and `alive` records it.
        ~FakeChannel() override { played->alive = false; }
        FakeChannel(const FakeChannel&) = delete;
        FakeChannel& operator=(const FakeChannel&) = delete;

        [[nodiscard]] double position() const override { return played->position; }
        void setVolume(double volume) override { played->volume = volume; }

    private:
        std::shared_ptr<Played> played;
    };

    class FakeSound final : public Sound {
    public:
        FakeSound(FakeAudio& audio, std::string asset) : audio(audio), asset(std::move(asset)) {}

        [[nodiscard]] std::unique_ptr<SoundChannel> play(Playback playback) override {
            auto played = std::make_shared<Played>();
            played->asset = asset;
            // The figures are read before `playback` is moved from.
            played->position = playback.startMs;
            played->volume = playback.volume;
            played->playback = std::move(playback);
            audio.plays.push_back(played);
            return std::make_unique<FakeChannel>(played);
        }

    private:
        // The audio must outlive the sounds it has made.
        FakeAudio& audio;
        std::string asset;
    };
};

} // namespace vellmoor::testing
