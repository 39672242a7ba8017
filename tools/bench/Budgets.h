#pragma once

// The measures of the budgets that are not a frame's: a launch, a scene switch, the memory that a run holds and the
// work that a minimised window still does. Each works on a game that it is handed, so that a test can hand it one
// with a fault put in and see the fault in the figure.

#include "platform/graphics/Renderer.h"
#include "platform/headless/Harness.h"
#include "system/Main.h"
#include "system/scene/Scene.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vellmoor {
class DesktopHost;
}

namespace vellmoor::bench {

using Clock = std::chrono::steady_clock;

[[nodiscard]] double millisecondsSince(Clock::time_point start);

/// What one scene switch cost, in milliseconds of real time, each frame stepped and drawn as a host would.
struct SwitchTiming {
    /// The frame in which the new scene is made and put under the cover, with its picture.
    double build = 0;
    /// Of which the step, which makes the scene; the rest is drawing it.
    double buildStep = 0;
    /// From the request to the drawn frame in which the scene starts, under the opening cover.
    double started = 0;
    /// From the request to the first drawn frame without the cover: the scene's own first picture.
    double shown = 0;
    /// The frames that the switch took, each stepped and drawn.
    int frames = 0;
    /// The median of those frames that only moved the cover on, stepped and drawn.
    double coverFrame = 0;
};

/// The real game on the headless host, every frame drawn at a screen size as a window would draw it.
class DrawnGame {
public:
    struct Options {
        std::filesystem::path dataDir;
        /// The folder that holds assets/ and textfile/.
        std::filesystem::path bundle;
        SaveValues save;
        /// In place of the game's own scenes, when given.
        Main::SceneRegistrar scenes;
        ScreenSize screen{640, 960};
    };

    explicit DrawnGame(Options options);

    /// Launches and draws the first picture, as a host does right after it made the app. Milliseconds.
    double launch();
    /// One frame, stepped and then drawn. Milliseconds.
    double frame();
    /// Asks for a scene, or with none waits for the switch under way (the launch's), and plays frames until the scene
    /// shows without the cover. Throws when the switch does not end within a minute of the game's time.
    SwitchTiming switchTo(std::optional<vellmoor::Scene> scene);

    [[nodiscard]] Harness& harness() { return game; }
    [[nodiscard]] const Renderer& renderer() const { return drawing; }

private:
    [[nodiscard]] bool covered() const;

    double lastStep = 0;

    Options options;
    Harness game;
    Renderer drawing;
    DrawList list;
};

/// The memory that the process holds, in megabytes.
struct MemorySample {
    /// Resident pages, as the system counts them.
    double resident = 0;
    /// Bytes that the program has allocated and not freed.
    double heap = 0;
};
[[nodiscard]] MemorySample memoryNow();

struct MemoryRun {
    /// Once every scene in the order has been shown.
    MemorySample visited;
    /// After each `sampleEvery` further switches.
    std::vector<MemorySample> later;
};

/// Shows every scene of `order` once, then switches `switches` more times round the same order, each switch played
/// until the scene shows and a few frames on.
MemoryRun memoryOverSwitches(DrawnGame& game, const std::vector<vellmoor::Scene>& order, int switches, int sampleEvery);

/// What a desktop host did over a stretch of real time.
struct HostWork {
    int frames = 0;
    int pictures = 0;
    /// CPU time of the thread that runs the host's loop, and of the whole process.
    double hostCpu = 0;
    double processCpu = 0;
    double seconds = 0;
    /// CPU milliseconds of each thread, by the name that the thread gave itself, where it is above nothing.
    std::map<std::string, double> threads;
};

struct IdleRun {
    /// From making the host (display, window, art) to its first picture shown, in milliseconds.
    double firstPicture = 0;
    HostWork shown;
    /// While minimised, or, unless `minimise`, over the same stretch with the window left as it is.
    HostWork away;
    bool deactivated = false;
};

/// Runs a desktop host on this thread with the app that `launch` makes, on the display that DISPLAY names: lets it
/// settle, counts a stretch shown, minimises the window (unless not `minimise`), counts a stretch away, restores and
/// closes it.
/// `shown` is told of the first picture at once, from the watching thread, so that a caller can time it from outside.
IdleRun idleWork(const std::filesystem::path& dataDir, const std::filesystem::path& bundle, const AppFactory& launch,
                 bool minimise, std::chrono::milliseconds stretch, const std::function<void()>& shown = {});

} // namespace vellmoor::bench
