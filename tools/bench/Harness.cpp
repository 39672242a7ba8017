/*
 * Measures each registered scene with Google Benchmark, once per screen size with drawing and once
 * as a bare step, then prints the figures beside their budgets. Registration objects fill the
 * registry while the program's statics are built, and runAll() turns the entries into benchmarks.
 * These append to two shared result lists, which printSummary() reads after the run. A frame or
 * step budget that is exceeded prints OVER but does not change the exit code, which comes from the
 * argument check or from reportBudgets().
 */
#include "Harness.h"

#include "BudgetReports.h"
#include "platform/graphics/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace vellmoor::bench {

namespace {

using Clock = std::chrono::steady_clock;

// `busiest` does not change how a scene is measured; it decides whether its row in the frame table
// is held against the screen's budgets.
struct Entry {
    std::string name;
    SceneMaker make;
    bool busiest;
};

// A local static is built on first use. Registration objects in other source files may be
// constructed before this file's own globals, so a plain global vector might not exist yet.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

/// A screen and what a frame on it may cost, in milliseconds.
struct Screen {
    int width;
    int height;
    double medianBudget;
    double percentileBudget;
};

constexpr Screen screens[] = {{640, 960, 3, 12}, {1080, 1920, 8, 35}};
// Held against the median alone; the 99th percentile of a step is printed without a verdict.
constexpr double stepBudget = 50; // microseconds

struct FrameResult {
    std::string scene;
    Screen screen;
    bool busiest;
    double first;
    double median;
    double percentile;
    double copy;
    int unchanged;
    int frames;
    /// Pictures turned into pixels again after the first frame: a raster cache too small for the scene redraws them.
    std::size_t redrawn;
};

struct StepResult {
    std::string scene;
    double median;
    double percentile;
};

// One row is added per call of a benchmark function, so repetitions asked for on the command line
// add rows of their own.
std::vector<FrameResult> frameResults;
std::vector<StepResult> stepResults;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Picks the nearest rank and does not interpolate. With 600 values and q 0.99, 0.99 * 599 + 0.5 is
// 593.51, so index 593 is taken and six values lie above it. No values give 0.
double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// At least 10 frames are run; text that is not a number reads as 0 and so also gives 10.
benchmark::IterationCount frameCount() {
    if (const char* frames = std::getenv("VELLMOOR_BENCH_FRAMES")) return std::max(10L, std::atol(frames));
    return 600; // half a minute at 20 frames a second: enough for a 99th percentile
}

// Scene and renderer are made anew for each call, so no pictures cached by an earlier benchmark
// make the first frame look cheaper.
void stepAndDraw(benchmark::State& state, const Entry& entry, Screen screen) {
    const std::unique_ptr<Scene> scene = entry.make();
    Renderer renderer;
    DrawList list;
    const auto frame = [&] {
        scene->step();
        list.clear();
        scene->draw(list);
        return renderer.render(list, screen.width, screen.height);
    };

    // The first frame draws every picture into pixels: that belongs to building the scene, and is reported apart.
    const Clock::time_point start = Clock::now();
    frame();
    const double first = millisecondsSince(start);

    const std::size_t pixelCount = static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height);
    std::vector<std::uint32_t> copy(pixelCount);
    std::vector<double> frames, copies;
    int unchanged = 0;
    // Read after the first frame, so that the difference at the end leaves out the pictures which
    // that frame had to draw.
    const std::size_t rastersBefore = renderer.rastersDrawn();
    for (auto _ : state) {
        const Clock::time_point frameStart = Clock::now();
        // A frame for which render() returns false is counted as unchanged, yet its time still
        // goes into the list. A scene that often stands still therefore gets a lower median, and
        // the skipped column tells how often that was.
        if (!frame()) ++unchanged;
        frames.push_back(millisecondsSince(frameStart));

        // The plain copy of the finished screen: what a host does at the least to show a frame.
        const Clock::time_point copyStart = Clock::now();
        // One copy from row 0 takes in the whole screen, which relies on the rows lying next to
        // each other without gaps. At 1080x1920 that is 2073600 pixels, or 8294400 bytes.
        std::memcpy(copy.data(), renderer.screen().row(0), pixelCount * sizeof(std::uint32_t));
        // Nothing reads the copy, so without these two calls the compiler could drop the memcpy
        // and the time would mean nothing.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        copies.push_back(millisecondsSince(copyStart));
    }
    // Done after the timed loop, so that encoding and writing the picture do not enter the
    // figures.
    if (const char* folder = std::getenv("VELLMOOR_BENCH_PICTURES")) {
        // The last frame, to look at: a scene that measures well but draws wrongly is no measurement.
        std::filesystem::create_directories(folder);
        std::string file = entry.name + "-" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
        // Spaces and commas become dashes one for one: "town, help open" gives "town--help-open".
        std::replace_if(
            file.begin(), file.end(), [](char c) { return c == ' ' || c == ','; }, '-');
        std::ofstream(std::filesystem::path(folder) / (file + ".png"), std::ios::binary) << renderer.screen().png();
    }
    // Filled by position, so the order here must match the fields of FrameResult; several
    // neighbours are doubles, and a swap would compile unnoticed.
    FrameResult result{entry.name,
                       screen,
                       entry.busiest,
                       first,
                       quantile(frames, 0.5),
                       quantile(frames, 0.99),
                       quantile(copies, 0.5),
                       unchanged,
                       static_cast<int>(frames.size()),
                       renderer.rastersDrawn() - rastersBefore};
    // The library's own time for an iteration covers the frame and the copy together, so the
    // separate figures are reported as counters.
    state.counters["median_ms"] = result.median;
    state.counters["p99_ms"] = result.percentile;
    state.counters["copy_ms"] = result.copy;
    state.counters["first_ms"] = result.first;
    frameResults.push_back(result);
}

