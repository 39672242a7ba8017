/*
 * Feeds small faulty drawings to the art library and checks that its messages lead an artist to
 * the fault. Each case of the table is wrapped by svg(), written to a temporary folder and loaded,
 * and the text of the ArtError is searched for the parts that the case lists. Where the case
 * allows it, the same fault must also come out of check(), which reports faults as a list instead
 * of throwing. Two tests at the end cover what needs several symbols or several files.
 */
#include "platform/art/ArtLibrary.h"

#include "platform/art/ArtTestSupport.h"

namespace vellmoor {
namespace {

using testing::ArtFolder;

std::string svg(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" + body + "\n</svg>\n";
}

struct BrokenArt {
    const char* what;
    std::string body;
    /// Each must appear in the message: the file and line, the symbol, the element and the fault.
    std::vector<std::string> named;
};

class ArtErrors : public ::testing::TestWithParam<BrokenArt> {};

TEST_P(ArtErrors, NameTheFileTheSymbolAndTheElement) {
    const auto& broken = GetParam();
    ArtFolder folder({{"bad.svg", svg(broken.body)}});
    // Stays empty if nothing is thrown, which the assertion after the try block reports as "no
    // error".
    std::string message;
    try {
        // Both the constructor and symbol() stand inside the try, so a case may fail while the
        // files are loaded or only when the symbol is asked for.
        ArtLibrary art(folder.path);
        (void)art.symbol("Broken");
    } catch (const ArtError& error) {
        message = error.what();
    }
    ASSERT_FALSE(message.empty()) << "no error";
    for (const auto& part : broken.named) EXPECT_NE(message.find(part), std::string::npos) << message;

    // check() finds the same fault, on one line, and goes on past it.
    if (broken.named.size() > 1 && broken.named[1] == "Broken") {
        // Only cases that list a file and line first and "Broken" second come here; those that
        // start with "Broken", or whose fault has no symbol, skip this part. The good symbol is
        // added behind the body, so the line numbers before it stay as they were and the message
        // can be compared whole. Both folders take their path from the running test, so this one
        // replaces the files of the first at the same place.
        ArtFolder again({{"bad.svg", svg(broken.body + "<g id=\"Fine\"><rect width=\"4\" height=\"4\"/></g>")}});
        ArtLibrary art(again.path);
        const auto faults = art.check();
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0], message);
        // One broken symbol must not keep its neighbour in the same file from being used.
        EXPECT_NO_THROW((void)art.symbol("Fine"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ArtLibrary, ArtErrors,
    ::testing::Values(
        BrokenArt{"UnknownSymbol",
                  "<g id=\"Broken\">\n<use data-name=\"ok\" href=\"#OkButon\"/></g>",
                  {"bad.svg:3", "Broken", "<use data-name=\"ok\">", "'OkButon'"}},
        BrokenArt{"BadKey",
                  "<g id=\"Broken\">\n<rect data-name=\"r\" data-keys=\"3: x=1; 2: x=0\"/></g>",
                  {"bad.svg:3", "Broken", "<rect data-name=\"r\">", "data-keys", "does not come after"}},
        BrokenArt{"BadEasing",
                  "<g id=\"Broken\"><rect data-keys=\"3: x=1 wobbly\"/></g>",
                  {"bad.svg:2", "Broken", "<rect>", "unknown easing 'wobbly'"}},
        BrokenArt{"BadAction",
                  "<g id=\"Broken\" data-actions=\"2: fly\"><rect data-name=\"r\"/></g>",
                  {"bad.svg:2", "Broken", "<g id=\"Broken\">", "unknown action 'fly'"}},
        BrokenArt{
            "ActionOnAMissingChild",
            "<g id=\"Broken\" data-actions=\"1: stop; 2: hide lamp\"><rect data-name=\"r\" data-frames=\"2\"/></g>",
            {"Broken", "no child 'lamp'"}},
        BrokenArt{"ActionPastTheEnd",
                  "<g id=\"Broken\" data-length=\"5\" data-actions=\"7: stop\"/>",
                  {"Broken", "frame 7 lies past the length 5"}},
        BrokenArt{"KeyPastTheEnd",
                  "<g id=\"Broken\" data-length=\"5\">\n<rect data-name=\"r\" data-keys=\"9: x=3\"/></g>",
                  {"bad.svg:3", "Broken", "<rect data-name=\"r\">", "frame 9 lies past the length 5"}},
        BrokenArt{"Skewed",
                  "<g id=\"Broken\"><g data-name=\"s\" transform=\"skewX(30)\"/></g>",
                  {"Broken", "<g data-name=\"s\">", "skew"}},
        BrokenArt{"TextWithoutWidth",
                  "<g id=\"Broken\"><text data-name=\"t\">x</text></g>",
                  {"Broken", "<text data-name=\"t\">", "data-width"}},
        BrokenArt{"MaskWithoutSibling",
                  "<g id=\"Broken\"><rect data-name=\"r\" data-mask=\"window\"/></g>",
                  {"Broken", "no sibling is called 'window'"}},
        BrokenArt{"UnknownRole", "<g id=\"Broken\"><rect data-is=\"knob\"/></g>", {"Broken", "data-is", "'knob'"}},
        BrokenArt{"ActionsWithoutLength",
                  "<g id=\"Broken\"><g data-name=\"in\" data-actions=\"1: stop\"/></g>",
                  {"Broken", "<g data-name=\"in\">", "data-length"}},
        BrokenArt{"PlacesItself", "<g id=\"Broken\"><use href=\"#Broken\"/></g>", {"Broken", "places itself"}},
        BrokenArt{"MissingPiece",
                  "<g id=\"Broken\"><rect fill=\"url(#nowhere)\" width=\"3\" height=\"3\"/></g>",
                  {"Broken", "<rect>", "'nowhere'"}},
        BrokenArt{"MissingPieceHandedDown",
                  "<g id=\"Broken\">\n<g fill=\"url(#nowhere)\"><rect width=\"3\" height=\"3\"/></g></g>",
                  {"bad.svg:3", "Broken", "<g>", "'nowhere'"}},
        BrokenArt{"NameUsedTwice",
                  "<g id=\"Broken\"><rect data-name=\"icon\" data-frames=\"1\"/><g><rect data-name=\"icon\"/></g></g>",
                  {"bad.svg:2", "Broken", "<g id=\"Broken\">", "two children are called 'icon'"}},
        BrokenArt{"FaultInACopy",
                  "<g id=\"Broken\">\n\n<use data-name=\"_bar{n}\" href=\"#Row\" data-repeat=\"3\"/></g>",
                  {"bad.svg:4", "Broken", "<use data-name=\"_bar1\">", "'Row'"}},
        BrokenArt{"NamedStill",
                  "<g id=\"Broken\"><use data-name=\"lamp\" href=\"#Broken\" data-still=\"\"/></g>",
                  {"Broken", "<use data-name=\"lamp\">", "cannot have data-name"}},
        BrokenArt{"TintInsideAStill",
                  "<g id=\"dull\" data-tint=\"#000000 .5\"><rect width=\"3\" height=\"3\"/></g>\n"
                  "<g id=\"Broken\"><use href=\"#dull\" data-still=\"\"/></g>",
                  {"bad.svg:2", "Broken", "<g id=\"dull\">", "cannot hold data-tint"}},
        BrokenArt{"BadRepeat", "<g id=\"Broken\"><rect data-repeat=\"two\"/></g>", {"Broken", "data-repeat"}},
        BrokenArt{"Malformed", "<g id=\"Broken\">\n<rect></g>", {"bad.svg:3", "not well-formed"}},
        BrokenArt{"SymbolNameUsedTwice", "<g id=\"Broken\"/><g id=\"Broken\"/>", {"bad.svg", "used twice"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ArtLibrary, CheckListsAFaultOnceThoughOthersPlaceTheBrokenSymbol) {
    // Lamp is broken, and Room and Hall are sound but for placing it. If the fault were passed on
    // to them the list would hold three entries instead of one.
    ArtFolder folder({{"a.svg", svg("<g id=\"Lamp\"><rect data-keys=\"x\"/></g>\n"
                                    "<g id=\"Room\"><use href=\"#Lamp\"/></g><g id=\"Hall\"><use href=\"#Lamp\"/></g>\n"
                                    "<g id=\"Good\"><circle r=\"3\"/></g>")}});
    ArtLibrary art(folder.path);
    const auto faults = art.check();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("a.svg:2: Lamp: <rect>: data-keys"), std::string::npos) << faults[0];
}

TEST(ArtLibrary, ASymbolNameUsedInTwoFilesIsRefused) {
    // The second file lies in a subfolder, so this also shows that the library looks below the top
    // folder.
    ArtFolder folder({{"a.svg", svg("<g id=\"Twice\"/>")}, {"b/c.svg", svg("<g id=\"Twice\"/>")}});
    try {
        // The clash must come out of the constructor, before any symbol is asked for.
        ArtLibrary art(folder.path);
        ADD_FAILURE() << "accepted";
    } catch (const ArtError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("b/c.svg"), std::string::npos) << message;
        EXPECT_NE(message.find("a.svg"), std::string::npos) << message;
        EXPECT_NE(message.find("Twice"), std::string::npos) << message;
    }
    // Takes the same path as the folder above and clears it first, so the clashing files are gone
    // before this library loads.
    ArtFolder fine({{"a.svg", svg("<g id=\"One\"/>")}});
    ArtLibrary art(fine.path);
    // A name that no file defines is an error of symbol(), not a null result.
    EXPECT_THROW((void)art.symbol("Two"), ArtError);
}

} // namespace
} // namespace vellmoor
