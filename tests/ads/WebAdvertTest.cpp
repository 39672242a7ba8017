// The web-view advert slot against a real HTTP server on loopback: it loads and shows its page, reloads it on its
// period, retries a failed page, stays hidden under a full-screen surface, sends a tapped link to the browser, and
// never holds up a frame while the server is slow.

#include "ads/Ad2.h"
#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Stage.h"
#include "runtime/services/WebView.h"
#include "support/LoopbackServer.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vellmoor {
namespace {

// The body has no margin and the link is set large, so a tap 20 pixels in from the slot's top left
// corner lands on the link.
constexpr const char* goodPage = R"(<html><head><title>Today's pick</title>
<style>body { margin: 0; background: #FFFFFF; } a { font-size: 40px; }</style></head>
<body><a href="/go">Play now</a></body></html>)";
// Served with status 404, so a failed answer shows it both in its status and in its title.
constexpr const char* errorPage = "<html><head><title>404 Not Found</title></head><body>gone</body></html>";
// This many harness frames make one second for the slots' timers: seconds(9) runs 180 frames.
constexpr int framesPerSecond = 20;

/// An app server whose advert pages answer as the test says, remembering what was asked.
class AdvertServer {
public:
    AdvertServer()
        : server([this](httplib::Server& routes) {
              routes.Get(R"(/ad/.*)", [this](const httplib::Request& request, httplib::Response& response) {
                  // The wait comes before the lock is taken, so a slow answer does not block
                  // asked() or failNext() in the test's thread.
                  if (const int wait = delayMs.load(); wait > 0)
                      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                  const std::scoped_lock held(lock);
                  targets.push_back(request.target);
                  // Read before the count drops: after failNext(2) the answers are 404, 404, then
                  // 200.
                  const bool fails = failures > 0;
                  if (fails) --failures;
                  response.status = fails ? 404 : 200;
                  response.set_content(fails ? errorPage : goodPage, "text/html");
              });
          }) {}

    [[nodiscard]] std::string host() const { return "127.0.0.1:" + std::to_string(server.port); }
    // Returns a copy, so a test can keep one list and compare it with a later one while requests
    // still come in.
    [[nodiscard]] std::vector<std::string> asked() {
        const std::scoped_lock held(lock);
        return targets;
    }
    // Sets the number of failures still to come and does not add to it.
    void failNext(int count) {
        const std::scoped_lock held(lock);
        failures = count;
    }

    // Atomic because the handler reads it without holding the lock.
    std::atomic<int> delayMs = 0;
    std::mutex lock;
    std::vector<std::string> targets;
    int failures = 0;
    // Must stay the last member: it is built after the lock, the list and the counters its handler
    // uses, and is destroyed before them.
    LoopbackServer server;
};

class WebAdvertTest : public ::testing::Test {
protected:
    void start(const std::string& appServer) {
        HarnessOptions options;
        options.dataDir = data.path;
        options.appServer = appServer;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        harness->launch();
        harness->frames(40);
        ads()._stop_jishaZengamen();
        // No idle or return interstitial over the slots under test.
        ads().interAdMC->setHouchiOn(false);
        ads().interAdMC->setChudanFukkiOn(false);
        (void)harness->events();
    }
    /// Lets the answers arrive and the frames that take them pass.
    void settle() {
        // One round lets an answer in and runs a frame that takes it; further rounds leave room
        // for what that frame starts. The four frames also move the timers on by 0.2 seconds.
        for (int i = 0; i < 4; ++i) {
            harness->settleRequests();
            harness->frames(1);
        }
    }
    // Answers are waited for only at the start of each second, so a request sent during the last
    // one may still be open on return.
    void seconds(int count) {
        for (int i = 0; i < count; ++i) {
            harness->settleRequests();
            harness->frames(framesPerSecond);
        }
    }
    Main& main() { return *Main::getInstance(); }
    AdManager& ads() { return *main().adManager; }
    /// Counts the slot's events by type.
    void watch(Ad2& slot) {
        // The type is captured by value because the loop variable is gone by the time an event
        // arrives.
        for (const char* type : {Ad2::DISPLAY_OK, Ad2::DISPLAY_NG, Ad2::CLICK})
            slot.addEventListener(type, [this, type] { ++seen[type]; });
    }
    // A page counts as in view when its viewport stands at the slot's own y. The slot must already
    // have a web view, as the pointer is not checked.
    static bool shown(const Ad2& slot) { return slot.webView()->viewport().y == slot.y(); }

