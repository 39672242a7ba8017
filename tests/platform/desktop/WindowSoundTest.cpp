#include "platform/desktop/Processes.h"
#include "platform/desktop/audio/MixerAudio.h"
#include "platform/graphics/Renderer.h"
#include "platform/headless/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace vellmoor {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t rate = mixerRate;
constexpr float musicVolume = 0.6F;
constexpr std::size_t musicOffset = rate / 10; // the power room's music starts 100 ms into its asset

std::vector<float> readFloats(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

/// The captured mix, in stereo frames, set against the power room's music at its volume.
struct Capture {
    std::vector<float> mix;   // interleaved stereo, as SDL's disk output writes it
    std::vector<float> music; // the decoded track
    [[nodiscard]] std::size_t frames() const { return mix.size() / 2; }
    [[nodiscard]] std::size_t musicFrames() const { return music.size() / 2; }

    /// The largest difference between the mix from frame `at` and the music from its frame `from`.
    [[nodiscard]] double misfit(std::size_t at, std::size_t from, std::size_t length) const {
        double worst = 0;
        for (std::size_t i = 0; i < length && at + i < frames() && from + i < musicFrames(); ++i) {
            for (std::size_t c = 0; c < 2; ++c) {
                const double heard = static_cast<double>(music[2 * (from + i) + c] * musicVolume);
                worst = std::max(worst, std::abs(static_cast<double>(mix[2 * (at + i) + c]) - heard));
            }
        }
        if (at + length > frames() || from + length > musicFrames()) return 1;
        return worst;
    }
    [[nodiscard]] double peak(std::size_t at, std::size_t length) const {
        double loudest = 0;
        for (std::size_t i = 2 * at; i < std::min(mix.size(), 2 * (at + length)); ++i) {
            loudest = std::max(loudest, std::abs(static_cast<double>(mix[i])));
        }
        return loudest;
    }
    /// The root mean square of what the mix holds beyond the music from `from`.
    [[nodiscard]] double excess(std::size_t at, std::size_t from, std::size_t length) const {
        double sum = 0;
        for (std::size_t i = 0; i < length; ++i) {
            for (std::size_t c = 0; c < 2; ++c) {
                const double d = static_cast<double>(mix[2 * (at + i) + c]) -
                                 static_cast<double>(music[2 * (from + i) + c] * musicVolume);
                sum += d * d;
            }
        }
        return std::sqrt(sum / static_cast<double>(2 * length));
    }
    /// The first frame from `at` that begins `length` frames no louder than `floor`.
    [[nodiscard]] std::optional<std::size_t> quietFrom(std::size_t at, std::size_t length, double floor) const {
        std::size_t run = 0;
        for (std::size_t i = at; i < frames(); ++i) {
            run = std::max(std::abs(mix[2 * i]), std::abs(mix[2 * i + 1])) <= floor ? run + 1 : 0;
            if (run == length) return i + 1 - length;
        }
        return std::nullopt;
    }
    [[nodiscard]] std::optional<std::size_t> loudFrom(std::size_t at, double floor) const {
        for (std::size_t i = at; i < frames(); ++i) {
            if (std::max(std::abs(mix[2 * i]), std::abs(mix[2 * i + 1])) > floor) return i;
        }
        return std::nullopt;
    }
};

constexpr double exact = 1e-5;

/// Where the music began, found by a stretch of it one second in, sample for sample; the search goes on from
/// `searched` as the capture grows.
std::optional<std::size_t> musicStart(const Capture& capture, std::size_t& searched) {
    for (; searched + 4 * rate < capture.frames(); ++searched) {
        for (std::size_t second = 1; second <= 3; ++second) {
            const std::size_t at = searched + second * rate;
            const std::size_t probe = musicOffset + second * rate;
            if (capture.misfit(at, probe, 1) < exact && capture.misfit(at, probe, 2048) < exact) return searched;
        }
    }
    return std::nullopt;
}

std::string seconds(std::size_t frames) {
    std::ostringstream out;
    out.precision(3);
    out << std::fixed << static_cast<double>(frames) / static_cast<double>(rate) << " s";
    return out.str();
}

/// The window's program on SDL's disk output, played by real clicks: the title runs into the power room and its
/// music, the settings button's sound over it, the sound switched off and on, the window hidden and shown again.
TEST(WindowSound, TheProgramsMixHoldsTheMusicAnEffectTheSwitchAndThePause) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    TempFolder temp;
    const auto data = temp.path / "data";
    const auto file = temp.path / "mix.raw";

    // A first save whose only difference from a new player's is the guided start taken: while it runs, the header's
    // buttons, the settings among them, take no taps.
    const auto preset = runProgram({builtProgram("vellmoor-drive").string(), "--data-dir", data.string()},
                                   "preset {\"tutorial_flg\":2}\n");
    ASSERT_EQ(preset.exitCode, 0) << preset.err;
    ASSERT_NE(preset.out.find("\"ok\":true"), std::string::npos) << preset.out;

    Capture capture;
    {
        // Decoding needs an output open; the dummy one does.
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        const std::string previous = asked ? asked : "";
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto audio = makeMixerAudio("assets/sound", [](std::string_view) {});
        if (asked) {
            ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
        auto decoded = decodeSoundFile("assets/sound/BristaneSound.ogg");
        ASSERT_TRUE(decoded);
        capture.music = std::move(*decoded);
    }

    // However it ends, the capture is kept for a look, with the window tests' pictures.
    struct Keep {
        std::filesystem::path file;
        ~Keep() {
            const auto output = builtProgram("test-output");
            std::error_code ignored;
            std::filesystem::create_directories(output, ignored);
            std::filesystem::copy_file(file, output / "window-sound.raw",
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
    } keep{file};
    std::optional<int> code;
    std::optional<std::size_t> start;
    {
        RunningProgram game(
            {builtProgram("vellmoor").string(), "--data-dir", data.string()},
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string(), "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_TRUE(game.started());
        const auto found = runProgram({"timeout", "15", "xdotool", "search", "--sync", "--name", "^Vellmoor$"});
        ASSERT_EQ(found.exitCode, 0) << found.err;
        const std::string window = std::to_string(std::stoul(found.out));
        const auto geometry = runProgram({"xdotool", "getwindowgeometry", "--shell", window});
        ASSERT_EQ(geometry.exitCode, 0) << geometry.err;
        int width = 0;
        int height = 0;
        std::istringstream lines(geometry.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        ASSERT_GT(width, 0);
        const auto click = [&](double x, double y) {
            const auto point = Renderer::stageToScreen(width, height).map(Point{x, y});
            const auto clicked =
                runProgram({"xdotool", "mousemove", "--window", window, std::to_string(std::lround(point.x)),
                            std::to_string(std::lround(point.y)), "click", "1"});
            ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
        };
        const auto xdotool = [&](const char* command) {
            const auto done = runProgram({"xdotool", command, window});
            ASSERT_EQ(done.exitCode, 0) << done.err;
        };

        // The title, then the power room with its music: heard in the capture as it grows.
        const auto deadline = std::chrono::steady_clock::now() + 25s;
        std::size_t searched = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(200ms);
            capture.mix = readFloats(file);
            if (!start) start = musicStart(capture, searched);
            // The curtain's steam over the music ends some two seconds and a half in.
            if (start && capture.frames() > *start + rate * 7 / 2) break;
        }
        ASSERT_TRUE(start) << "the power room's music is nowhere in the mix";
        click(50, 64); // the settings button: the popup opens with its sound
        std::this_thread::sleep_for(1500ms);
        click(360, 282); // the sound switch: off
        std::this_thread::sleep_for(1500ms);
        click(360, 282); // and on again
        std::this_thread::sleep_for(1500ms);
        // Without a window manager, taking the window off the screen is what minimising is to the program.
        xdotool("windowunmap");
        std::this_thread::sleep_for(1500ms);
        xdotool("windowmap");
        std::this_thread::sleep_for(1500ms);
        code = game.end();
    }
    EXPECT_EQ(code, std::optional<int>(0)) << "the program closes well on SIGTERM";

    capture.mix = readFloats(file);
    ASSERT_GT(capture.frames(), 10 * rate) << "the capture holds " << seconds(capture.frames());

    // The music, sample for sample, until the steam of the room's opening curtain joins it; and alone again after.
    const auto position = [&](std::size_t at) { return at - *start + musicOffset; }; // unpaused, in the music
    EXPECT_LT(capture.misfit(*start, musicOffset, rate / 2), exact);
    std::size_t alone = *start + 2 * rate;
    while (alone < *start + 4 * rate && capture.misfit(alone, position(alone), rate / 5) >= exact) alone += 64;
    ASSERT_LT(alone, *start + 4 * rate) << "the music is never heard alone after the curtain";
    std::cout << "music from " << seconds(*start) << " into the capture, alone again from " << seconds(alone) << "\n";

    // The effect: the mix departs from the music, with energy of its own on top of it.
    std::size_t tap = alone;
    while (tap < capture.frames() && capture.misfit(tap, position(tap), 1) < exact) ++tap;
    ASSERT_LT(tap + rate, capture.frames()) << "no effect over the music";
    const double effect = capture.excess(tap, position(tap), rate / 10);
    const double music = [&] { // the music's own level there
        double sum = 0;
        for (std::size_t i = 0; i < rate / 10; ++i) {
            const auto v = static_cast<double>(capture.music[2 * position(tap + i)] * musicVolume);
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(rate / 10));
    }();
    EXPECT_GT(effect, 0.01) << "the effect is heard";
    std::cout << "effect at " << seconds(tap) << ": " << effect << " RMS over music of " << music << "\n";

    // The switch: near-silence, while the music keeps its time.
    const auto quiet = capture.quietFrom(tap, rate / 2, 1e-4);
    ASSERT_TRUE(quiet) << "no silence after the switch";
    EXPECT_LT(*quiet - tap, 4 * rate);
    const auto loud = capture.loudFrom(*quiet, 1e-4);
    ASSERT_TRUE(loud) << "the sound never came back";
    EXPECT_GT(*loud - *quiet, rate) << "silent for " << seconds(*loud - *quiet);
    std::cout << "silent from " << seconds(*quiet) << " to " << seconds(*loud) << ", peak "
              << capture.peak(*quiet + rate / 10, *loud - *quiet - rate / 5) << " inside\n";
    std::optional<std::size_t> again;
    for (std::size_t at = *loud; at + rate / 10 < capture.frames() && at < *loud + rate && !again; at += 64) {
        if (capture.misfit(at, position(at), rate / 10) < exact) again = at;
    }
    ASSERT_TRUE(again) << "the music is not back where its time had carried it";
    std::cout << "music at its running place again from " << seconds(*again) << "\n";

    // The pause: true silence, then the music from where it stopped, and not from its start.
    const auto paused = capture.quietFrom(*again, rate / 2, 0);
    ASSERT_TRUE(paused) << "the music did not pause";
    const auto resumed = capture.loudFrom(*paused, 0);
    ASSERT_TRUE(resumed) << "the music did not come back";
    EXPECT_GT(*resumed - *paused, rate / 2);
    const std::size_t playedTo = position(*paused);
    std::size_t resumedAt = 0;
    double best = 1;
    for (std::size_t from = playedTo - rate / 5; from <= playedTo + rate / 50; ++from) {
        if (const double fit = capture.misfit(*resumed, from, 512); fit < best) {
            best = fit;
            resumedAt = from;
        }
    }
    EXPECT_LT(best, exact);
    EXPECT_LT(capture.misfit(*resumed, resumedAt, rate / 4), exact);
    EXPECT_GT(resumedAt, musicOffset + 3 * rate) << "it went on from its place, not from its start";
    std::cout << "paused at " << seconds(*paused) << " (" << seconds(playedTo) << " into the music), back at "
              << seconds(*resumed) << " from " << seconds(resumedAt) << " into it\n";
}

} // namespace
} // namespace vellmoor
