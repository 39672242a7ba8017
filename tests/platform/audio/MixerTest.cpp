/*
 * Checks the mixer's arithmetic without a sound device. Each test starts voices on made-up sounds,
 * asks for a number of frames and reads from the result where the voices were and how loud. The
 * left channel carries frame numbers and the right a constant level, so position is read from one
 * and gain from the other. Time passes as frames are mixed, so no result depends on a clock.
 */
#include "platform/desktop/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vellmoor {
namespace {

constexpr int rate = 1000; // one frame a millisecond keeps the figures readable

/// A sound whose left sample is its own frame number, so that the output says where each voice was.
std::shared_ptr<Pcm> counting(int frames, Pcm::State state = Pcm::State::ready) {
    auto pcm = std::make_shared<Pcm>();
    // The constant 16384 mixes to 0.5 at volume 1, so a change on the right comes from the gain
    // and not from the sound.
    for (int i = 0; i < frames; ++i) pcm->samples.insert(pcm->samples.end(), {static_cast<std::int16_t>(i), 16384});
    pcm->state = state;
    return pcm;
}

std::vector<float> mixed(Mixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames);
    return out;
}

std::vector<int> framesHeard(const std::vector<float>& out, float gain) {
    std::vector<int> heard;
    // Dividing by the gain and scaling up gives back the frame number, so the voice must play
    // alone and at exactly this gain.
    for (std::size_t i = 0; i < out.size(); i += 2)
        heard.push_back(static_cast<int>(std::lround(out[i] / gain * Pcm::fullScale)));
    return heard;
}

TEST(Mixer, StartsAtItsOffsetAndCountsFromTheBeginning) {
    Mixer mixer(rate);
    const auto voice = mixer.start(counting(500), 100, 0.5, std::nullopt);
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), 100);
    const auto out = mixed(mixer, 50);
    EXPECT_EQ(framesHeard(out, 0.5f).front(), 100);
    EXPECT_EQ(framesHeard(out, 0.5f).back(), 149);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), 150);
}

TEST(Mixer, LoopsBackToItsLoopPointWithoutAGapAndReportsEachEnd) {
    Mixer mixer(rate);
    const auto voice = mixer.start(counting(300), 280, 1, 30.0);
    const auto heard = framesHeard(mixed(mixer, 300), 1);
    // 280..299, then 30..299 without a single frame between, then 30..39
    EXPECT_EQ(heard[19], 299);
    EXPECT_EQ(heard[20], 30);
    EXPECT_EQ(heard[289], 299);
    EXPECT_EQ(heard[290], 30);
    // The end is passed after 20 frames and again after 290, so 300 frames report the voice twice.
    // Taking the ends also empties the list.
    EXPECT_EQ(mixer.takeEnds(), (std::vector<Mixer::Voice>{voice, voice}));
    EXPECT_TRUE(mixer.takeEnds().empty());
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), 40);
}

TEST(Mixer, EndsOnceAndStaysAtItsEnd) {
    Mixer mixer(rate);
    const auto voice = mixer.start(counting(100), 0, 1, std::nullopt);
    const auto out = mixed(mixer, 150);
    EXPECT_FLOAT_EQ(out[2 * 120 + 1], 0.0f);
    EXPECT_EQ(mixer.takeEnds(), (std::vector<Mixer::Voice>{voice}));
    (void)mixed(mixer, 100);
    EXPECT_TRUE(mixer.takeEnds().empty());
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), 100);
}

TEST(Mixer, WaitsAtItsStartWhileDecodingAndIsSilentWhenDecodingFailed) {
    Mixer mixer(rate);
    const auto loading = counting(400, Pcm::State::loading);
    const auto waiting = mixer.start(loading, 200, 1, std::nullopt);
    const auto broken = mixer.start(counting(400, Pcm::State::failed), 0, 1, 0.0);
    const auto before = mixed(mixer, 50);
    EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](float s) { return s == 0; }));
    EXPECT_DOUBLE_EQ(mixer.positionMs(waiting), 200);

    // The mixer shares this object, so the change reaches the voice already started. It begins at
    // 200 because the 50 silent frames did not move it.
    loading->state = Pcm::State::ready;
    EXPECT_EQ(framesHeard(mixed(mixer, 10), 1).front(), 200);
    EXPECT_DOUBLE_EQ(mixer.positionMs(broken), 0);
    EXPECT_TRUE(mixer.takeEnds().empty());
}

TEST(Mixer, StopsAndChangesVolumeWithoutAClick) {
    Mixer mixer(rate);
    const auto voice = mixer.start(counting(2000), 0, 1, std::nullopt);
    mixer.setVolume(voice, 0.2);
    auto out = mixed(mixer, Mixer::rampFrames + 10);
    // A step may be at most 0.0025 a frame, where an immediate change of volume would jump from
    // 0.5 to 0.1.
    for (std::size_t i = 3; i < out.size(); i += 2) EXPECT_LE(std::abs(out[i] - out[i - 2]), 0.5f / 200);
    EXPECT_FLOAT_EQ(out.back(), 0.1f);

    mixer.stop(voice);
    out = mixed(mixer, Mixer::rampFrames + 10);
    EXPECT_GT(out[1], 0.09f);
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    for (std::size_t i = 3; i < out.size(); i += 2) EXPECT_LE(std::abs(out[i] - out[i - 2]), 0.5f / 200);
    EXPECT_TRUE(mixer.takeEnds().empty());
    EXPECT_DOUBLE_EQ(mixer.positionMs(voice), 0); // gone
}

TEST(Mixer, ClampsWhatSumsBeyondFullScale) {
    Mixer mixer(rate);
    for (int i = 0; i < 3; ++i) (void)mixer.start(counting(100), 0, 1, std::nullopt);
    const auto out = mixed(mixer, 10);
    // Three voices at 0.5 each sum to 1.5.
    EXPECT_FLOAT_EQ(out[1], 1.0f);
}

} // namespace
} // namespace vellmoor
