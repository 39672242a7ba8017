// A seeded monkey: the whole game on the headless host, handled roughly by a player who taps anywhere, presses
// whatever button is showing, drags, holds, leaves for a while, sets the device's date forward and back, and closes
// or kills the app. After every step the game must still stand: no exception, a finite power that is never
// negative, and a scene on screen. Every few steps, a short sequence of taps on close and OK buttons and on the tabs
// must bring it back to a main scene.
//
// VELLMOOR_MONKEY_STEPS sets the steps of each case (default: a short run for the test suite), VELLMOOR_MONKEY_SEED
// the first seed, VELLMOOR_MONKEY_RUNS the seeds of each case, VELLMOOR_MONKEY_VERBOSE=1 prints each step. A failure
// names the seed, the step and the last steps taken, so that it can be replayed.

#include "platform/headless/Harness.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/store/SaveKeys.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

enum class Start { early, middle, finished };

struct MonkeyCase {
    DeviceKind device;
    const char* deviceName;
    Start start;
    const char* startName;
};

std::int64_t setting(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoll(text, nullptr, 10);
}

SaveValue ints(std::vector<std::int64_t> values) {
    return SaveValue(std::move(values));
}

/// Several machines unlocked and levelled, the town half restored, some achievements counted.
SaveValues middleSave() {
    std::vector<std::int64_t> levels(16, 0);
    std::vector<std::int64_t> unlocked(16, 0);
    const int machineLevels[] = {0, 180, 140, 120, 90, 60, 40, 25, 10};
    for (int machine = 1; machine <= 8; ++machine) {
        levels[machine] = machineLevels[machine];
        unlocked[machine] = 1;
    }
    return {{"tutorial_flg", SaveValue(std::int64_t{2})},
            {"fukkou_lv", SaveValue(std::int64_t{6})},
            {"shoji_point", SaveValue(3.5e13)},
            {"charge_point", SaveValue(1e9)},
            {"lv", ints(levels)},
            {"kaihouFlg", ints(unlocked)},
            {"fukkou_bonus", ints({0, 2, 3, 1})},
            {"skill_lv_energy", SaveValue(std::int64_t{3})},
            {"skill_lv_tap", SaveValue(std::int64_t{2})},
            {"skill_lv_esa", SaveValue(std::int64_t{4})},
            {"skill_stock", ints({1, 2, 3, 1})},
            {"tassei_cnt", SaveValue(std::vector<double>{0, 5000, 40, 12, 300, 7, 2, 25, 6, 3, 1})},
            {"tassei_bonus", ints({0, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0})}};
}

/// Every machine at its top level, the town whole, the power at its ceiling.
SaveValues finishedSave() {
    std::vector<std::int64_t> levels(16, 2000);
    std::vector<std::int64_t> unlocked(16, 1);
    levels[0] = 0;
    unlocked[0] = 0;
    return {{"tutorial_flg", SaveValue(std::int64_t{2})},
            {"fukkou_lv", SaveValue(std::int64_t{17})},
            {"shoji_point", SaveValue(9.99999e77)},
            {"lv", ints(levels)},
            {"kaihouFlg", ints(unlocked)},
            {"tassei_cnt", SaveValue(std::vector<double>{0, 1e80, 1e7, 1e6, 1e6, 1e5, 1e4, 1e5, 1e4, 1e4, 1e4})}};
}

bool mainScene(const AppStatus& status) {
    return status.started &&
           (status.scene == "GameScene" || status.scene == "ZentaiScene" || status.scene == "TasseiScene");
}

/// A clip that a finger can reach: named, shown with all of its ancestors, taking input, and the topmost object
/// under its centre.
struct Button {
    std::string name;
    Point centre;
};

class Monkey {
public:
    Monkey(const MonkeyCase& which, std::uint64_t seed)
        : which(which), seed(seed), random(seed), harness(HarnessOptions{.dataDir = folder.path,
                                                                         .device = which.device,
                                                                         .seed = seed,
                                                                         .bundle = std::filesystem::current_path()},
                                                          gameEntry()) {
        if (which.start == Start::middle) harness.preset(middleSave());
        if (which.start == Start::finished) harness.preset(finishedSave());
    }

