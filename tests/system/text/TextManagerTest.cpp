/*
 * Checks how text files are cleaned on loading and how a manager answers for them by name. Files
 * come from a fake device whose content is set under the textfile/ folder, while the manager is
 * asked by bare file name. A file must be added before its text can be read, and a failed load
 * shows as an empty text, not as an exception.
 */
#include "system/text/TextManager.h"

#include "support/TableDevice.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(TextLoader, TurnsEveryLineEndIntoCrAndTrimsOnlyTheEnds) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\nc\rd", "a\rb\rc\rd"},
        {"a\n\rb", "a\r\rb"},
        {"\r\n  x \ty \r\n\r\n", "x \ty"},
        {"\tx\t", "\tx\t"},
        {"line \rnext", "line \rnext"},
        {" \r\n \n\r  ", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TextLoader::normalise(text), expected) << text;
}

TEST(TextManager, AnswersEmptyForMissingUnknownAndClearedTables) {
    testing_support::TableDevice device;
    device.replaced["textfile/a.txt"] = "1\r\n2\r\n";
    device.replaced["textfile/gone.txt"] = std::nullopt;
    TextManager manager(device);
    manager.addFile("a.txt");
    manager.addFile("gone.txt");

    EXPECT_EQ(manager.getLoadText("a.txt"), "1\r2");
    EXPECT_TRUE(manager.isLoaded("a.txt"));
    EXPECT_EQ(manager.getLoadText("gone.txt"), "");
    EXPECT_FALSE(manager.isLoaded("gone.txt"));
    EXPECT_FALSE(manager.isLoaded("never.txt"));

    device.replaced["textfile/a.txt"] = "3";
    manager.addFile("a.txt");
    EXPECT_EQ(manager.getLoadText("a.txt"), "3") << "a second add replaces the table";

    manager.clearAllText();
    EXPECT_EQ(manager.getLoadText("a.txt"), "");
    // After a clear, isLoaded() still answers true although the text is empty, so it cannot be
    // used to tell whether there is text.
    EXPECT_TRUE(manager.isLoaded("a.txt")) << "the loaders stay, emptied";
}

} // namespace
} // namespace vellmoor
