/*
 * Starts an Xvfb child that picks its own display, learns the number through a pipe, and stops and
 * reaps the child on destruction. The constructor does not throw on a failed start but leaves the
 * name empty. The destructor goes by pid alone, so a child that started but never gave a number is
 * ended too.
 */
#include "VirtualScreen.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vellmoor::bench {

VirtualScreen::VirtualScreen() {
    std::array<int, 2> channel{};
    if (::pipe(channel.data()) != 0) return;
    const std::string fd = std::to_string(channel[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-ac",     nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned =
        posix_spawnp(&child, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ); // NOLINT
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        return;
    }
    pid = child;
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd ready{channel[0], POLLIN, 0};
    while (::poll(&ready, 1, 20'000) > 0) {
        char digit = 0;
        // The parent has closed its own write end, so a server that exits early gives end of file
        // here instead of a full wait. The bytes '9', '9', newline make ":99".
        if (::read(channel[0], &digit, 1) != 1 || digit == '\n') break;
        number += digit;
    }
    ::close(channel[0]);
    if (!number.empty()) display = ":" + number;
}

VirtualScreen::~VirtualScreen() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace vellmoor::bench
