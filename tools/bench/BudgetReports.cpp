// The budgets that are not a frame's, each measured in processes of its own so that "the first time" starts from
// nothing: no art parsed, no picture drawn, no text set.
#include "BudgetReports.h"

#include "Budgets.h"
#include "VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Handed on to the measuring processes, which is how a DISPLAY set in reportIdle reaches the
// desktop host.
extern char** environ;

namespace vellmoor::bench {

namespace {

using vellmoor::Scene;

// The launch and build budgets are in milliseconds, the memory budget in megabytes.
constexpr double launchBudget = 400;
constexpr double firstBuildBudget = 200;
constexpr double laterBuildBudget = 30;
constexpr double memoryBudget = 150;
/// What the switches after the first stretch may add and still count as no growth, in megabytes: for the bytes
/// allocated, rounding; for the resident pages, the allocator's slack among small blocks. Far below any leak of a
/// scene, which grows by its size at every switch.
constexpr double allocatedAllowance = 1;
constexpr double residentAllowance = 4;
// With a sample every 50 of 200 switches, growth is read from the sample at 50 to the one at 200,
// that is over 150 switches.
constexpr int memorySwitches = 200;
constexpr int memorySampleEvery = 50;
// Both run counts are odd, so the median is a value that was really measured and one slow run
// cannot set it.
constexpr int launchRuns = 5;
constexpr int sceneRuns = 3;

// Sets the order of the rows in the scene table and the order in which the memory run visits the
// scenes.
constexpr Scene everyScene[] = {Scene::TitleScene, Scene::GameScene, Scene::ZentaiScene, Scene::TasseiScene,
                                Scene::EndingScene};

// Taken while the globals are initialised, before any work of the launch; the times that
// launchChild reports itself count from here.
const Clock::time_point processEntered = Clock::now();

// Takes the outcome of a comparison; the callers compare with <=, so a value equal to its budget
// is within it.
const char* verdict(bool within) {
    return within ? "within" : "OVER";
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values, so 1, 2,
// 3, 4 gives 3, and an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// A player well into the game: the tutorial done, some machines running, town pages open.
SaveValues playerSave() {
    // Indexed by machine number. Machines 1 to 8 get the levels 72, 64 and so on down to 16; slot
    // 0 and slots 9 to 15 stay at zero.
    std::vector<std::int64_t> levels(16, 0), unlocked(16, 0);
    for (int machine = 1; machine <= 8; ++machine) {
        levels[static_cast<std::size_t>(machine)] = 80 - machine * 8;
        unlocked[static_cast<std::size_t>(machine)] = 1;
    }
    return {{"lv", levels},
            {"kaihouFlg", unlocked},
            {"fukkou_lv", std::int64_t{9}},
            {"tutorial_flg", std::int64_t{2}},
            {"review_flg", std::int64_t{2}}};
}

// The process id keeps measuring processes apart. An old folder of that name is cleared first,
// because a run that ended in an exception leaves its folder behind and ids come round again; a
// leftover save would spoil a first launch.
std::filesystem::path freshFolder(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("vellmoor-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

// The bundle is looked for in the current directory, which a measuring process inherits from the
// one that started it.
DrawnGame::Options gameOptions(const std::filesystem::path& folder, ScreenSize screen = {640, 960}) {
    return {.dataDir = folder, .bundle = std::filesystem::current_path(), .save = playerSave(), .screen = screen};
}

/// The plain copy of the finished screen, in milliseconds: the least that a host does to show a frame.
double plainCopy(const Renderer& renderer) {
    const Bitmap& screen = renderer.screen();
    const std::size_t pixels = static_cast<std::size_t>(screen.width()) * static_cast<std::size_t>(screen.height());
    // The vector is filled with zeros here, so the first timed copy does not also pay for touching
    // new memory.
    std::vector<std::uint32_t> copy(pixels);
    std::vector<double> times;
    for (int run = 0; run < 21; ++run) {
        const Clock::time_point start = Clock::now();
        // A single copy from row 0 relies on the rows lying one after another without padding, at
        // four bytes a pixel.
        std::memcpy(copy.data(), screen.row(0), pixels * sizeof(std::uint32_t));
        // Makes the compiler treat the copy as used; otherwise it could drop the work that is
        // being timed.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

void say(const std::string& line) {
    std::cout << line << std::endl; // flushed: the parent times its arrival
}

// reportScenes reads these numbers by position: 0 build, 1 started, 2 shown, 3 frames, 4
// coverFrame, 5 buildStep. A change of order here must be made there too.
std::string timingLine(const char* what, const SwitchTiming& t) {
    std::ostringstream line;
    line << what << ' ' << t.build << ' ' << t.started << ' ' << t.shown << ' ' << t.frames << ' ' << t.coverFrame
         << ' ' << t.buildStep;
    return line.str();
}

// The order of the reports is part of the measurement, since the parent notes when each line
// arrives. "picture" is sent before the switch goes on, and the copy is timed last, so that it
// adds nothing to the title's time.
int launchChild() {
    const auto folder = freshFolder("launch");
    DrawnGame game(gameOptions(folder));
    const double launch = game.launch();
    say("picture " + std::to_string(millisecondsSince(processEntered)) + " " + std::to_string(launch));
    game.switchTo(std::nullopt);
    say("title " + std::to_string(millisecondsSince(processEntered)));
    say("copy " + std::to_string(plainCopy(game.renderer())));
    std::filesystem::remove_all(folder);
    return 0;
}

// Measures one scene twice in one process: "first" with nothing of it built yet, "after" once it
// has been left and entered again.
int sceneChild(int token, ScreenSize screen) {
    const auto scene = static_cast<Scene>(token);
    const auto folder = freshFolder("scene");
    DrawnGame game(gameOptions(folder, screen));
    game.launch();
    // The launch's own switch is the title's first build.
    const SwitchTiming title = game.switchTo(std::nullopt);
    // The launch already builds the title, so asking for it again would not be a first build. Its
    // timing comes from the launch's own switch, and the game scene serves as the place to leave
    // to; the other scenes leave to the title.
    if (scene == Scene::TitleScene) {
        say(timingLine("first", title));
        game.switchTo(Scene::GameScene);
        say(timingLine("after", game.switchTo(Scene::TitleScene)));
    } else {
        say(timingLine("first", game.switchTo(scene)));
        game.switchTo(Scene::TitleScene);
        say(timingLine("after", game.switchTo(scene)));
    }
    say("copy " + std::to_string(plainCopy(game.renderer())));
    std::filesystem::remove_all(folder);
    return 0;
}

int memoryChild() {
    const auto folder = freshFolder("memory");
    DrawnGame game(gameOptions(folder));
    game.launch();
    game.switchTo(std::nullopt);
    const std::vector<Scene> order(std::begin(everyScene), std::end(everyScene));
    const MemoryRun run = memoryOverSwitches(game, order, memorySwitches, memorySampleEvery);
    // Resident first, then heap; reportMemory reads both this line and the "later" lines by that
    // position.
    say("visited " + std::to_string(run.visited.resident) + " " + std::to_string(run.visited.heap));
    for (const MemorySample& sample : run.later)
        say("later " + std::to_string(sample.resident) + " " + std::to_string(sample.heap));
    say("copy " + std::to_string(plainCopy(game.renderer())));
    std::filesystem::remove_all(folder);
    return 0;
}

#if defined(VELLMOOR_BENCH_DESKTOP)
int idleChild() {
    const auto folder = freshFolder("idle");
    // The callback sends "shown" while the host is still running, so the parent can time its
    // arrival; the other lines follow when the whole run is over.
    const IdleRun run = idleWork(folder, std::filesystem::current_path(), gameEntry().launch, true,
                                 std::chrono::seconds(3), [] { say("shown"); });
    const auto work = [](const char* what, const HostWork& w) {
        std::ostringstream line;
        line << what << ' ' << w.frames << ' ' << w.pictures << ' ' << w.hostCpu << ' ' << w.processCpu << ' '
             << w.seconds;
        say(line.str());
        // The thread's name goes last because it may contain spaces; runChild keeps what follows
        // the numbers as one text.
        for (const auto& [name, cpu] : w.threads)
            say(std::string("thread-") + what + ' ' + std::to_string(cpu) + ' ' + name);
    };
    // The second number tells whether the window was really deactivated, without which the figures
    // for the time away prove nothing.
    say("picture " + std::to_string(run.firstPicture) + " " + (run.deactivated ? "1" : "0"));
    work("work-shown", run.shown);
    work("work-away", run.away);
    std::filesystem::remove_all(folder);
    return 0;
}
#endif

/// A line of a child's output, and when it arrived, in milliseconds from just before the child was started.
struct Arrival {
    double at;
    std::string word;
    std::vector<double> numbers;
    /// What follows the numbers.
    std::string rest;
};

// Runs this same program again as a measuring process and collects its lines with their arrival
// times. Returns once the process has ended, and throws if it could not be started, was killed by
// a signal or exited with anything but 0.
std::vector<Arrival> runChild(const std::vector<std::string>& arguments) {
    std::array<int, 2> out{};
    if (::pipe(out.data()) != 0) throw std::runtime_error("no pipe for a measuring process");
    std::vector<std::string> all{"/proc/self/exe", "--budget-child"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, which must stay unchanged until the process
    // is started. The list has to end with a null pointer.
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Errors go to a file and not to a second pipe, so there is one stream to read and the child
    // cannot block on a full one that nobody empties. The children run one after another, so one
    // name per parent is enough.
    const auto log = std::filesystem::temp_directory_path() / ("vellmoor-bench-child-" + std::to_string(::getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the reading end is closed and standard output becomes the writing end of the
    // pipe.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    // Taken before the spawn, so that the arrival times include creating and loading the process.
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        throw std::runtime_error("cannot start a measuring process");
    }
    std::vector<Arrival> lines;
    std::string pending;
    char buffer[4096];
    // The read reports the end once every writing end is closed. That is why the parent closes its
    // own copy above; with it open, this loop would wait forever after the child's exit.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        const double at = millisecondsSince(start);
        pending.append(buffer, static_cast<std::size_t>(got));
        // One read may bring several lines or part of one. Lines that arrive together share a
        // time, and an unfinished line waits in `pending` and takes the time of the read that
        // completes it.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::istringstream words(pending.substr(0, end));
            Arrival arrival{at, {}, {}, {}};
            words >> arrival.word;
            for (double number; words >> number;) arrival.numbers.push_back(number);
            // The number loop ends by failing, and a failed stream reads nothing more. Clearing it
            // lets the remaining text be taken: "thread-work-shown 1.25 pool" gives the number
            // 1.25 and the rest "pool".
            words.clear();
            std::getline(words >> std::ws, arrival.rest);
            lines.push_back(std::move(arrival));
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A process killed by a signal has no exit code, so that is checked first. The message carries
    // the last 2000 characters of the child's errors, where the cause of the failure stands.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream reason(log);
        std::string text((std::istreambuf_iterator<char>(reason)), std::istreambuf_iterator<char>());
        std::filesystem::remove(log);
        throw std::runtime_error("the measuring process " + arguments.front() + " failed:\n" +
                                 text.substr(text.size() > 2000 ? text.size() - 2000 : 0));
    }
    std::filesystem::remove(log);
    return lines;
}

// Gives the first line with this word. The reference points into `lines`, so callers keep the list
// in a variable for as long as they use the result.
const Arrival& line(const std::vector<Arrival>& lines, const std::string& word) {
    for (const Arrival& arrival : lines)
        if (arrival.word == word) return arrival;
    throw std::runtime_error("a measuring process did not report " + word);
}

// Each run is a new process, so every sample is a true first launch.
void reportLaunch() {
    std::vector<double> spawned, entered, inLaunch, title, copy;
    for (int run = 0; run < launchRuns; ++run) {
        const auto lines = runChild({"launch"});
        const Arrival& picture = line(lines, "picture");
        // Two clocks are at work: `at` is the parent's and includes starting the process, while
        // the numbers were measured inside the child. The budget is held against the parent's, the
        // longer way.
        spawned.push_back(picture.at);
        entered.push_back(picture.numbers.at(0));
        inLaunch.push_back(picture.numbers.at(1));
        title.push_back(line(lines, "title").at);
        copy.push_back(line(lines, "copy").numbers.at(0));
    }
    std::printf("\nLaunch to first picture, milliseconds, median of %d processes (budget %g)\n", launchRuns,
                launchBudget);
    std::printf("  from starting the process to its first picture drawn, headless host   %8.1f  %s\n", median(spawned),
                verdict(median(spawned) <= launchBudget));
    std::printf("    of which from entering main %8.1f; making the app and drawing it %8.1f\n", median(entered),
                median(inLaunch));
    std::printf("  on to the title's own first picture, past the launch's cover          %8.1f\n", median(title));
    std::printf("  plain copy of the frame in the same run                                %8.3f\n", median(copy));
}

void reportScenes(ScreenSize screen) {
    std::printf("\nBuilding a scene and its first picture at %dx%d, milliseconds, median of %d processes each "
                "(budget %g the first time, %g after)\n",
                screen.width, screen.height, sceneRuns, firstBuildBudget, laterBuildBudget);
    std::printf("  'build': the frame that makes the scene ('step' of it) and draws its first picture under the cover; "
                "'shown': from the request\n  to the first picture without the cover, every frame of the cover "
                "stepped and drawn ('cover': the median such frame)\n");
    std::printf("%-12s %7s %6s %7s %7s %4s %5s | %7s %6s %7s %7s %4s %5s | %6s  %-15s  %s\n", "first time:", "build",
                "step", "started", "shown", "frms", "cover", "after:", "step", "started", "shown", "frms", "cover",
                "copy", "build first/after", "shown first/after");
    for (const Scene scene : everyScene) {
        // For "first" and "after", one list of numbers per process, in the order that timingLine
        // wrote them.
        std::map<std::string, std::vector<std::vector<double>>> runs;
        std::vector<double> copy;
        for (int run = 0; run < sceneRuns; ++run) {
            // The scene travels as its enum value and is cast back in sceneChild.
            const auto lines = runChild({"scene", std::to_string(static_cast<int>(scene)), std::to_string(screen.width),
                                         std::to_string(screen.height)});
            for (const char* when : {"first", "after"}) runs[when].push_back(line(lines, when).numbers);
            copy.push_back(line(lines, "copy").numbers.at(0));
        }
        // The median over the processes of one position. Each column is taken by itself, so the
        // figures in a printed row may come from different runs.
        const auto column = [&](const char* when, std::size_t index) {
            std::vector<double> values;
            for (const auto& numbers : runs[when]) values.push_back(numbers.at(index));
            return median(values);
        };
        std::printf("%-12s", std::string(sceneName(scene)).c_str());
        // The positions are asked for as 0, 5, 1, 2, 3, 4 to match the headings, where "step"
        // stands right after "build".
        for (const char* when : {"first", "after"})
            std::printf(" %7.2f %6.2f %7.2f %7.2f %4.0f %5.2f |", column(when, 0), column(when, 5), column(when, 1),
                        column(when, 2), column(when, 3), column(when, 4));
        // Both the build and the time to the uncovered picture are held against the same budget:
        // 200 ms the first time and 30 ms after.
        std::printf(" %6.3f  %-6s / %-6s  %-6s / %-6s\n", median(copy), verdict(column("first", 0) <= firstBuildBudget),
                    verdict(column("after", 0) <= laterBuildBudget), verdict(column("first", 2) <= firstBuildBudget),
                    verdict(column("after", 2) <= laterBuildBudget));
    }
}

void reportMemory() {
    const auto lines = runChild({"memory"});
    const Arrival& visited = line(lines, "visited");
    std::printf("\nMemory at 640x960, megabytes (budget %g resident once every scene is shown, and no growth over %d "
                "more switches)\n",
                memoryBudget, memorySwitches);
    std::vector<const Arrival*> later;
    // Starts from the sample taken once every scene was shown and rises with the later ones, so
    // the budget applies to the highest sample and not to the last.
    double most = visited.numbers.at(0);
    for (const Arrival& arrival : lines) {
        if (arrival.word != "later") continue;
        later.push_back(&arrival);
        most = std::max(most, arrival.numbers.at(0));
    }
    std::printf("  every scene shown: resident %7.1f, allocated %7.1f; the most resident at any sample %.1f  %s\n",
                visited.numbers.at(0), visited.numbers.at(1), most, verdict(most <= memoryBudget));
    for (std::size_t index = 0; index < later.size(); ++index)
        std::printf("  after %3zu more switches: resident %7.1f, allocated %7.1f\n", (index + 1) * memorySampleEvery,
                    later[index]->numbers.at(0), later[index]->numbers.at(1));
    // Growth is the last sample less the first of the later ones. A negative result counts as no
    // growth, and both heap and resident pages must stay inside their allowances.
    if (!later.empty()) {
        // The first stretch may still fill caches that every run fills once; growth is read after it.
        const double resident = later.back()->numbers.at(0) - later.front()->numbers.at(0);
        const double heap = later.back()->numbers.at(1) - later.front()->numbers.at(1);
        std::printf("  growth over the last %d switches: resident %+.2f, allocated %+.2f  %s\n",
                    memorySwitches - memorySampleEvery, resident, heap,
                    verdict(heap <= allocatedAllowance && resident <= residentAllowance));
    }
    std::printf("  plain copy of the frame in the same run: %.3f ms\n", line(lines, "copy").numbers.at(0));
}

void reportIdle() {
#if defined(VELLMOOR_BENCH_DESKTOP)
    // Stays empty when a display is already there. Otherwise it must live until the child has
    // finished, because the child's window is on it.
    std::optional<VirtualScreen> screen;
    if (!std::getenv("DISPLAY")) {
        screen.emplace();
        // An empty name means that no virtual screen came up; the measure is then skipped with a
        // note and does not count as a failure.
        if (screen->name().empty()) {
            std::printf("\nWhile minimised: not measured, no display and no Xvfb\n");
            return;
        }
        ::setenv("DISPLAY", screen->name().c_str(), 1);
    }
    const auto lines = runChild({"idle"});
    // Takes back the variable only if it was set here, so a DISPLAY given by the user stays.
    if (screen) ::unsetenv("DISPLAY");
    const Arrival& picture = line(lines, "picture");
    const Arrival& shown = line(lines, "work-shown");
    const Arrival& away = line(lines, "work-away");
    std::printf("\nThe desktop host in a window (%s), the real game\n", screen ? "Xvfb of its own" : "DISPLAY");
    std::printf("  from starting the process to the window's first picture: %.1f ms (budget %g: %s); from making the "
                "host (display, window, art): %.1f ms\n",
                line(lines, "shown").at, launchBudget, verdict(line(lines, "shown").at <= launchBudget),
                picture.numbers.at(0));
    std::printf("  %-10s %8s %8s %14s %14s %8s  %s\n", "", "frames", "pictures", "loop CPU ms", "process CPU ms",
                "seconds", "threads that ran (CPU ms)");
    for (const Arrival* work : {&shown, &away}) {
        std::string threads;
        // Matches the words that idleChild builds by putting "thread-" before the name of the
        // period.
        const std::string kind = work == &shown ? "thread-work-shown" : "thread-work-away";
        for (const Arrival& arrival : lines) {
            if (arrival.word != kind) continue;
            char one[96];
            std::snprintf(one, sizeof one, "%s%s %.2f", threads.empty() ? "" : ", ", arrival.rest.c_str(),
                          arrival.numbers.at(0));
            threads += one;
        }
        std::printf("  %-10s %8.0f %8.0f %14.2f %14.2f %8.2f  %s\n", work == &shown ? "shown" : "minimised",
                    work->numbers.at(0), work->numbers.at(1), work->numbers.at(2), work->numbers.at(3),
                    work->numbers.at(4), threads.c_str());
    }
    // Passing needs a window that was really deactivated, and no frames and no pictures while it
    // was away. Zero frames without a deactivation is reported as its own outcome and not as a
    // pass.
    const bool none = picture.numbers.at(1) == 1 && away.numbers.at(0) == 0 && away.numbers.at(1) == 0;
    std::printf("  while minimised (budget: no frame work at all): %s\n",
                picture.numbers.at(1) == 1 ? verdict(none) : "NOT DEACTIVATED");
#else
    std::printf("\nWhile minimised: not measured, this build has no desktop host\n");
#endif
}

} // namespace

// The child's side of runChild. Whatever is written to standard error here ends up in the parent's
// exception, and any result but 0 makes the parent give up the report.
int runBudgetChild(const std::string& what, const std::vector<std::string>& arguments) {
    try {
        if (what == "launch") return launchChild();
        // Expects the scene's value, the width and the height. Any other count falls through to
        // the message about an unknown measure and the result 2.
        if (what == "scene" && arguments.size() == 3)
            return sceneChild(std::stoi(arguments[0]), {std::stoi(arguments[1]), std::stoi(arguments[2])});
        if (what == "memory") return memoryChild();
#if defined(VELLMOOR_BENCH_DESKTOP)
        if (what == "idle") return idleChild();
#endif
    } catch (const std::exception& error) {
        std::cerr << "vellmoor-bench: " << error.what() << '\n';
        return 1;
    }
    std::cerr << "vellmoor-bench: no measure named " << what << '\n';
    return 2;
}

// A budget that is exceeded shows as OVER in the tables but does not change the result; 1 means
// that a measurement could not be carried out, and the reports after it are left out.
int reportBudgets() {
    try {
        reportLaunch();
        reportScenes({640, 960});
        reportScenes({1080, 1920});
        reportMemory();
        reportIdle();
    } catch (const std::exception& error) {
        // The tables go through the buffer of stdout. Emptying it first puts what was already
        // measured ahead of the error message.
        std::fflush(stdout);
        std::cerr << "vellmoor-bench: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace vellmoor::bench
