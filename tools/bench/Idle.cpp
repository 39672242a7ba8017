// The desktop host in a real window, for what it does while shown and while minimised.
#include "Budgets.h"

#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <ctime>
#include <fstream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace vellmoor::bench {

namespace {

using namespace std::chrono_literals;

// Works for a thread's CPU clock and for the whole process's: both move only while code runs, so
// time asleep adds nothing. 2 s and 500,000 ns give 2000.5.
double cpuMilliseconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// CPU milliseconds of every thread of the process, by name.
std::map<std::string, double> threadCpu() {
    std::map<std::string, double> threads;
    // Threads that share a name are added together. One that ends before its schedstat is read
    // fails the read and is left out.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::ifstream(task.path() / "comm") >> name;
        double nanoseconds = 0;
        if (std::ifstream(task.path() / "schedstat") >> nanoseconds) threads[name] += nanoseconds / 1e6;
    }
    return threads;
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// limit of zero, and one that comes true during the last sleep still counts.
template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Only queues the event, as if SDL had reported it; the window manager is not asked to do
// anything. SDL copies the event, and lets threads other than the host's push it.
void pushWindowEvent(unsigned window, std::uint8_t kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

} // namespace

IdleRun idleWork(const std::filesystem::path& dataDir, const std::filesystem::path& bundle, const AppFactory& launch,
                 bool minimise, std::chrono::milliseconds stretch, const std::function<void()>& shown) {
    IdleRun run;
    clockid_t hostClock{};
    // Taken here because this thread goes on to run the host; the watcher reads this clock from
    // its own thread.
    pthread_getcpuclockid(pthread_self(), &hostClock);
    const Clock::time_point made = Clock::now();
    HostSettings settings;
    settings.launch.dataDir = dataDir;
    settings.bundle = bundle;
    settings.window = ScreenSize{320, 480};
    DesktopHost host(settings);

    // Runs on the watcher, so its sleep leaves the host's loop free. Each figure is a difference
    // across the stretch, and the elapsed time is measured because a sleep may overrun.
    const auto count = [&] {
        const HostCounters& tally = host.counters();
        const int frames = tally.frames, pictures = tally.pictures;
        const double hostCpu = cpuMilliseconds(hostClock), processCpu = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto threads = threadCpu();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(stretch);
        HostWork work{tally.frames - frames,
                      tally.pictures - pictures,
                      cpuMilliseconds(hostClock) - hostCpu,
                      cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu,
                      millisecondsSince(start) / 1000,
                      {}};
        for (const auto& [name, cpu] : threadCpu()) {
            const auto before = threads.find(name);
            // A thread at 12 ms before and 15.5 ms after spent 3.5 ms; one that started meanwhile
            // counts from zero.
            const double spent = cpu - (before == threads.end() ? 0 : before->second);
            if (spent > 0) work.threads[name] = spent;
        }
        return work;
    };
    std::thread watcher([&] {
        // However this ends, the window closes.
        struct Close {
            ~Close() {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        } close;
        // On a timeout the run goes back with its measures as they were initialised.
        if (!waitFor([&] { return host.counters().pictures > 0; }, 30s)) return;
        run.firstPicture = millisecondsSince(made);
        if (shown) shown();
        // Past the launch's cover, into the scene's own frames.
        std::this_thread::sleep_for(2s);
        run.shown = count();
        if (minimise) {
            pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_MINIMIZED);
            run.deactivated = waitFor([&] { return host.counters().deactivations > 0; }, 5s);
            std::this_thread::sleep_for(100ms);
        }
        // Without minimising, this is a second count of the window still shown.
        run.away = count();
        if (minimise) {
            pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_RESTORED);
            waitFor([&] { return host.counters().activations > 0; }, 5s);
        }
    });
    host.run(launch);
    // The watcher writes to run and refers to locals of this function, so it must end before they
    // go.
    watcher.join();
    return run;
}

} // namespace vellmoor::bench
