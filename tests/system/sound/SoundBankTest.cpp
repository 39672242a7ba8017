#include "platform/desktop/audio/MixerAudio.h"
#include "system/sound/SoundAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace vellmoor {
namespace {

const std::filesystem::path bank = "assets/sound";

/// A decoded asset, as the back end plays it.
struct Heard {
    std::vector<float> samples; // stereo

    [[nodiscard]] std::size_t frames() const { return samples.size() / 2; }
    [[nodiscard]] double seconds() const { return static_cast<double>(frames()) / mixerRate; }
    [[nodiscard]] float at(std::size_t frame) const {
        return std::max(std::abs(samples[2 * frame]), std::abs(samples[2 * frame + 1]));
    }
    [[nodiscard]] float peak() const {
        float peak = 0;
        for (const float s : samples) peak = std::max(peak, std::abs(s));
        return peak;
    }
    /// Milliseconds before the sound first comes within 20 dB of its peak.
    [[nodiscard]] double leadingMs() const {
        const float threshold = peak() / 10;
        std::size_t frame = 0;
        while (frame < frames() && at(frame) < threshold) ++frame;
        return frame * 1000.0 / mixerRate;
    }
    /// How loud the sound strikes the ear: the RMS of its loudest 200 ms, over which the ear gathers a short
    /// sound's energy, so that a click counts for less than a chord of the same peak.
    [[nodiscard]] double loudness(double volume = 1) const { return windowLoudness(volume).back(); }
    /// The same for the music: what it is like most of the time.
    [[nodiscard]] double typicalLoudness(double volume = 1) const {
        auto windows = windowLoudness(volume);
        std::nth_element(windows.begin(), windows.begin() + windows.size() / 2, windows.end());
        return windows[windows.size() / 2];
    }
    /// The loudness of each 200 ms, sorted at the end by the loudest.
    [[nodiscard]] std::vector<double> windowLoudness(double volume) const {
        constexpr std::size_t window = mixerRate / 5;
        std::vector<double> loudness;
        double loudest = 0;
        for (std::size_t from = 0; from < std::max<std::size_t>(frames(), 1); from += window / 4) {
            double sum = 0;
            for (std::size_t i = from; i < std::min(frames(), from + window); ++i) sum += rms2(i);
            loudness.push_back(std::sqrt(sum / window) * volume);
            loudest = std::max(loudest, loudness.back());
        }
        loudness.push_back(loudest);
        return loudness;
    }
    [[nodiscard]] double rms2(std::size_t frame) const {
        return (samples[2 * frame] * samples[2 * frame] + samples[2 * frame + 1] * samples[2 * frame + 1]) / 2.0;
    }
};

double decibels(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9));
}

class SoundBank : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = makeMixerAudio(bank, [](std::string_view) {}).release();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    static void TearDownTestSuite() { delete audio; }

    static const Heard& heard(std::string_view asset) {
        static std::map<std::string, Heard, std::less<>> decoded;
        if (const auto found = decoded.find(asset); found != decoded.end()) return found->second;
        std::string error;
        auto samples = decodeSoundFile(bank / (std::string(asset) + ".ogg"), &error);
        EXPECT_TRUE(samples) << asset << ": " << error;
        return decoded[std::string(asset)] = Heard{samples ? std::move(*samples) : std::vector<float>(2, 0.0f)};
    }

    static MixerAudio* audio;
};

MixerAudio* SoundBank::audio = nullptr;

double volumeOf(std::string_view name) {
    for (const auto& effect : soundAssets::effects) {
        if (effect.name == name) return effect.volume;
    }
    ADD_FAILURE() << "no effect " << name;
    return 0;
}

std::string_view assetOf(std::string_view name) {
    for (const auto& effect : soundAssets::effects) {
        if (effect.name == name) return effect.asset;
    }
    return {};
}

/// Frequency estimated from the zero crossings of the left channel: where a sound's weight lies.
double brightness(const Heard& heard) {
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < heard.frames(); ++i) {
        if ((heard.samples[2 * i] >= 0) != (heard.samples[2 * i - 2] >= 0)) ++crossings;
    }
    return crossings / 2.0 / heard.seconds();
}

// The sounds that answer a tap, and of those the ones that may come five times a second.
const std::set<std::string_view> taps{"click", "noClick", "tab",       "lvup",      "rankup", "gamen",
                                      "popon", "popoff",  "no_chunyu", "giftPowUp", "open",   "charge"};
const std::set<std::string_view> rapid{"click", "noClick", "tab", "lvup", "popon", "popoff", "no_chunyu"};
// What the town's machines make by themselves, again and again.
const std::set<std::string_view> ambient{"shizuku",   "machi_1_2", "machi_2_2", "machi_3_3", "machi_3_2", "machi_4_4",
                                         "machi_4_3", "machi_5_1", "se_sl",     "clockKane", "fall"};