void stepOnly(benchmark::State& state, const Entry& entry) {
    const std::unique_ptr<Scene> scene = entry.make();
    // One step is played before timing, so that work done only in the first step stays out of the
    // figures.
    scene->step();
    std::vector<double> steps;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scene->step();
        steps.push_back(millisecondsSince(start) * 1000);
    }
    StepResult result{entry.name, quantile(steps, 0.5), quantile(steps, 0.99)};
    state.counters["median_us"] = result.median;
    state.counters["p99_us"] = result.percentile;
    stepResults.push_back(result);
}

const char* verdict(bool within) {
    return within ? "within" : "OVER";
}

void printSummary() {
    std::printf(
        "\nFrames (step and draw), milliseconds; the plain copy of the finished screen timed in the same run\n");
    std::printf("%-44s %-10s %8s %8s %8s %8s %8s %8s %8s  %s\n", "scene", "screen", "median", "p99", "copy", "x copy",
                "first", "skipped", "redrawn", "budget (median / p99)");
    for (const FrameResult& r : frameResults) {
        const std::string size = std::to_string(r.screen.width) + "x" + std::to_string(r.screen.height);
        char budget[96] = "not a busiest scene";
        if (r.busiest)
            std::snprintf(budget, sizeof budget, "%g / %g: %s / %s", r.screen.medianBudget, r.screen.percentileBudget,
                          verdict(r.median <= r.screen.medianBudget),
                          verdict(r.percentile <= r.screen.percentileBudget));
        // "x copy" is the median frame over the median copy: 2.4 ms against 0.3 ms prints 8.0. A
        // copy time of 0 prints 0.0 instead of dividing by it.
        std::printf("%-44s %-10s %8.3f %8.3f %8.3f %8.1f %8.2f %4d/%-4d %8zu %s\n", r.scene.c_str(), size.c_str(),
                    r.median, r.percentile, r.copy, r.copy > 0 ? r.median / r.copy : 0.0, r.first, r.unchanged,
                    r.frames, r.redrawn, budget);
    }
    std::printf("\nA step without drawing, microseconds (budget %g)\n", stepBudget);
    for (const StepResult& r : stepResults)
        std::printf("%-44s %8.2f %8.2f  %s\n", r.scene.c_str(), r.median, r.percentile,
                    verdict(r.median <= stepBudget));
}

} // namespace

Registration::Registration(std::string name, SceneMaker make, bool busiest) {
    registry().push_back({std::move(name), std::move(make), busiest});
}

int runAll(int argc, char** argv) {
    // --budgets-only: no frames; --frames-only: none of the budgets measured in processes of their own.
    bool frameBudgets = true, otherBudgets = true;
    // The arguments are packed down in place behind the program name. With --frames-only and a
    // benchmark filter given, argc drops from 3 to 2 and only the filter is passed on. The bench's
    // own flags have to go, or the check for unrecognised arguments would stop the run.
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--budgets-only")
            frameBudgets = false;
        else if (argument == "--frames-only")
            otherBudgets = false;
        else
            argv[kept++] = argv[index];
    }
    argc = kept;
    const benchmark::IterationCount frames = frameCount();
    // The lambdas keep references to entries in the registry's vector until the benchmarks run, so
    // nothing may be registered from here on: a growing vector could move the entries. The screen
    // is captured by value.
    for (const Entry& entry : registry()) {
        for (const Screen& screen : screens) {
            const std::string name =
                "frame/" + entry.name + "/" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
            // A fixed iteration count also stops the library from calling the function several
            // times to find one, which would add a result row for each try.
            benchmark::RegisterBenchmark(
                name.c_str(), [&entry, screen](benchmark::State& state) { stepAndDraw(state, entry, screen); })
                ->Iterations(frames)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("step/" + entry.name).c_str(),
                                     [&entry](benchmark::State& state) { stepOnly(state, entry); })
            ->Iterations(frames)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    // Initialize takes out the flags that the library knows and lowers argc; anything still left
    // is an error and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (frameBudgets) {
        benchmark::RunSpecifiedBenchmarks();
        printSummary();
    }
    benchmark::Shutdown();
    // Output to a pipe or file is buffered, so it is flushed here to put the tables ahead of what
    // the processes of reportBudgets() print. With both flags given nothing is measured and the
    // exit code is 0.
    std::fflush(stdout);
    return otherBudgets ? reportBudgets() : 0;
}

} // namespace vellmoor::bench
