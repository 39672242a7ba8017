/*
 * Runs the built vellmoor-drive and vellmoor programs and checks their exit codes and what they
 * print. The drive tests feed a script of commands as input and read back one JSON answer per
 * non-blank line, so an answer's index follows the order of the commands. The launcher test
 * instead looks at plain text: the version on the normal output, and one short reason on the error
 * output when a start fails.
 */
#include "platform/desktop/DataLock.h"
#include "platform/desktop/Processes.h"
#include "platform/headless/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace vellmoor {
namespace {

using nlohmann::json;

// json::parse throws on a line that is not valid JSON, an empty one included, so stray output from
// the program fails the test here.
std::vector<json> answers(const std::string& out) {
    std::vector<json> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) lines.push_back(json::parse(line));
    return lines;
}

TEST(Drive, AnswersEveryLineInJsonAndGoesOnAfterErrors) {
    TempFolder temp;
    const auto shot = temp.path / "first.png";
    // Eleven lines go in and ten answers come out, because the blank line after "state" gets none.
    // The byte 0xff after "bogus" is not valid UTF-8, yet the error that quotes the word must
    // still parse as JSON. "quit" ends the app but not the program, so the last "frames 1" is
    // still answered, with an error.
    const auto run = runProgram({builtProgram("vellmoor-drive").string(), "--data-dir", (temp.path / "data").string(),
                                 "--seed", "3", "--screen", "720x1280"},
                                "launch\nframes 4\nstate\n\nbogus\xff\ntap 320 480\nget /\nshot " + shot.string() +
                                    "\nevents\nquit\nframes 1\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = answers(run.out);
    ASSERT_EQ(lines.size(), 10U) << run.out;
    EXPECT_EQ(lines[0], json({{"ok", true}}));
    EXPECT_EQ(lines[2]["running"], true);
    EXPECT_EQ(lines[3]["ok"], false);
    EXPECT_NE(lines[3]["error"].get<std::string>().find("bogus"), std::string::npos);
    EXPECT_EQ(lines[4]["ok"], true);
    EXPECT_EQ(lines[5]["visible"], true);
    EXPECT_EQ(lines[6]["ok"], true);
    EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
    EXPECT_TRUE(lines[7]["events"].is_array());
    EXPECT_EQ(lines[8]["ok"], true);
    EXPECT_EQ(lines[9]["error"], "no app is running");

    // The same commands again give the same picture.
    const auto again = temp.path / "again.png";
    // A fresh data folder keeps anything saved by the first run out of the picture. The script
    // leaves out "state", the bad line and "get /", which must not affect what is drawn.
    const auto second = runProgram({builtProgram("vellmoor-drive").string(), "--data-dir",
                                    (temp.path / "data2").string(), "--seed", "3", "--screen", "720x1280"},
                                   "launch\nframes 4\ntap 320 480\nshot " + again.string() + "\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The first shot was checked above to be over 1000 bytes, so two unreadable files cannot pass
    // as equal.
    EXPECT_EQ(bytes(shot), bytes(again));
}

TEST(Drive, FindsItsAssetsFromAnyWorkingFolder) {
    TempFolder temp;
    const auto run = runProgram({builtProgram("vellmoor-drive").string(), "--data-dir", (temp.path / "data").string()},
                                "launch\nget /\n", {}, "/");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = answers(run.out);
    ASSERT_EQ(lines.size(), 2U) << run.out;
    EXPECT_EQ(lines[0], json({{"ok", true}}));
    EXPECT_EQ(lines[1]["ok"], true);
}

TEST(Drive, RefusesBadOptions) {
    // The three cases are no options at all, an unknown device and a screen that is not a size.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"--data-dir", "/tmp/x", "--device", "mac"}, {"--data-dir", "/tmp/x", "--screen", "wide"}}) {
        auto command = arguments;
        command.insert(command.begin(), builtProgram("vellmoor-drive").string());
        const auto run = runProgram(command);
        EXPECT_NE(run.exitCode, 0) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

TEST(Launcher, EndsWithOneClearLineWhenItCannotStart) {
    TempFolder temp;
    const auto program = builtProgram("vellmoor").string();
    const std::vector<std::string> noDisplay{"DISPLAY", "WAYLAND_DISPLAY"};

    auto run = runProgram({program, "--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("vellmoor 1.0.0"), std::string::npos);

    run = runProgram({program, "--device", "mac"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("--device"), std::string::npos) << run.err;

    run = runProgram({program, "--data-dir", (temp.path / "data").string()}, {}, noDisplay);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;

    std::string reason;
    // This process holds the lock while the launcher runs on the same folder, so `held` must stay
    // alive until that run ends. The display is missing here too, yet the lock is the one reason
    // reported.
    const auto held = DataLock::acquire(temp.path / "held", reason);
    ASSERT_TRUE(held) << reason;
    run = runProgram({program, "--data-dir", (temp.path / "held").string()}, {}, noDisplay);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("already running"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

} // namespace
} // namespace vellmoor