TEST_F(SoundBank, EveryRegisteredAssetDecodesAudibleAndUnclipped) {
    std::set<std::string_view> assets;
    for (const auto& effect : soundAssets::effects) assets.insert(effect.asset);
    for (const auto& track : soundAssets::tracks) assets.insert(track.asset);
    EXPECT_EQ(assets.size(), 40u);
    for (const std::string_view asset : assets) {
        const Heard& sound = heard(asset);
        EXPECT_GT(decibels(sound.peak()), -30) << asset;
        EXPECT_LT(decibels(sound.peak()), -0.3) << asset;
        EXPECT_GT(sound.seconds(), 0.08) << asset;
    }

    const Heard& silent = heard(soundAssets::silentLoop);
    EXPECT_GE(silent.seconds(), 0.5);
    EXPECT_LT(silent.peak(), 1e-4f);
}

TEST_F(SoundBank, TapsAnswerAtOnceAndAreShort) {
    for (const std::string_view name : taps) {
        const Heard& sound = heard(assetOf(name));
        EXPECT_LT(sound.leadingMs(), 10) << name;
        EXPECT_LT(sound.seconds(), rapid.contains(name) ? 0.35 : 1.7) << name;
    }
}

TEST_F(SoundBank, MusicSitsUnderTheTapsAndTheTownUnderBoth) {
    double music = 0;
    for (const auto& track : soundAssets::tracks) {
        music = std::max(music, heard(track.asset).typicalLoudness(soundAssets::trackVolume));
    }
    double quietestTap = 1;
    for (const std::string_view name : taps) {
        const double loudness = heard(assetOf(name)).loudness(volumeOf(name));
        EXPECT_GT(decibels(loudness), decibels(music) + 4) << name;
        quietestTap = std::min(quietestTap, loudness);
    }
    for (const std::string_view name : ambient) {
        const double loudness = heard(assetOf(name)).loudness(volumeOf(name));
        EXPECT_LT(loudness, music) << name;
        EXPECT_LT(decibels(loudness), decibels(quietestTap) - 6) << name;
    }
}

TEST_F(SoundBank, ATapALevelUpAndTheMusicTogetherNeverClip) {
    double loudestTap = 0;
    for (const std::string_view name : taps) {
        loudestTap = std::max(loudestTap, heard(assetOf(name)).peak() * volumeOf(name));
    }
    for (const auto& track : soundAssets::tracks) {
        // Peaks added as if they fell on the same sample: the worst that can happen.
        const double worst = loudestTap + heard("LvupSound").peak() * volumeOf("lvup") +
                             heard(track.asset).peak() * soundAssets::trackVolume;
        EXPECT_LT(worst, 0.98) << track.name;
    }
}

TEST_F(SoundBank, RefusalsAreLowAndSoft) {
    for (const std::string_view refusal : {"noClick", "no_chunyu"}) {
        const Heard& sound = heard(assetOf(refusal));
        EXPECT_LT(brightness(sound), 500) << refusal;
        for (const std::string_view reward : {"lvup", "giftPowUp", "rankup", "skillOpen", "meterMax"}) {
            EXPECT_LT(sound.peak() * volumeOf(refusal), heard(assetOf(reward)).peak() * volumeOf(reward)) << reward;
            EXPECT_LT(brightness(sound), brightness(heard(assetOf(reward)))) << reward;
        }
    }
}

TEST_F(SoundBank, TracksLoopFromTheirOffsetWithoutASeam) {
    EXPECT_GE(heard("BristaneSound").seconds(), 45.0);
    for (const auto& track : soundAssets::tracks) {
        const Heard& sound = heard(track.asset);
        const auto loopFrom = static_cast<std::size_t>(std::lround(track.startMs * mixerRate / 1000));
        const std::size_t end = sound.frames();
        ASSERT_GT(end, loopFrom + std::size_t{10} * mixerRate) << track.name;

        // The step from the last sample back to the loop point is no larger than the steps around it.
        constexpr std::size_t around = 2000;
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const auto sample = [&](std::size_t frame) { return sound.samples[2 * frame + channel]; };
            float largest = 0;
            for (std::size_t i = end - around; i + 1 < end; ++i)
                largest = std::max(largest, std::abs(sample(i + 1) - sample(i)));
            for (std::size_t i = loopFrom; i < loopFrom + around; ++i) {
                largest = std::max(largest, std::abs(sample(i + 1) - sample(i)));
            }
            EXPECT_LE(std::abs(sample(loopFrom) - sample(end - 1)), largest) << track.name << " channel " << channel;
        }

        // And the seam sounds like any bar line of the piece: the level changes across it no more than across the
        // others. Each loop is sixteen bars long.
        constexpr std::size_t tenth = mixerRate / 10;
        const auto level = [&](std::size_t from) {
            double sum = 0;
            for (std::size_t i = from; i < from + tenth; ++i) sum += sound.rms2(i % end);
            return decibels(std::sqrt(sum / tenth));
        };
        const std::size_t bar = (end - loopFrom) / 16;
        double largestRise = 0;
        for (std::size_t line = loopFrom + bar; line + bar < end; line += bar) {
            largestRise = std::max(largestRise, std::abs(level(line) - level(line - tenth)));
        }
        EXPECT_LE(std::abs(level(loopFrom) - level(end - tenth)), largestRise + 1) << track.name;
    }
}

} // namespace
} // namespace vellmoor
