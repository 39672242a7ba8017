/*
 * Times launches, frames and scene switches of a game that runs on the headless host in this
 * process, and samples the memory that the process holds. frame() is what the longer measures are
 * built from: switchTo() plays it until the new scene shows uncovered, and memoryOverSwitches()
 * plays switches and some frames after each. The game's state is read partly through the harness
 * and partly through the Main singleton, so a measure works on the one game that the process runs.
 * launch() and frame() draw into the same list and renderer.
 */
#include "Budgets.h"

#include "runtime/display/Stage.h"
#include "system/scene/Loading.h"
#include "system/scene/SceneController.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// In an AddressSanitizer build the sanitizer's allocator replaces malloc, so memoryNow() asks it
// for the heap figure instead of mallinfo2().
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vellmoor::bench {

namespace {

/// A minute of the game's time at its frame rate: no switch of the game takes this long.
constexpr int mostSwitchFrames = 1200;
/// Frames of a switch after which an advert that shows is closed: more than any switch takes without one.
constexpr int advertPatience = 60;
/// Frames that a scene plays after it shows, so that what it makes in its first moments is counted too.
constexpr int framesAfterShowing = 10;

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper of the
// two middle values: of 1, 2, 3, 4 it gives 3. Nothing to sort gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

SceneController& scenes() {
    auto* main = Main::getInstance();
    if (!main || !main->sceneController) throw std::runtime_error("the game has no scene controller");
    return *main->sceneController;
}

} // namespace

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The parameter has been moved from and hides the member of the same name, so every read here goes
// through this->options. The member must stay declared before `game`, whose construction reads it.
DrawnGame::DrawnGame(Options options)
    : options(std::move(options)), game(HarnessOptions{.dataDir = this->options.dataDir,
                                                       .screen = this->options.screen,
                                                       .bundle = this->options.bundle},
                                        gameEntry(this->options.scenes)) {
    if (!this->options.save.empty()) game.preset(this->options.save);
}

double DrawnGame::launch() {
    const Clock::time_point start = Clock::now();
    game.launch();
    list = game.stage()->drawList();
    drawing.render(list, options.screen.width, options.screen.height);
    return millisecondsSince(start);
}

// lastStep is stored before the drawing starts, so that switchTo() can split the build frame into
// step and drawing. The stage is checked after the step, because the step may be what ends the
// game.
double DrawnGame::frame() {
    const Clock::time_point start = Clock::now();
    game.frames(1);
    lastStep = millisecondsSince(start);
    if (!game.stage()) throw std::runtime_error("the game ended itself");
    list = game.stage()->drawList();
    drawing.render(list, options.screen.width, options.screen.height);
    return millisecondsSince(start);
}

// Looks for the cover by its type among Main's direct children; one nested deeper would not be
// found. Without a Main the answer is false.
bool DrawnGame::covered() const {
    const auto* main = Main::getInstance();
    if (!main) return false;
    const auto& children = main->children();
    return std::any_of(children.begin(), children.end(),
                       [](const auto& child) { return dynamic_cast<const Loading*>(child.get()) != nullptr; });
}

SwitchTiming DrawnGame::switchTo(std::optional<vellmoor::Scene> scene) {
    SwitchTiming timing;
    const Clock::time_point start = Clock::now();
    if (scene) {
        scenes().toScene(*scene, false);
        game.stage()->settle();
    }
    // Only a change from no current scene to one is timed as the build. If a scene is already
    // current here, build and buildStep stay 0.
    bool built = scenes().currentScene() != nullptr;
    std::vector<double> coverFrames;
    while (timing.shown == 0) {
        // An advert that holds the cover is closed as a player would close it.
        if (timing.frames > advertPatience && game.state().interstitial) {
            // A tap that fails with DriveError is dropped, and the next pass tries again while the
            // interstitial still shows. The first try comes once 61 frames have been played, about
            // three seconds at 20 frames a second.
            try {
                game.tap(game.pointOf("/InterAdMC.close_btn"));
            } catch (const DriveError&) {
            }
        }
        // Raised before it is compared, so 1200 frames are played and the next pass throws.
        if (++timing.frames > mostSwitchFrames) {
            const auto state = game.state();
            throw std::runtime_error(
                std::string("the switch to ") + std::string(scene ? sceneName(*scene) : "the first scene") +
                " did not end; the interstitial " + (state.interstitial ? "shows" : "is away") + ", the promotion " +
                (state.promotion ? "shows" : "is away") + ", the wall " + (state.wall ? "shows" : "is away"));
        }
        // Read before the frame, since the frame may change it. Only a turn from false to true
        // sets `started`; a flag that is already true at the request does not. The build frame and
        // the starting frame are kept out of the cover median, as they do more than move the
        // cover.
        const bool wasStarted = scenes().is_start();
        const double took = frame();
        bool plain = wasStarted || timing.started == 0;
        if (!built && scenes().currentScene()) {
            built = true;
            timing.build = took;
            timing.buildStep = lastStep;
            plain = false;
        }
        if (!wasStarted && scenes().is_start()) {
            timing.started = millisecondsSince(start);
            plain = false;
        }
        if (scenes().is_start() && !covered()) timing.shown = millisecondsSince(start);
        if (plain) coverFrames.push_back(took);
    }
    timing.coverFrame = median(coverFrames);
    return timing;
}

// The second number in statm is the resident size in pages: 25000 pages of 4096 bytes give 102.4,
// as a megabyte here is 1e6 bytes. If the file cannot be read, `resident` is 0.
MemorySample memoryNow() {
    MemorySample sample;
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    sample.resident = static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
#if defined(__SANITIZE_ADDRESS__)
    sample.heap = static_cast<double>(__sanitizer_get_current_allocated_bytes()) / 1e6;
#else
    // Large blocks that malloc maps on their own are missing from uordblks, so hblkhd is added.
    const auto heap = ::mallinfo2();
    sample.heap = static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
#endif
    return sample;
}

// `order` must not be empty and `sampleEvery` must not be 0, as both are divisors. Counting starts
// at 1: with three scenes, six further switches show indexes 1, 2, 0, 1, 2, 0. With `sampleEvery`
// 3 both samples then follow scene 0, so they compare like with like.
MemoryRun memoryOverSwitches(DrawnGame& game, const std::vector<vellmoor::Scene>& order, int switches,
                             int sampleEvery) {
    const auto show = [&](vellmoor::Scene scene) {
        game.switchTo(scene);
        for (int frame = 0; frame < framesAfterShowing; ++frame) game.frame();
    };
    MemoryRun run;
    for (const auto scene : order) show(scene);
    run.visited = memoryNow();
    for (int done = 1; done <= switches; ++done) {
        show(order[static_cast<std::size_t>(done) % order.size()]);
        if (done % sampleEvery == 0) run.later.push_back(memoryNow());
    }
    return run;
}

} // namespace vellmoor::bench
