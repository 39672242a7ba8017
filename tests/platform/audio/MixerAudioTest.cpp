#include "platform/desktop/audio/MixerAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <thread>

namespace vellmoor {
namespace {

constexpr int rate = 44100;
constexpr double musicSeconds = 4;
// The music's left channel counts its frames round this cycle, which 16-bit samples hold exactly.
constexpr int positionCycle = 25000;

/// Writes a 32-bit float stereo WAV. The decoder knows a file by its content, so the fixtures may carry the
/// name that assets have.
void writeWav(const std::filesystem::path& file, const std::vector<float>& stereo) {
    std::ofstream out(file, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(stereo.size() * sizeof(float));
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(3); // IEEE float
    put16(2);
    put32(rate);
    put32(rate * 8);
    put16(8);
    put16(32);
    out.write("data", 4);
    put32(bytes);
    out.write(reinterpret_cast<const char*>(stereo.data()), bytes);
}

/// The music's left channel tells its own frame number, round the cycle; its right channel is a quiet low tone.
std::vector<float> music() {
    const int frames = static_cast<int>(musicSeconds * rate);
    std::vector<float> stereo;
    for (int i = 0; i < frames; ++i) {
        stereo.push_back(static_cast<float>(i % positionCycle) / 32768.0f);
        stereo.push_back(0.2f * static_cast<float>(std::sin(2 * std::numbers::pi * 220 * i / rate)));
    }
    return stereo;
}

/// A bell-like 1 kHz tone, on the right only.
std::vector<float> effect() {
    std::vector<float> stereo;
    for (int i = 0; i < rate / 4; ++i) {
        stereo.push_back(0);
        stereo.push_back(0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000 * i / rate)));
    }
    return stereo;
}

struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vellmoor-audio-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
};

/// Runs the host's side for a while: polls between frames of 50 ms.
void frames(MixerAudio& audio, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        audio.poll();
    }
}

class ScopedDriver {
public:
    explicit ScopedDriver(const char* driver, const std::filesystem::path& file = {}) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty()) ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~ScopedDriver() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    ScopedDriver(const ScopedDriver&) = delete;
    ScopedDriver& operator=(const ScopedDriver&) = delete;
};

TEST(MixerAudio, WithoutADeviceMissingAndDamagedAssetsAreLoggedByNameAndPlaySilently) {
    Folder folder;
    { std::ofstream(folder.path / "Broken.ogg") << "OggS, but not really"; }
    const ScopedDriver none("no-such-output");
    std::vector<std::string> lines;
    const auto audio = makeMixerAudio(folder.path, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(audio->driver(), "dummy");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("no sound device"), std::string::npos);

    int ends = 0;
    const auto missing = audio->load("Absent")->play({.startMs = 30, .onEnd = [&] { ++ends; }});
    const auto broken = audio->load("Broken")->play({.loopFromMs = 0.0, .onEnd = [&] { ++ends; }});
    const auto outside = audio->load("../Broken")->play({});
    frames(*audio, 0.3);

    const auto logged = [&](std::string_view name) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("sound " + std::string(name) + ":") != std::string::npos;
        });
    };
    EXPECT_EQ(logged("Absent"), 1);
    EXPECT_EQ(logged("Broken"), 1);
    EXPECT_EQ(logged("../Broken"), 1);
    EXPECT_EQ(ends, 0);
    EXPECT_DOUBLE_EQ(missing->position(), 30);
}

TEST(MixerAudio, DummyOutputKeepsTimeAndReportsEndsBetweenFrames) {
    Folder folder;
    writeWav(folder.path / "Tick", effect()); // a name without the extension is not the asset
    writeWav(folder.path / "Tick.ogg", effect());
    const ScopedDriver dummy("dummy");
    const auto audio = makeMixerAudio(folder.path, [](std::string_view) {});
    const auto tick = audio->load("Tick");

    int ends = 0;
    std::unique_ptr<SoundChannel> looping;
    looping = tick->play({.loopFromMs = 200.0, .onEnd = [&] {
                              if (++ends == 3) looping.reset(); // a listener may drop its own channel
                          }});
    frames(*audio, 0.6);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(looping, nullptr);
}

