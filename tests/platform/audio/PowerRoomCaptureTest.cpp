#include "platform/desktop/audio/MixerAudio.h"
#include "system/sound/SoundMaster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace vellmoor {
namespace {

constexpr double musicVolume = 0.6;

/// The real sound service on the real back end, with SDL writing the mix to a file: the power room's music, a
/// tap over it, a pause and the return, then the switch to a scene without music.
TEST(PowerRoomCapture, MusicATapThePauseAndTheSwitchAreAllInTheMix) {
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("vellmoor-capture-" + std::to_string(::getpid()) + ".raw");
    std::vector<float> music;
    {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        const auto audio = makeMixerAudio("assets/sound", [](std::string_view line) { ADD_FAILURE() << line; });
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ASSERT_EQ(audio->driver(), "disk");
        auto decoded = decodeSoundFile("assets/sound/BristaneSound.ogg");
        ASSERT_TRUE(decoded);
        music = std::move(*decoded);

        Signal<> frames;
        SoundMaster sound(*audio, frames, 0);
        const auto run = [&](double seconds) { // frames of 50 ms, as the host runs them
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                audio->poll();
                frames.emit();
            }
        };
        run(0.3); // the effects decode at start-up
        sound.playBGM("bristane");
        run(0.8);
        sound.playSE("click");
        run(0.4);
        sound.chudanBGM();
        sound.chudanSEAll();
        run(0.5);
        sound.rePlayBGM();
        sound.rePlaySEAll();
        run(0.6);
        sound.stopBGM();
        run(0.4);
    }

    std::vector<float> mix;
    {
        std::ifstream in(capture, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        mix.resize(bytes.size() / sizeof(float));
        std::memcpy(mix.data(), bytes.data(), mix.size() * sizeof(float));
    }
    std::filesystem::remove(capture);
    const std::size_t frameCount = mix.size() / 2;
    const std::size_t musicFrames = music.size() / 2;
    // How far the mix from `at` differs from the music from `from`, at the music's volume, over `length` frames.
    const auto misfit = [&](std::size_t at, std::size_t from, std::size_t length) {
        double worst = 0;
        for (std::size_t i = 0; i < length && at + i < frameCount && from + i < musicFrames; ++i) {
            for (std::size_t c = 0; c < 2; ++c) {
                const float heard = music[2 * (from + i) + c] * static_cast<float>(musicVolume);
                worst = std::max(worst, static_cast<double>(std::abs(mix[2 * (at + i) + c] - heard)));
            }
        }
        return worst;
    };
    const auto firstSound = [&](std::size_t from) {
        while (from < frameCount && mix[2 * from] == 0 && mix[2 * from + 1] == 0) ++from;
        return from;
    };

    // The music begins 100 ms into its asset, sample for sample.
    const std::size_t start = firstSound(0);
    ASSERT_LT(start + mixerRate, frameCount);
    EXPECT_LT(misfit(start, mixerRate / 10, mixerRate / 2), 1e-6);

    // The tap: the mix departs from the music for a moment, and then is the music alone again.
    std::size_t tap = start;
    while (tap < frameCount && misfit(tap, tap - start + mixerRate / 10, 1) < 1e-6) ++tap;
    EXPECT_GT(tap - start, mixerRate / 2);
    EXPECT_LT(tap - start, mixerRate * 3 / 2);
    double tapPeak = 0;
    for (std::size_t i = tap; i < tap + mixerRate / 10; ++i) {
        tapPeak = std::max<double>(
            tapPeak, std::abs(mix[2 * i] - music[2 * (i - start + mixerRate / 10)] * static_cast<float>(musicVolume)));
    }
    EXPECT_GT(tapPeak, 0.1);

    // The pause: a stretch of silence, then the music again from where it was, and not from its start.
    std::size_t paused = tap + mixerRate / 4;
    while (paused < frameCount && (mix[2 * paused] != 0 || mix[2 * paused + 1] != 0)) ++paused;
    const std::size_t back = firstSound(paused);
    ASSERT_LT(back + mixerRate / 4, frameCount);
    EXPECT_GT(back - paused, mixerRate / 4);
    const std::size_t playedTo = paused - start + mixerRate / 10;
    std::size_t resumedAt = 0;
    double best = 1;
    for (std::size_t from = playedTo - mixerRate / 5; from <= playedTo; ++from) {
        if (const double fit = misfit(back, from, 512); fit < best) {
            best = fit;
            resumedAt = from;
        }
    }
    EXPECT_LT(best, 1e-6);
    EXPECT_GT(resumedAt, mixerRate); // a second and more into the piece
    EXPECT_LT(misfit(back, resumedAt, mixerRate / 4), 1e-6);

    // The switch: silence to the end.
    std::size_t stopped = back + mixerRate / 4;
    while (stopped < frameCount && (mix[2 * stopped] != 0 || mix[2 * stopped + 1] != 0)) ++stopped;
    EXPECT_GT(frameCount - stopped, mixerRate / 4);
    EXPECT_EQ(firstSound(stopped), frameCount);
}

} // namespace
} // namespace vellmoor