    void run(std::int64_t steps) {
        step("launch", [this] { harness.launch(); });
        for (std::int64_t index = 0; index < steps && !::testing::Test::HasFatalFailure(); ++index) {
            act();
            if (index % 8 == 7) step("escape", [this] { escape(); });
        }
        if (!::testing::Test::HasFatalFailure()) step("escape", [this] { escape(); });
    }

    std::int64_t framesRun = 0;

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }
    Point anywhere() { return {real(-10, Main::stageWidth + 10), real(-10, Main::stageHeight + 10)}; }

    void frames(int count) {
        harness.frames(count);
        framesRun += count;
    }

    /// One random action, and the frames after it.
    void act() {
        const int roll = pick(0, 99);
        if (!harness.running()) {
            step("launch", [this] { harness.launch(); });
        } else if (roll < 30) {
            const Point at = anywhere();
            step(describe("tap", at), [&] { harness.tap(at); });
        } else if (roll < 62) {
            const auto buttons = reachableButtons();
            if (verbose) {
                std::string names;
                for (const auto& button : buttons) names += button.name + " ";
                std::printf("buttons: %s\n", names.c_str());
            }
            if (buttons.empty()) return;
            const Button& button = buttons[static_cast<std::size_t>(pick(0, static_cast<int>(buttons.size()) - 1))];
            // Now and then a burst on one button, faster than any of its effects can finish.
            const int taps = pick(0, 4) == 0 ? pick(2, 25) : 1;
            const int gap = pick(0, 1);
            step("tap button " + button.name + " x" + std::to_string(taps), [&] {
                for (int tap = 0; tap < taps && harness.running(); ++tap) {
                    harness.tap(button.centre);
                    if (gap > 0) frames(gap);
                }
            });
        } else if (roll < 68) {
            const Point from = anywhere();
            const Point to = anywhere();
            step(describe("drag", from) + describe(" to", to), [&] { drag(from, to); });
        } else if (roll < 73) {
            const bool onButton = pick(0, 1) == 1;
            const auto buttons = onButton ? reachableButtons() : std::vector<Button>{};
            const Point at =
                buttons.empty()
                    ? anywhere()
                    : buttons[static_cast<std::size_t>(pick(0, static_cast<int>(buttons.size()) - 1))].centre;
            const int held = pick(15, 120);
            // Now and then the app is sent away with the finger still down, as a call coming in does.
            const double awayMidway = pick(0, 3) == 0 ? real(0.5, 1200) : 0;
            step(describe("hold " + std::to_string(held) + " frames, away " + std::to_string(awayMidway) + " s", at),
                 [&] {
                     harness.press(at);
                     frames(held / 2);
                     if (awayMidway > 0 && harness.running()) harness.away(awayMidway);
                     if (harness.running()) frames(held - held / 2);
                     if (harness.running()) harness.release(at);
                 });
        } else if (roll < 80) {
            const double spans[] = {real(0.5, 8), 899, real(900, 1500), real(3600, 4000), real(10800, 200000), 3e8};
            const double seconds = spans[pick(0, 5)];
            step("away " + std::to_string(seconds) + " s", [&] { harness.away(seconds); });
        } else if (roll < 84) {
            // The last: a device whose date fell back to the start of its calendar, and then came right again.
            const Milliseconds spans[] = {
                60'000, 3'600'000, 86'400'000, 30LL * 86'400'000, 400LL * 86'400'000, 56LL * 365 * 86'400'000};
            Milliseconds span = spans[pick(0, 5)] * (pick(0, 1) == 1 ? 1 : -1);
            // No device's date goes back before 1970 or on past 2100: a jump that would leave them goes the other way.
            constexpr Milliseconds earliest = 0;
            constexpr Milliseconds latest = 4'102'444'800'000;
            const Milliseconds wall = harness.clock().wallTime();
            if (wall + span < earliest || wall + span > latest) span = -span;
            step("wall clock " + std::to_string(span / 1000) + " s", [&] { harness.clock().shiftWallTime(span); });
        } else if (roll < 87) {
            step("quit and relaunch", [this] {
                // Only a scene that has started has taken over the power: before that, what it credited on its
                // way in is credited again at the next start.
                const AppStatus status = harness.state();
                const double before = mainScene(status) ? status.power : 0;
                harness.quit();
                if (pick(0, 1) == 1) harness.away(real(1, 2000));
                harness.launch();
                // Closing the app saves: nothing that was held is lost.
                const double after = harness.state().power;
                ASSERT_GE(after, before * (1 - 1e-12)) << "power lost over a quit\n" << context();
            });
        } else if (roll < 90) {
            step("kill and relaunch", [this] {
                harness.kill();
                harness.launch();
            });
        } else {
            const int count = pick(1, 200);
            step("frames " + std::to_string(count), [&] { frames(count); });
        }
        if (harness.running()) step("frames after", [this] { frames(pick(1, 12)); });
    }

    void drag(Point from, Point to) {
        harness.press(from);
        const int moves = pick(2, 12);
        for (int move = 1; move <= moves && harness.running(); ++move) {
            const double share = static_cast<double>(move) / moves;
            harness.move({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
            frames(1);
        }
        if (harness.running()) harness.release(to);
    }

    /// Taps close and OK buttons first, then the tabs, until a main scene rests without a popup.
    void escape() {
        static const std::vector<std::string> closing = {"toClose", "close_btn", "stop_btn", "toOk",
                                                         "ok",      "toSkip",    "toNext"};
        static const std::vector<std::string> tabs = {"toSetsubi", "toRobot", "toTassei"};
        for (int round = 0; round < 60; ++round) {
            if (!harness.running()) harness.launch();
            const AppStatus status = harness.state();
            if (mainScene(status) && status.popup == 0 && !status.interstitial) return;
            // Each round tries the next candidate, so that a button which does nothing now cannot hold up the rest.
            std::vector<Button> candidates;
            const auto buttons = reachableButtons();
            for (const auto* names : {&closing, &tabs}) {
                for (const auto& button : buttons) {
                    if (std::find(names->begin(), names->end(), button.name) != names->end())
                        candidates.push_back(button);
                }
            }
            const Button* chosen =
                candidates.empty() ? nullptr : &candidates[static_cast<std::size_t>(round) % candidates.size()];
            if (chosen != nullptr) {
                trail.push_back("  escape: tap " + chosen->name);
                harness.tap(chosen->centre);
            } else if (round % 4 == 3) {
                // The ending takes a tap anywhere once its movie has played.
                harness.tap({Main::stageWidth / 2.0, Main::stageHeight / 2.0});
            }
            frames(20);
            check();
        }
        const AppStatus status = harness.state();
        FAIL() << "stuck: no main scene after 60 rounds of closing taps; scene " << status.scene << ", popup "
               << status.popup << (status.interstitial ? ", interstitial" : "") << "\n"
               << context();
    }

    std::vector<Button> reachableButtons() {
        std::vector<Button> found;
        Stage* stage = harness.stage();
        if (stage == nullptr) return found;
        collect(*stage, *stage, found);
        return found;
    }

    /// Containers that take no input themselves may still hold buttons; one whose children take none is one target.
    void collect(Stage& stage, Container& parent, std::vector<Button>& found) {
        if (!parent.childrenTakeInput()) return;
        for (const auto& child : parent.children()) {
            if (!child->shown()) continue;
            auto* container = dynamic_cast<Container*>(child.get());
            if (container == nullptr) continue;
            if (child->takesInput() && !child->name().empty() && dynamic_cast<Clip*>(child.get()) != nullptr) {
                const Node* area = container->hitArea();
                const Rect box = area != nullptr ? area->stageBounds() : child->stageBounds();
                const Point centre{box.x + box.width / 2, box.y + box.height / 2};
                const Container* target = stage.targetAt(centre);
                if (box.width > 0 && box.height > 0 && target != nullptr && target->isWithin(*child))
                    found.push_back({child->name(), centre});
            }
            collect(stage, *container, found);
        }
    }

    template <class Action>
    void step(const std::string& what, Action&& action) {
        trail.push_back(what);
        if (trail.size() > 25) trail.pop_front();
        if (verbose && harness.running()) {
            const AppStatus status = harness.state();
            std::printf("%s | %s popup %d power %g\n", what.c_str(), status.scene.c_str(), status.popup, status.power);
        }
        try {
            action();
        } catch (const std::exception& error) {
            FAIL() << "exception: " << error.what() << "\n" << context();
        }
        check();
    }

    /// The game still stands: a finite power from 0 to its ceiling, and a scene within a bounded number of frames.
    void check() {
        if (!harness.running()) return;
        AppStatus status = harness.state();
        ASSERT_TRUE(std::isfinite(status.power) && status.power >= 0 && status.power <= SaveKeys::maxPower)
            << "power " << status.power << "\n"
            << context();
        for (int frame = 0; frame < 400 && status.scene.empty() && harness.running(); ++frame) {
            frames(1);
            status = harness.state();
        }
        ASSERT_TRUE(!harness.running() || !status.scene.empty()) << "no scene after 400 frames\n" << context();
    }

    [[nodiscard]] std::string describe(const std::string& what, Point at) const {
        std::ostringstream text;
        text << what << " at " << std::lround(at.x) << "," << std::lround(at.y);
        return text.str();
    }

    [[nodiscard]] std::string context() {
        std::ostringstream text;
        text << which.deviceName << " " << which.startName << ", seed " << seed << ", after " << framesRun
             << " frames, wall clock " << harness.clock().wallTime() / 1000 << " s; last steps:";
        for (const auto& line : trail) text << "\n  " << line;
        return text.str();
    }

    MonkeyCase which;
    std::uint64_t seed;
    std::mt19937_64 random;
    TempFolder folder;
    Harness harness;
    std::deque<std::string> trail;
    int verbose = static_cast<int>(setting("VELLMOOR_MONKEY_VERBOSE", 0));
};

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {};

TEST_P(MonkeyTest, GameStandsUpToRoughHandling) {
    const auto& which = GetParam();
    const std::int64_t steps = setting("VELLMOOR_MONKEY_STEPS", 60);
    const std::int64_t runs = setting("VELLMOOR_MONKEY_RUNS", 1);
    const auto first = static_cast<std::uint64_t>(setting("VELLMOOR_MONKEY_SEED", 1));
    const auto index = static_cast<std::uint64_t>(which.device) * 3 + static_cast<std::uint64_t>(which.start);
    std::int64_t total = 0;
    for (std::int64_t run = 0; run < runs && !HasFatalFailure(); ++run) {
        const std::uint64_t seed = first + index * 1000 + static_cast<std::uint64_t>(run);
        Monkey monkey(which, seed);
        monkey.run(steps);
        total += monkey.framesRun;
    }
    RecordProperty("frames", std::to_string(total));
    std::printf("monkey %s %s: %lld frames\n", which.deviceName, which.startName, static_cast<long long>(total));
}

constexpr MonkeyCase cases[] = {
    {DeviceKind::Linux, "linux", Start::early, "early"},
    {DeviceKind::Linux, "linux", Start::middle, "middle"},
    {DeviceKind::Linux, "linux", Start::finished, "finished"},
    {DeviceKind::Windows, "windows", Start::early, "early"},
    {DeviceKind::Windows, "windows", Start::middle, "middle"},
    {DeviceKind::Windows, "windows", Start::finished, "finished"},
    {DeviceKind::Android, "android", Start::early, "early"},
    {DeviceKind::Android, "android", Start::middle, "middle"},
    {DeviceKind::Android, "android", Start::finished, "finished"},
    {DeviceKind::Ios, "ios", Start::early, "early"},
    {DeviceKind::Ios, "ios", Start::middle, "middle"},
    {DeviceKind::Ios, "ios", Start::finished, "finished"},
};

INSTANTIATE_TEST_SUITE_P(Profiles, MonkeyTest, ::testing::ValuesIn(cases), [](const auto& info) {
    return std::string(info.param.deviceName) + "_" + info.param.startName;
});

} // namespace
} // namespace vellmoor