    TempFolder data;
    std::unique_ptr<Harness> harness;
    // A type that never came reads as 0, because operator[] creates the missing entry.
    std::map<std::string, int> seen;
};

TEST_F(WebAdvertTest, FactoriesBuildParkedSlotsOnTheirPages) {
    start("ads.test");
    // 29 is one second under the shortest reload period allowed, which is 30.
    EXPECT_THROW(Ad2(main(), Stage::current(), ads(), "http://ads.test/ad/feed.php?app_id=1", 29, 10, 10),
                 std::invalid_argument);
    // Built a second time to read the message, which EXPECT_THROW does not look at. Without an
    // exception this block would pass silently, so the check above is needed too.
    try {
        Ad2(main(), Stage::current(), ads(), "http://ads.test/ad/feed.php?app_id=1", 29, 10, 10);
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "AD ERROR:リロード秒数は30秒以上にしてください");
    }

    struct Case {
        Ad2* slot;
        const char* url;
        int width;
        int height;
    };
    // The four slots are made as the table fills and all exist together. A wide slot takes its
    // height from its width, 300 giving 180. The last colour holds & and =, which must arrive
    // escaped so that they cannot add a parameter to the address.
    const Case cases[] = {
        {&ads().addInFeed(),
         "http://ads.test/ad/"
         "feed.php?app_id=31&icon_width=100&all_width=420&bgcolor=FFFFFF&textcolor=000000&v_no=1.0.0",
         420, 100},
        {&ads().addNativeWide(300, "112233"),
         "http://ads.test/ad/wide.php?app_id=31&width=300&bgcolor=112233&textcolor=FFFFFF&v_no=1.0.0", 300, 180},
        {&ads().addIcon(), "http://ads.test/ad/icon.php?app_id=31&width=100&bgcolor=000000&icon_no=1&v_no=1.0.0", 100,
         100},
        {&ads().addInFeed(420, 100, "F&x=1"),
         "http://ads.test/ad/feed.php?app_id=31&icon_width=100&all_width=420&bgcolor=F%26x%3D1&textcolor=000000"
         "&v_no=1.0.0",
         420, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.slot->url(), c.url);
        // Slots are made far off the stage and stay there until _set_position_old() places them.
        EXPECT_EQ(c.slot->x(), -1000);
        EXPECT_EQ(c.slot->y(), -1000);
        EXPECT_EQ(c.slot->width(), c.width);
        EXPECT_EQ(c.slot->height(), c.height);
        // A parked slot does not start, and makes no timer.
        c.slot->_start();
        EXPECT_FALSE(c.slot->started());
        EXPECT_FALSE(c.slot->timerRuns());
        EXPECT_EQ(c.slot->pageState(), 99);
    }
}

TEST_F(WebAdvertTest, LoadsShowsAndReloadsOnItsPeriodWithoutHoldingAFrame) {
    AdvertServer server;
    start(server.host());
    auto& slot = ads().addInFeed();
    watch(slot);
    // The place has to be set before _start(), which does nothing on a parked slot.
    slot._set_position_old(110, 820, 420, 100);
    slot._start();
    EXPECT_TRUE(slot.timerRuns());
    settle();

    auto asked = server.asked();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_TRUE(asked[0].starts_with("/ad/feed.php?app_id=31&icon_width=100&all_width=420&bgcolor=FFFFFF"
                                     "&textcolor=000000&v_no=1.0.0&xram="))
        << asked[0];
    EXPECT_EQ(slot.webView()->title(), "Today's pick");
    EXPECT_TRUE(slot.is_start());
    EXPECT_TRUE(shown(slot));
    EXPECT_EQ(slot.webView()->viewport().x, 110);
    EXPECT_EQ(seen[Ad2::DISPLAY_OK], 1);
    EXPECT_EQ(ads().checkOKFlg, 1);

    // A tapped link opens in the browser, and the page stays.
    harness->tap({130, 840});
    std::vector<std::string> opened;
    for (const auto& call : harness->events())
        if (call.kind == "browser") opened.push_back(call.name);
    EXPECT_EQ(opened, std::vector<std::string>{server.server.address("/go")});
    EXPECT_EQ(seen[Ad2::CLICK], 1);
    EXPECT_EQ(slot.webView()->location(), slot.lastLoad());

    // settle() has used 0.2 seconds already, so this ends a little past 58 seconds and the next
    // wait a little past 61, on either side of the 60 second period.
    seconds(58);
    EXPECT_EQ(server.asked().size(), 1U) << "not before the period";
    seconds(3);
    asked = server.asked();
    ASSERT_EQ(asked.size(), 2U) << "reloaded after 60 s";
    // The part from xram on is cut off, so only the fixed part of the address has to match.
    EXPECT_EQ(asked[1].substr(0, asked[1].find("&xram=")), asked[0].substr(0, asked[0].find("&xram=")));
    EXPECT_TRUE(shown(slot));
    EXPECT_EQ(seen[Ad2::DISPLAY_OK], 2);

    // A slow server holds up no frame.
    server.delayMs = 1500;
    slot._reload();
    const auto began = std::chrono::steady_clock::now();
    harness->frames(10);
    // The time is real time, not the harness's clock. The server holds its answer for 1500 ms, so
    // a frame that waited for it would break the 1200 ms limit.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1200));
    EXPECT_TRUE(shown(slot)) << "the old page stays in view while the new one loads";
    settle();
    // The server notes a request only after its delay, so the third one is counted once settle()
    // has waited for the answer.
    EXPECT_EQ(server.asked().size(), 3U);
    EXPECT_TRUE(slot.is_start());
}

