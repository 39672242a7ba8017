/*
 * Holds the art in assets/art, and the example in docs/art.md, to the library's own check. Both
 * tests read by relative paths, so they must run from the folder that holds assets and docs.
 */
#include "platform/art/ArtLibrary.h"

#include "platform/art/ArtTestSupport.h"

#include <fstream>
#include <sstream>

namespace vellmoor {
namespace {

using testing::ArtFolder;
using testing::child;
using testing::clipOf;

// A file that cannot be opened gives an empty string and no error; for docs/art.md the ASSERT_NE
// on the opening fence then stops the test.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ArtAssets, EveryFileOfTheGamesArtPassesTheCheck) {
    ArtLibrary art("assets/art");
    EXPECT_FALSE(art.symbolNames().empty());
    const auto faults = art.check();
    for (const auto& fault : faults) ADD_FAILURE() << fault;
}

TEST(ArtAssets, TheWorkedExampleOfTheFormatWorksWithTheKit) {
    const auto doc = readText("docs/art.md");
    const auto start = doc.find("```xml\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its line break is seven characters, so the search from start + 7
    // finds the closing fence and not the opening one again.
    const auto end = doc.find("```", start + 7);
    const auto example = doc.substr(start + 7, end - start - 7);
    ArtFolder folder({{"kit.svg", readText("assets/art/kit.svg")}, {"example.svg", example}});
    ArtLibrary art(folder.path);
    EXPECT_EQ(art.check(), std::vector<std::string>{});
    const auto pop = art.symbol("NoticePop");
    EXPECT_EQ(pop->length, 20);
    const auto& in = clipOf(child(*pop, "_in"));
    EXPECT_NE(std::get_if<Placement::Text>(&child(in, "message").content), nullptr);
    EXPECT_EQ(clipOf(child(in, "toOk")).name, "OkButton");
    // The gear turns on a loop of its own; the panel and its nine rivets are one picture.
    EXPECT_EQ(clipOf(in.children.at(0)).length, 90);
    EXPECT_NE(std::get_if<ImagePtr>(&in.children.at(1).content), nullptr);
    EXPECT_EQ(in.children.size(), 4u);
}

} // namespace
} // namespace vellmoor
