// Sharing: the message and its escaping, the share extension's calls with their arguments on Android, the share page
// in the browser on iOS and Windows, and the extension's order to quit.

#include "ads/MyTweet.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Stage.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vellmoor {
namespace {

TEST(ShareMessage, EndsWithTheStoreLinkWhenThereIsAServerAndEscapesAsAQueryValue) {
    const MyTweet tweet("apps.test", "Vellmoor", "dova");
    // An empty text still keeps its own line, so two line breaks stand before the store line. The
    // third constructor argument, "dova", comes back at the end of the link, after "mf-".
    EXPECT_EQ(tweet.message(""), "Vellmoor\n\nGooglePlay→http://apps.test/mf-dova");
    EXPECT_EQ(tweet.message("마을"), "Vellmoor\n마을\nGooglePlay→http://apps.test/mf-dova");
    // Without an app server there is no link to give: the message stops after the text.
    const MyTweet offline("", "Vellmoor", "dova");
    EXPECT_EQ(offline.message(""), "Vellmoor\n");
    EXPECT_EQ(offline.message("마을"), "Vellmoor\n마을");
    // Letters, digits and the signs @-_.*+/ pass unchanged, while a space becomes %20 and not a
    // plus. Text outside ASCII is escaped byte by byte in UTF-8, so 마 gives three escapes,
    // %EB%A7%88.
    EXPECT_EQ(MyTweet::escape("aZ09@-_.*+/ ~&=\n마→"), "aZ09@-_.*+/%20%7E%26%3D%0A%EB%A7%88%E2%86%92");
}

class ShareTest : public ::testing::Test {
protected:
    void start(DeviceKind device) {
        HarnessOptions options;
        options.dataDir = data.path;
        options.device = device;
        options.appServer = "127.0.0.1:9";
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        harness->launch();
        harness->frames(5);
    }

    /// Outgoing calls of one kind since the last look.
    std::vector<OutgoingCall> calls(std::string_view kind) {
        std::vector<OutgoingCall> found;
        // Matching calls are moved out of the list; those of other kinds are not kept for a later
        // look.
        for (auto& call : harness->events()) {
            if (call.kind == kind) found.push_back(std::move(call));
        }
        return found;
    }

    void shareFromTheTown() {
        main().myTW->_send_for_image("마을에 불이 켜졌어요!", harness->stage()->image("HouseRectangle"));
    }

    // Call this only after start(), since the instance is dereferenced unchecked.
    [[nodiscard]] Main& main() const { return *Main::getInstance(); }

    // Declared before the harness, so it is destroyed after it and the folder outlasts the app
    // that writes there.
    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(ShareTest, OnAndroidTheTextAndThePictureGoToTheExtension) {
    start(DeviceKind::Android);
    auto sent = calls("extension");
    // Start-up may send other extension calls as well, so the opening call is searched for by name
    // and not by position.
    const auto init = std::find_if(sent.begin(), sent.end(), [](const auto& call) { return call.name == "adid_func"; });
    ASSERT_NE(init, sent.end()) << "the share context opens at start-up";
    EXPECT_EQ(init->args, std::vector<std::string>{"adid_init"});

    shareFromTheTown();
    sent = calls("extension");
    // The look before the share already took the start-up calls, so this count covers the share
    // alone.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].name, "tweet");
    // The arguments in order: the message, the picture, its width and height as text, and the
    // image format.
    const std::vector<std::string> expected{"Vellmoor\n마을에 불이 켜졌어요!\nGooglePlay→http://127.0.0.1:9/mf-dova",
                                            "picture 600 x 500", "600", "500", "png"};
    EXPECT_EQ(sent[0].args, expected);
    EXPECT_TRUE(calls("browser").empty());

    const auto& share = harness->standIns().lastShare();
    ASSERT_TRUE(share);
    // The hex escape ends before the P, which is no hex digit, so the string is the byte 0x89 and
    // then the letters PNG.
    EXPECT_TRUE(share->png.starts_with("\x89PNG"));
    std::ifstream file(data.path / "shared.png", std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), share->png);
}

TEST_F(ShareTest, OnIOSAndWindowsTheSharePageOpensWithTheTextAlone) {
    for (const auto device : {DeviceKind::Ios, DeviceKind::Windows}) {
        start(device);
        // Takes away what start-up sent, so that the count below starts from nothing.
        static_cast<void>(harness->events());
        shareFromTheTown();
        const auto opened = calls("browser");
        ASSERT_EQ(opened.size(), 1U);
        // The whole message is one query value: line breaks become %0A and the colons of the link
        // %3A, while its slashes stay.
        EXPECT_EQ(opened[0].name,
                  "http://127.0.0.1:9/api_v1/tw_common.php?in_msg=Vellmoor%0A%EB%A7%88%EC%9D%84%EC%97%90%20%EB%B6%88"
                  "%EC%9D%B4%20%EC%BC%9C%EC%A1%8C%EC%96%B4%EC%9A%94%21%0AGooglePlay%E2%86%92http%3A//127.0.0.1%3A9/"
                  "mf-dova");
        EXPECT_FALSE(harness->standIns().lastShare());
        // The old app must be gone before the next one is built; the assignment in start() alone
        // would construct the second while the first still lives.
        harness.reset();
    }
}

TEST_F(ShareTest, AStatusEventFromTheExtensionEndsTheApp) {
    start(DeviceKind::Android);
    // No frame runs between the event and the check, so the order to quit has to take effect
    // within this call.
    ASSERT_TRUE(harness->standIns().sendStatus("ane.marlowfen.tweet.TweetANE", "close", "status"));
    EXPECT_EQ(harness->device().exitRequested(), 0);
}

} // namespace
} // namespace vellmoor