TEST_F(WebAdvertTest, RetriesAFailedPageButDoesNotReloadAGoodOneAfterAStartWithoutReloads) {
    AdvertServer server;
    // The first load and the first retry fail; the second retry gets the good page.
    server.failNext(2);
    start(server.host());
    auto& slot = ads().addNativeWide();
    watch(slot);
    slot._set_position_old(0, 860, 150, 90);
    slot._start_no_reload(nullptr);
    settle();
    EXPECT_EQ(slot.pageState(), 1);
    EXPECT_FALSE(shown(slot));
    EXPECT_EQ(seen[Ad2::DISPLAY_NG], 1);
    EXPECT_EQ(seen[Ad2::DISPLAY_OK], 0);

    seconds(9);
    EXPECT_EQ(server.asked().size(), 1U);
    seconds(2);
    EXPECT_EQ(server.asked().size(), 2U) << "retried after 10 s";
    EXPECT_EQ(slot.pageState(), 1);
    // The second retry falls due about 20 seconds after the start, and this wait ends a little
    // past 21.
    seconds(10);
    EXPECT_EQ(server.asked().size(), 3U);
    EXPECT_TRUE(slot.is_start());
    EXPECT_TRUE(shown(slot));
    EXPECT_EQ(seen[Ad2::DISPLAY_OK], 1);

    // Longer than the 60 second period, so a timed reload would have shown up in the count.
    seconds(70);
    EXPECT_EQ(server.asked().size(), 3U) << "no timed reload of a good page";

    // A refused connection fails the same way.
    start("127.0.0.1:" + std::to_string(refusingPort()));
    // The second start() replaced the app, so the earlier slot went with it and a new one is asked
    // of the new manager.
    auto& lost = ads().addInFeed();
    lost._set_position_old(0, 0, 420, 100);
    lost._start();
    settle();
    EXPECT_EQ(lost.pageState(), 1);
    EXPECT_FALSE(shown(lost));
}

TEST_F(WebAdvertTest, StaysHiddenUnderTheAppWallAndShowsWhenItCloses) {
    AdvertServer server;
    start(server.host());
    auto& slot = ads().addInFeed();
    auto& icon = ads().addIcon();
    slot._set_position_old(110, 820, 420, 100);
    icon._set_position_old(10, 10, 100, 100);
    icon._start();
    settle();
    ASSERT_TRUE(shown(icon));

    // The wall opens before any frame can take this slot's answer, so the page completes
    // underneath it.
    slot._start();
    ads()._start_jishaWall(); // its page fails here, and it stays open until closed
    ASSERT_TRUE(ads()._is_disp_jishaWall());
    settle();
    EXPECT_TRUE(slot.is_conmplete());
    // Completed and suspended are separate: the page has loaded, but while chudanFlg is 1 it stays
    // out of view.
    EXPECT_EQ(slot.chudanFlg, 1);
    EXPECT_FALSE(shown(slot));
    EXPECT_TRUE(shown(icon)) << "the icon is not among the walked slots";

    // A slot started while the wall shows suspends itself once its good page completes.
    auto& wide = ads().addNativeWide();
    wide._set_position_old(0, 700, 150, 90);
    wide._start();
    settle();
    EXPECT_TRUE(wide.is_conmplete());
    EXPECT_EQ(wide.chudanFlg, 1);
    EXPECT_FALSE(shown(wide));

    // Nothing is settled between the closing and the checks: both slots must show at once the
    // pages they loaded under the wall, whether the wall or the slot itself did the suspending.
    ads()._stop_jishaWall();
    for (const auto* resumed : {&slot, &wide}) {
        EXPECT_EQ(resumed->chudanFlg, 0);
        EXPECT_TRUE(shown(*resumed));
    }

    // Away, the timer stops; back, it runs again.
    harness->away(5);
    // away() covers both leaving and coming back, so these checks see the slot after the return.
    EXPECT_TRUE(slot.timerRuns());
    EXPECT_TRUE(shown(slot));
}

} // namespace
} // namespace vellmoor
