// The push registration: the environment from the descriptor, one subscription a minute, and the token sent to the
// push server with the app's identity, only where the device offers notifications and never on Android.

#include "ads/AdManager.h"
#include "ads/RvPushIOS.h"
#include "platform/headless/Harness.h"
#include "support/LoopbackServer.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace vellmoor {
namespace {

TEST(PushEnvironment, IsReadFromTheDescriptorIgnoringACommentedEntry) {
    struct Case {
        const char* descriptor;
        std::optional<std::string> environment;
    };
    // Each row pins one rule of the lookup. Blanks around a value are trimmed, so " production "
    // still matches. When both words appear, "production" wins although "development" comes first.
    // An entry inside an XML comment does not count, even with a live one right behind it, and a
    // text with no entry gives nullopt instead of a default.
    const Case cases[] = {
        {"<key>aps-environment</key>\n  <string>development</string>", "development"},
        {"<string> production </string>", "production"},
        {"<string>development</string><string>production</string>", "production"},
        {"<!-- <string>development</string> -->", std::nullopt},
        {"<!--<string>production</string>--><string>development</string>", "development"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RvPushIOS::pushEnvironment(c.descriptor), c.environment) << c.descriptor;
}

TEST(PushAddress, EscapesEachValue) {
    // Only the values are escaped: the blank in "ab 12" becomes %20, the hyphen in "mf-dova"
    // stays, and the colon between host and port is left as it is.
    EXPECT_EQ(RvPushIOS::registrationAddress("push.test:8080", "ab 12", "mf-dova", "1", "production"),
              "http://push.test:8080/APN/regist.php?registration_id=ab%2012&app_id=mf-dova&client_id=1"
              "&apn_div=production");
}

class PushTest : public ::testing::Test {
protected:
    // The data folder belongs to the fixture, not to the harness, so a second start in the same
    // test runs on whatever the first one saved.
    void start(DeviceKind device, std::string pushServer = "127.0.0.1:9") {
        HarnessOptions options;
        options.dataDir = data.path;
        options.device = device;
        options.pushServer = std::move(pushServer);
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        harness->launch();
        harness->frames(30);
        // Takes away the calls made at launch, so that the first fetched() of a test reports only
        // what the test itself caused.
        static_cast<void>(harness->events());
    }

    /// The addresses fetched since the last look.
    std::vector<std::string> fetched() {
        std::vector<std::string> addresses;
        // Reading the events uses them up, and the other kinds are dropped here too, so a test
        // cannot look for an extension call after this.
        for (const auto& call : harness->events()) {
            if (call.kind == "http") addresses.push_back(call.name);
        }
        return addresses;
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] int pushFlg() const { return main().so->keys().get(IntKey::pushFlg); }

    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(PushTest, OnIOSTheTokenReachesThePushServerWithTheFourKeys) {
    start(DeviceKind::Ios);
    const int promotions = main().adManager->zengamenCnt;
    main().sceneController->push_display();
    EXPECT_EQ(pushFlg(), 1);
    EXPECT_EQ(main().adManager->zengamenCnt, promotions + 1) << "no promotion over this title";
    // The address is looked for one frame after the request, not straight after push_display().
    harness->frames(1);
    const auto addresses = fetched();
    ASSERT_EQ(addresses.size(), 1U);
    const auto& address = addresses.front();
    EXPECT_TRUE(address.starts_with("http://127.0.0.1:9/APN/regist.php?registration_id=")) << address;
    EXPECT_NE(address.find("&app_id=mf-dova&client_id=1&apn_div=development"), std::string::npos) << address;
    // A made-up token of 64 hexadecimal digits.
    const auto token = address.substr(address.find('=') + 1, 64);
    // The first equals sign in the address closes "registration_id", so the 64 characters cut out
    // behind it are the token alone.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);

    // Asked once per installation.
    main().sceneController->push_display();
    harness->frames(1);
    EXPECT_TRUE(fetched().empty());
    EXPECT_EQ(harness->remoteNotifications().subscriptions(), 1);
}

TEST_F(PushTest, TheRegistrationReachesARealPushServerWithTheFourKeys) {
    // The handler runs on the server's own thread, so the list is touched only under this lock.
    // Both are declared before the server and so outlive it.
    std::mutex lock;
    std::vector<std::pair<std::string, std::multimap<std::string, std::string>>> received;
    LoopbackServer server([&](httplib::Server& routes) {
        // The pattern takes any path, so a request to a wrong one is recorded and fails the path
        // check below instead of vanishing as a 404.
        routes.Get(R"(/.*)", [&](const httplib::Request& request, httplib::Response& response) {
            const std::scoped_lock held(lock);
            received.emplace_back(
                request.path, std::multimap<std::string, std::string>(request.params.begin(), request.params.end()));
            response.set_content("OK", "text/plain");
        });
    });
    start(DeviceKind::Ios, "127.0.0.1:" + std::to_string(server.port));
    // Counted inside a lambda so that the lock is released at once; held any longer, it would
    // block the handler while the test waits for its answer.
    const auto before = [&] {
        const std::scoped_lock held(lock);
        return received.size();
    }(); // whatever else the app sent at launch
    main().sceneController->push_display();
    // Each round gives the game frames to send or take up something, then waits for the open
    // requests to be answered.
    for (int i = 0; i < 3; ++i) {
        harness->frames(2);
        ASSERT_TRUE(harness->settleRequests());
    }

    const std::scoped_lock held(lock);
    // One more than before, not one in all, since the launch may have sent requests of its own.
    ASSERT_EQ(received.size(), before + 1);
    const auto& [path, keys] = received.back();
    EXPECT_EQ(path, "/APN/regist.php");
    // The multimap keeps a repeated key as a second entry, so the size and the counts below also
    // catch a key sent twice.
    ASSERT_EQ(keys.size(), 4U);
    for (const char* key : {"registration_id", "app_id", "client_id", "apn_div"}) EXPECT_EQ(keys.count(key), 1U) << key;
    const auto& token = keys.find("registration_id")->second;
    EXPECT_EQ(token.size(), 64U);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(keys.find("app_id")->second, "mf-dova");
    EXPECT_EQ(keys.find("client_id")->second, "1");
    EXPECT_EQ(keys.find("apn_div")->second, "development");
}

TEST_F(PushTest, OneObjectSubscribesAtMostOnceAMinute) {
    start(DeviceKind::Ios);
    RvPushIOS push("mf-dova", "1", "127.0.0.1:9");
    push._regist();
    // At 20 frames a second this is 1180 frames, or 59 s, so the next call still falls within the
    // minute.
    harness->frames(20 * 59);
    push._regist();
    EXPECT_EQ(harness->remoteNotifications().subscriptions(), 1);
    // Now 61 s after the first call but only 2 s after the refused one: the third call succeeds
    // only if a refusal does not start the minute again.
    harness->frames(20 * 2);
    push._regist();
    EXPECT_EQ(harness->remoteNotifications().subscriptions(), 2);
}

TEST_F(PushTest, AndroidIsNeverAskedAndADeviceWithoutStylesIsAskedOnceForNothing) {
    start(DeviceKind::Android);
    main().sceneController->push_display();
    EXPECT_EQ(pushFlg(), 0);
    EXPECT_EQ(harness->remoteNotifications().subscriptions(), 0);

    // The flag was left at 0 on Android, so this second start on the same folder still has its one
    // question to ask.
    start(DeviceKind::Linux);
    main().sceneController->push_display();
    harness->frames(2);
    // The flag records that the question was put, not that a token came of it.
    EXPECT_EQ(pushFlg(), 1);
    EXPECT_EQ(harness->remoteNotifications().subscriptions(), 0);
    EXPECT_TRUE(fetched().empty());
}

} // namespace
} // namespace vellmoor
