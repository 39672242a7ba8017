/*
 * Runs child programs in two ways. One call feeds a program its input, gathers both of its outputs
 * and returns when it has ended; the class leaves a program running beside the caller until it is
 * waited for or ended. Both pass the child an argument list and an environment built here from
 * copies. In the class, a pid at or below zero means that there is no child to wait for, and it is
 * set to -1 once the child is collected, so that none is signalled or awaited twice.
 */
#include "platform/desktop/Processes.h"

#include "platform/headless/DeviceProfile.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vellmoor {
namespace {

// The list points into the given strings, so they must outlive the spawn call and not change
// before it. The closing null marks the end for the system.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (auto& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

} // namespace

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& input,
                      const std::vector<std::string>& unset, const std::filesystem::path& folder) {
    std::array<int, 2> in{}, out{}, err{};
    // Close-on-exec leaves the child just its three duplicated ends. If it also kept the write end
    // of its own input, it would never see that input end.
    if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0 ||
        ::pipe2(err.data(), O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        bool keep = true;
        // The equals sign is part of the match, so that unsetting HOME does not also drop
        // HOMEPAGE.
        for (const auto& name : unset) keep = keep && !variable.starts_with(name + "=");
        if (keep) environment.push_back(variable);
    }
    auto argumentTexts = arguments;
    auto argv = pointers(argumentTexts);
    auto envp = pointers(environment);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The child's ends are closed here next, because reading its output would never reach an end
    // while this process still held a write end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ProgramRun run;
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        ::close(err[0]);
        run.err = std::strerror(spawned);
        return run;
    }

    // A child that stops reading early would otherwise kill this process with the signal; now the
    // write fails instead. The setting stays in force after the call.
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    if (input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    }
    std::array<pollfd, 3> watched{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}, pollfd{in[1], POLLOUT, 0}};
    // Counts the output streams still open. Both are read as data comes, since a child could block
    // on one full pipe while the other was being awaited.
    for (int open = 2; open > 0;) {
        // Once the input is closed this is -1, and poll skips negative descriptors.
        watched[2].fd = in[1];
        ::poll(watched.data(), watched.size(), 30'000);
        if (in[1] >= 0 && (watched[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const auto sent = ::write(in[1], input.data() + written, input.size() - written);
            // A failed write counts as everything sent, which closes the input and stops further
            // attempts.
            written += sent > 0 ? static_cast<std::size_t>(sent) : input.size();
            if (written >= input.size()) {
                ::close(in[1]);
                in[1] = -1;
            }
        }
        for (int stream = 0; stream < 2; ++stream) {
            auto& entry = watched[static_cast<std::size_t>(stream)];
            if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::array<char, 4096> buffer{};
            const auto got = ::read(entry.fd, buffer.data(), buffer.size());
            if (got <= 0) {
                ::close(entry.fd);
                entry.fd = -1;
                --open;
            } else {
                (stream == 0 ? run.out : run.err).append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
    }
    if (in[1] >= 0) ::close(in[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gets 128 plus its number, as in a shell: signal 9 gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::filesystem::path builtProgram(const std::string& name) {
    return runningProgram().parent_path() / name;
}

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view inherited(*entry);
        const auto name = inherited.substr(0, inherited.find('=') + 1);
        const bool replaced = std::any_of(extraEnvironment.begin(), extraEnvironment.end(),
                                          [&](const std::string& own) { return own.starts_with(name); });
        if (!replaced) environment.emplace_back(inherited);
    }
    auto argumentTexts = arguments;
    auto argv = pointers(argumentTexts);
    auto envp = pointers(environment);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0) pid = child;
}

// An empty result means either that time ran out, with pid unchanged, or that a signal ended the
// child, with pid at -1.
std::optional<int> RunningProgram::waitForExit(std::chrono::milliseconds limit) {
    if (pid <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::optional<int> RunningProgram::end() {
    if (pid <= 0) return std::nullopt;
    ::kill(pid, SIGTERM);
    // Goes on to the kill only if the child is still running; one that SIGTERM itself ended has no
    // code but is already collected.
    if (const auto code = waitForExit(std::chrono::seconds(10)); code || pid <= 0) return code;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return std::nullopt;
}

} // namespace vellmoor
