/*
 * Checks four separate desktop pieces: the command-line options, the lock on a data folder, the
 * addresses that may go to a browser, and the clock. The option tests share a helper that yields
 * either options or an exit code. The lock tests hold a folder through the lifetime of the
 * returned object, so their scopes decide when it is free again. One lock test mounts a file
 * system of its own and is skipped where that is not permitted.
 */
#include "platform/desktop/Browser.h"
#include "platform/desktop/DataLock.h"
#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/LaunchOptions.h"
#include "platform/headless/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/mount.h>
#include <vector>

namespace vellmoor {
namespace {

// Puts a program name in front, as a real command line has it, so that the tests list just the
// options. The array has no closing null, so the parser must go by the count.
std::variant<LaunchOptions, int> parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "vellmoor");
    return parseLaunchOptions(static_cast<int>(arguments.size()), arguments.data());
}

TEST(LaunchOptions, DescribeTheDevice) {
    const auto parsed = parse({"--device", "ios", "--screen", "1242x2688", "--data-dir", "/tmp/elsewhere"});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(parsed));
    const auto& options = std::get<LaunchOptions>(parsed);
    EXPECT_EQ(options.device, DeviceKind::Ios);
    EXPECT_EQ(options.screen.width, 1242);
    EXPECT_EQ(options.screen.height, 2688);
    EXPECT_EQ(options.dataDir, "/tmp/elsewhere");

    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    const auto defaults = parse({});
    ASSERT_TRUE(std::holds_alternative<LaunchOptions>(defaults));
    EXPECT_EQ(std::get<LaunchOptions>(defaults).device, DeviceKind::Linux);
    EXPECT_EQ(std::get<LaunchOptions>(defaults).screen.width, 640);
    EXPECT_EQ(std::get<LaunchOptions>(defaults).dataDir, "/tmp/xdg/vellmoor");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(LaunchOptions, HelpAndVersionEndWellAndABadOptionDoesNot) {
    ::testing::internal::CaptureStdout();
    // Here std::get throws if the parser returns options instead of an exit code, which fails the
    // test.
    EXPECT_EQ(std::get<int>(parse({"--help"})), 0);
    EXPECT_EQ(std::get<int>(parse({"--version"})), 0);
    const auto shown = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("--data-dir"), std::string::npos);
    EXPECT_NE(shown.find("1.0.0"), std::string::npos);

    // In turn: an unknown device, a size that is not one, an option without its value, an unknown
    // option, and an argument that is no option. Each must give a nonzero code and exactly one
    // line of error output.
    for (const auto& wrong : std::vector<std::vector<const char*>>{
             {"--device", "mac"}, {"--screen", "big"}, {"--screen"}, {"--frobnicate"}, {"stray"}}) {
        ::testing::internal::CaptureStderr();
        const auto parsed = parse(wrong);
        const auto said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(std::holds_alternative<int>(parsed)) << wrong[0];
        EXPECT_NE(std::get<int>(parsed), 0) << wrong[0];
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(DataLock, OneRunningAppPerDataFolder) {
    TempFolder temp;
    const auto folder = temp.path / "data";
    std::string reason;
    {
        const auto first = DataLock::acquire(folder, reason);
        ASSERT_TRUE(first) << reason;
        EXPECT_FALSE(DataLock::acquire(folder, reason));
        EXPECT_NE(reason.find("already running"), std::string::npos) << reason;
        // This lock is a temporary and is released at the end of the statement, while the first
        // one is held to the end of the block.
        EXPECT_TRUE(DataLock::acquire(temp.path / "other", reason)) << "another folder is free";
    }
    EXPECT_TRUE(DataLock::acquire(folder, reason)) << "free again once the first has ended: " << reason;

    // A plain file stands where a parent folder is needed, so the data folder cannot be made,
    // whatever rights the test runs with.
    writeFile(temp.path / "file", "");
    EXPECT_FALSE(DataLock::acquire(temp.path / "file" / "data", reason));
    EXPECT_NE(reason.find("cannot make"), std::string::npos) << reason;
}

// A data folder on a read-only file system holds a save that no app can change: the game starts on it and plays
// unsaved, but still not beside an app that holds the folder.
TEST(DataLock, AReadOnlyFolderDoesNotStopTheGame) {
    TempFolder temp;
    const auto folder = temp.path / "data";
    std::filesystem::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "a file system of its own needs the right to mount one";
    }
    // Declared after temp and so destroyed before it: the mount is detached by the time temp's own
    // destructor runs, also when an assertion leaves the test early.
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{folder};
    // Changes the flags of the existing mount and keeps its contents, so a lock file written
    // earlier is still there.
    const auto readOnly = [&](bool on) {
        ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr), 0)
            << std::strerror(errno);
    };
    std::string reason;
    ASSERT_TRUE(DataLock::acquire(folder, reason)) << reason; // leaves its lock file behind
    readOnly(true);
    // A failed assertion inside readOnly leaves the lambda but not the test, so this confirms that
    // writing is really refused before the lock is tried.
    ASSERT_FALSE(std::ofstream(folder / "probe").is_open()) << "the folder is read-only";
    {
        const auto first = DataLock::acquire(folder, reason);
        ASSERT_TRUE(first) << "a read-only folder: " << reason;
        EXPECT_FALSE(DataLock::acquire(folder, reason));
        EXPECT_NE(reason.find("already running"), std::string::npos) << reason;
    }
    // The lock file can be removed only while the folder is writable, so it is opened up for a
    // moment to set up the second case.
    readOnly(false);
    std::filesystem::remove(folder / "lock");
    readOnly(true);
    EXPECT_TRUE(DataLock::acquire(folder, reason)) << "a read-only folder without a lock file: " << reason;
}

TEST(Browser, OnlyHttpAndHttpsAddressesWithAHostGo) {
    for (const char* good : {"http://example.test", "https://example.test/api_v1/review.php?app=31&os=ios",
                             "HTTPS://Example.Test:8443/p#top", "http://[::1]:8080/", "https://user@example.test/"}) {
        EXPECT_TRUE(isBrowsableAddress(good)) << good;
    }
    // These cover other schemes, a missing host, spaces and a line break, a host that starts with
    // a dash and could pass for an option, shell characters in the host, and a port that is not a
    // number.
    for (const char* bad : {"", "example.test", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.test/",
                            "http://", "https:///path", "http://:80/", "http://exa mple.test/",
                            "http://example.test/a b", "http://example.test/\n--new-window", "http://-flag/",
                            "http://ex;ample.test/", "http://example.test:80x/", "https://$(reboot)/"}) {
        EXPECT_FALSE(isBrowsableAddress(bad)) << bad;
    }
}

TEST(DesktopClock, UptimeStartsAtZeroAndWallTimeIsNow) {
    const DesktopClock clock;
    const auto uptime = clock.uptime();
    EXPECT_GE(uptime, 0);
    EXPECT_LT(uptime, 1000);
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_NEAR(static_cast<double>(clock.wallTime()), static_cast<double>(wall), 1000.0);
    const auto local = clock.localTime();
    // Seconds may reach 60, which the C library allows for a leap second.
    EXPECT_TRUE(local.hours >= 0 && local.hours < 24 && local.minutes < 60 && local.seconds < 61);
}

} // namespace
} // namespace vellmoor