/// Drives the back end as the game does, with SDL writing the mix to a file, and reads the file back.
TEST(MixerAudio, DiskCaptureShowsMusicAnEffectTheSwitchToSilenceAndTheResume) {
    Folder folder;
    writeWav(folder.path / "Music.ogg", music());
    writeWav(folder.path / "Effect.ogg", effect());
    const std::filesystem::path capture = folder.path / "capture.raw";
    constexpr double musicVolume = 0.6;

    double stoppedAt = 0;
    {
        const ScopedDriver disk("disk", capture);
        const auto audio = makeMixerAudio(folder.path, [](std::string_view) {});
        ASSERT_EQ(audio->driver(), "disk");
        const auto musicSound = audio->load("Music");
        const auto effectSound = audio->load("Effect");
        frames(*audio, 0.2); // decoded ahead of the first play

        auto channel = musicSound->play({.startMs = 100, .volume = musicVolume, .loopFromMs = 100.0});
        // Counted from the sound's own start; the mixing thread may already have played a little of it.
        EXPECT_GE(channel->position(), 100);
        EXPECT_LT(channel->position(), 150);
        frames(*audio, 0.5);
        const auto tap = effectSound->play({});
        frames(*audio, 0.5);
        stoppedAt = channel->position();
        EXPECT_GT(stoppedAt, 500);
        channel.reset();
        frames(*audio, 0.6);
        channel = musicSound->play({.startMs = std::floor(stoppedAt), .volume = musicVolume, .loopFromMs = 100.0});
        frames(*audio, 0.5);
    }

    std::vector<float> samples;
    {
        std::ifstream in(capture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        samples.resize(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    }
    const auto frameCount = static_cast<int>(samples.size() / 2);
    const auto left = [&](int frame) { return samples[2 * static_cast<std::size_t>(frame)]; };
    const auto right = [&](int frame) { return samples[2 * static_cast<std::size_t>(frame) + 1]; };
    const auto musicFrame = [&](int i) { return static_cast<int>(std::lround(left(i) / musicVolume * 32768.0)); };
    const auto cycled = [](long frame) { return static_cast<int>(frame % positionCycle); };
    const auto firstSound = [&](int from) {
        while (from < frameCount && left(from) == 0 && right(from) == 0) ++from;
        return from;
    };

    // The music starts 100 ms into its sound and runs on frame by frame.
    const int start = firstSound(0);
    ASSERT_LT(start, frameCount);
    EXPECT_EQ(musicFrame(start), rate / 10);
    int i = start;
    while (i + 1 < frameCount && musicFrame(i + 1) == cycled(musicFrame(i) + 1)) ++i;
    const int playedTo = rate / 10 + (i - start);
    // It glides out where it was stopped: not before the position was read, and soon after, however busy the
    // machine is.
    EXPECT_GE(playedTo / 44.1, stoppedAt - 1);
    EXPECT_LE(playedTo / 44.1, stoppedAt + 100);

    // Over it, the effect: the right channel carries more than the music's quiet tone.
    float loudest = 0;
    for (int j = start; j < i; ++j) loudest = std::max(loudest, std::abs(right(j)));
    EXPECT_GT(loudest, 0.2f * musicVolume + 0.25f);

    // Silence after the switch: not a sample of sound until the music comes back.
    const int silenceFrom = i + 300;
    const int resumed = firstSound(silenceFrom);
    EXPECT_GT((resumed - silenceFrom) / 44.1, 300);

    // The music comes back at the position where it was stopped, and plays on.
    ASSERT_LT(resumed + 100, frameCount);
    EXPECT_EQ(musicFrame(resumed), cycled(std::lround(std::floor(stoppedAt) * 44.1)));
    EXPECT_EQ(musicFrame(resumed + 100), cycled(musicFrame(resumed) + 100));
}

} // namespace
} // namespace vellmoor
