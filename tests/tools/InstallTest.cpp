#include "platform/desktop/Processes.h"
#include "platform/headless/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace vellmoor {
namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An installation into a fresh prefix runs from any working folder: its programs find what they read from their
// own place, far from the source tree, and the desktop finds its menu entry and icon where it looks for them.
TEST(Install, RunsFromItsPrefixWithItsMenuEntryAndIcon) {
    TempFolder temp;
    const auto prefix = temp.path / "prefix";
    const auto build = builtProgram("vellmoor").parent_path();
    const auto install = runProgram({VELLMOOR_CMAKE, "--install", build.string(), "--prefix", prefix.string()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    const auto shot = temp.path / "title.png";
    const auto drive =
        runProgram({(prefix / "bin" / "vellmoor-drive").string(), "--data-dir", (temp.path / "data").string()},
                   "launch\nframes 60\nstate\nshot " + shot.string() + "\n", {}, "/");
    ASSERT_EQ(drive.exitCode, 0) << drive.err;
    std::istringstream answers(drive.out);
    std::string line;
    for (int skip = 0; skip < 3; ++skip) std::getline(answers, line);
    const auto state = nlohmann::json::parse(line);
    EXPECT_EQ(state["scene"], "TitleScene") << line;
    EXPECT_EQ(state["running"], true);
    ASSERT_TRUE(std::filesystem::exists(shot)) << drive.out;
    EXPECT_GT(std::filesystem::file_size(shot), 20000U); // the title's picture, not an empty screen

    const auto game = runProgram({(prefix / "bin" / "vellmoor").string(), "--version"}, {}, {}, "/");
    EXPECT_EQ(game.exitCode, 0) << game.err;
    EXPECT_NE(game.out.find("vellmoor"), std::string::npos);

    const auto share = prefix / "share";
    const auto entry = contentOf(share / "applications" / "vellmoor.desktop");
    EXPECT_NE(entry.find("\nExec=vellmoor\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=vellmoor\n"), std::string::npos) << entry;
    EXPECT_NE(contentOf(share / "icons" / "hicolor" / "scalable" / "apps" / "vellmoor.svg").find("<svg"),
              std::string::npos);
    const auto png = contentOf(share / "icons" / "hicolor" / "256x256" / "apps" / "vellmoor.png");
    ASSERT_GT(png.size(), 24U);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto side = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(side(16), 256U); // width and height from the header chunk
    EXPECT_EQ(side(20), 256U);
}

} // namespace
} // namespace vellmoor
