// The full-screen promotion and the app wall against a real HTTP server on loopback: the page shows in the frame,
// a tapped link goes to the browser, and an error page, a refused connection and a server that never answers each
// end as the player would expect, without holding up a frame.

#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/HousePage.h"
#include "ads/Zengamen.h"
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
#include <fstream>
#include <functional>

namespace vellmoor {
namespace {

// The title carries none of the markers that house::isFailedTitle looks for, so a load of this
// page counts as good. The zero margin and the 40 px link put "More games" in the top left corner
// of the view, which is why the tests tap about 30 units right and 20 down from that corner. The
// href is relative and resolves against the loopback server, giving server.address("/more").
constexpr const char* goodPage = R"(<html><head><title>Vellmoor news</title>
<style>body { margin: 0; background: #FFF3D6; } a { font-size: 40px; }</style></head>
<body><a href="/more">More games</a><p>A new town is waiting.</p></body></html>)";

TEST(HousePage, TitlesAndClickThroughHosts) {
    // An empty title counts as a failure too, so a page served without one is treated as not
    // loaded. "Error 404" shows that a marker need not stand at the start of the title.
    for (const char* failed : {"", "404 Not Found", "Not here", "ページが見つかりません", "Error 404"})
        EXPECT_TRUE(house::isFailedTitle(failed)) << failed;
    EXPECT_FALSE(house::isFailedTitle("Vellmoor news"));
    EXPECT_FALSE(house::isFailedTitle("not found")) << "the markers are matched as written";
    // A failed title as long as a page goes to the log as its start, whole characters only.
    std::string huge;
    // Each syllable takes three bytes in UTF-8, so a round adds nine. The limit of 200 bytes falls
    // inside the 67th character: 66 of them end at byte 198 and the next would end at 201. Cutting
    // at 200 would leave a broken character in the log.
    for (int i = 0; i < 100000; ++i) huge += "페이지";
    const std::string logged = house::forTheLog(huge + "404");
    EXPECT_LE(logged.size(), 200 + std::string("…").size());
    EXPECT_EQ(logged.substr(0, 198), huge.substr(0, 198));
    EXPECT_EQ(logged.substr(198), "…") << "cut after the 66th whole character";
    // A title under the limit comes back unchanged, with no ellipsis.
    EXPECT_EQ(house::forTheLog("Not here"), "Not here");

    struct Case {
        const char* target;
        const char* host;
        bool stays;
    };
    // Only the host part of the target is compared, without regard to letter case or port. The
    // name in a query, in a path or at the front of a longer host does not count, and neither does
    // what stands before an @. An empty host means that none is set and matches nothing, not even
    // the file address, whose own host is empty as well.
    const Case cases[] = {
        {"https://click.adnet.test/go?id=1", "click.adnet.test", true},
        {"http://CLICK.adnet.test:8080/x", "click.adnet.test", true},
        {"https://evil.test/?u=click.adnet.test", "click.adnet.test", false},
        {"https://click.adnet.test.evil.test/", "click.adnet.test", false},
        {"https://user:x@evil.test/click.adnet.test", "click.adnet.test", false},
        {"https://anything.test/", "", false},
        {"file:///etc/passwd", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(house::staysInView(c.target, c.host), c.stays) << c.target;

    // Only a link tapped on the very page that was loaded leaves for the browser.
    const std::string base = "http://app.test/prof/index_ver3.php?app_id=31";
    // The address really loaded is the base with an xram value added, so the two strings differ
    // although they name the same page.
    const std::string loaded = base + "&xram=7";
    struct Link {
        std::string current;
        std::string target;
        bool leaves;
    };
    // The first row is the one that leaves: the view is on the loaded address and the target is
    // another page. Going to the loaded address itself, or to its base without xram, stays in the
    // view. In the last two rows the view is already somewhere else, and a different xram value is
    // enough for that, so nothing leaves.
    const Link links[] = {
        {loaded, "http://app.test/more", true},
        {loaded, loaded, false},
        {loaded, base, false},
        {base + "&xram=8", "http://app.test/more", false},
        {"http://app.test/more", "http://app.test/other", false},
    };
    for (const auto& link : links)
        EXPECT_EQ(house::leavesForBrowser(link.current, link.target, base, loaded), link.leaves)
            << link.current << " -> " << link.target;
}

class HousePromotionTest : public ::testing::Test {
protected:
    // Launches the game against the given server address; an empty string stands for having none.
    // The working directory serves as the bundle, so the tests depend on where they are run from.
    // The start-up events are thrown away at the end, so that browserCalls() reports only what a
    // test causes.
    void start(const std::string& appServer, ScreenSize screen = {}) {
        HarnessOptions options;
        options.dataDir = data.path;
        options.screen = screen;
        options.appServer = appServer;
        options.bundle = std::filesystem::current_path();
        // The new harness is constructed before the assignment destroys the previous one, so a
        // test that starts the game several times ends each round with kill().
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        harness->launch();
        harness->frames(40);
        (void)harness->events();
    }
    /// Lets the answers arrive and the frames that take them pass.
    void settle() {
        // One round is not always enough: a request sent during a frame is only waited for by the
        // next round's settleRequests(). The ten frames in all are half a second of game time, too
        // short to bring on the promotion's time-out.
        for (int i = 0; i < 5; ++i) {
            harness->settleRequests();
            harness->frames(2);
        }
    }
    // The instance is dereferenced without a check, so main() and ads() are for use after start().
    // References obtained through them belong to that run and have to be fetched again after
    // kill() and a new start.
    Main& main() { return *Main::getInstance(); }
    AdManager& ads() { return *main().adManager; }
    // Reading the events also takes them, so a second call reports only what happened in between.
    // Events of other kinds are dropped on the way.
    std::vector<std::string> browserCalls() {
        std::vector<std::string> opened;
        for (const auto& call : harness->events())
            if (call.kind == "browser") opened.push_back(call.name);
        return opened;
    }
    // Pictures are for a person to look at and no test compares them. They go to the system's
    // temporary folder, not to the test's own data folder, and a later picture of the same name
    // replaces the earlier one.
    void shot(const std::string& name) {
        std::ofstream(std::filesystem::temp_directory_path() / name, std::ios::binary) << harness->screenshot();
    }

    // Declared before the harness and therefore destroyed after it, so the folder outlives the
    // game that writes to it.
    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(HousePromotionTest, PromotionShowsThePageAndSendsALinkToTheBrowser) {
    // The handler runs on a thread of the server, hence the atomic counter. The plain string
    // beside it is read only after settle(), once the answer is in.
    std::atomic<int> requests = 0;
    std::string query;
    LoopbackServer server([&](httplib::Server& routes) {
        routes.Get("/app_cm/300x250_disp_ver2.php", [&](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            query = request.target;
            response.set_content(goodPage, "text/html");
        });
    });
    start("127.0.0.1:" + std::to_string(server.port));
    ads()._start_jishaZengamen();
    EXPECT_EQ(ads().zengamenCnt, 1);
    EXPECT_TRUE(ads()._is_disp_jishaZengamen()) << "showing while the page loads";
    settle();

    auto& promotion = *ads().jishaZengamen;
    // In these tests stat reads 2 once a good page is shown, 9 after a failed load and 0 after a
    // time-out. The assertion is fatal because the lines below use the view.
    ASSERT_EQ(promotion.stat, 2);
    EXPECT_EQ(requests.load(), 1);
    EXPECT_TRUE(query.starts_with("/app_cm/300x250_disp_ver2.php?app_id=31&d_h=960&d_w=640&v_no=1.0.0&airVer=0&xram="))
        << query;
    auto* view = promotion.adZengamen->webView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), "Vellmoor news");
    EXPECT_EQ(view->viewport().x, 80);
    EXPECT_EQ(view->viewport().y, 283);
    shot("vellmoor-promotion.png");

    // The view's corner is at 80, 283, so this point lies 30 units right and 17 down in the page,
    // on the link's text.
    harness->tap({110, 300});
    EXPECT_EQ(browserCalls(), std::vector<std::string>{server.address("/more")});
    EXPECT_TRUE(ads()._is_disp_jishaZengamen()) << "the promotion stays open";
    // Eighty frames are 4 s of game time, longer than the 70 frames within which an unanswered
    // promotion is taken away.
    harness->frames(80);
    EXPECT_TRUE(ads()._is_disp_jishaZengamen()) << "a shown page is not timed out";

    harness->tap(harness->pointOf("/Zengamen.close_btn"));
    EXPECT_FALSE(ads()._is_disp_jishaZengamen());
    EXPECT_EQ(promotion.adZengamen->webView(), nullptr) << "closing disposes of the view";
}

/// A server whose every page fails with 500 under a title that carries no error marker.
LoopbackServer brokenServer() {
    // The route matches every path, so the same server can fail the promotion and the app wall.
    // With no marker in the title, only the status tells the game that the load failed. The server
    // is built directly in the caller's variable, so the type does not have to be movable.
    return LoopbackServer([](httplib::Server& routes) {
        routes.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("<html><head><title>Internal Server Error</title></head><body>oops</body></html>",
                                 "text/html");
        });
    });
}

TEST_F(HousePromotionTest, PromotionFailuresAndTimeOut) {
    SilentPort silent;
    LoopbackServer server([](httplib::Server& routes) {
        routes.Get("/app_cm/300x250_disp_ver2.php", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html><head><title>404 Not Found</title></head><body>gone</body></html>",
                                 "text/html");
        });
    });
    LoopbackServer broken = brokenServer();
    struct Case {
        std::string server;
        int stat;
    };
    // The first four rows fail outright: an error title, an error status, a refused connection and
    // no server address. The last server accepts the request and never answers, so only the
    // promotion's own time limit ends the wait, and stat goes back to 0.
    const Case cases[] = {
        {"127.0.0.1:" + std::to_string(server.port), 9},
        {"127.0.0.1:" + std::to_string(broken.port), 9}, // an answer that is not a success is a failed load
        {"127.0.0.1:" + std::to_string(refusingPort()), 9},
        {"", 9},
        {"127.0.0.1:" + std::to_string(silent.port()), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        start(c.server);
        ads()._start_jishaZengamen();
        // The two frames let the request go out. The wait after them is limited to a second, since
        // the silent server would never let it finish.
        harness->frames(2);
        (void)harness->settleRequests(std::chrono::seconds(1));
        // Real time is measured against game time here: 70 frames of 50 ms each make 3.5 s in the
        // game but must run in under 3 s on the clock. A frame that blocked on the network would
        // use up that margin.
        const auto began = std::chrono::steady_clock::now();
        harness->frames(70); // 3.5 s of game time
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3)) << "no frame waits for the web";
        EXPECT_FALSE(ads()._is_disp_jishaZengamen());
        EXPECT_EQ(ads().jishaZengamen->stat, c.stat);
        // A failed promotion is hidden but still hangs under main, while one that timed out has
        // been removed. The parent alone therefore does not tell whether it is showing.
        EXPECT_EQ(ads().jishaZengamen->parent(), c.stat == 9 ? static_cast<Container*>(&main()) : nullptr);

        // After a failure the run shows no promotion again; after a time-out it may come again.
        ads()._start_jishaZengamen();
        EXPECT_EQ(ads()._is_disp_jishaZengamen(), c.stat == 0);
        // The counter goes up with each call to start, including one that shows nothing.
        EXPECT_EQ(ads().zengamenCnt, 2);
        ads()._stop_jishaZengamen();
        harness->kill();
    }
}

TEST_F(HousePromotionTest, AppWallKeepsAGoodPageAndSendsLinksToTheBrowser) {
    std::atomic<int> requests = 0;
    std::string query;
    LoopbackServer server([&](httplib::Server& routes) {
        routes.Get("/prof/index_ver3.php", [&](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            query = request.target;
            response.set_content(goodPage, "text/html");
        });
    });
    start("127.0.0.1:" + std::to_string(server.port));
    // The same wall object serves every opening within a run, so this reference stays good through
    // the closing and reopening below.
    auto& wall = *ads().jishaWall;
    ads()._start_jishaWall();
    EXPECT_TRUE(ads()._is_disp_jishaWall());
    settle();
    ASSERT_EQ(wall.stat, 2);
    EXPECT_TRUE(query.starts_with("/prof/index_ver3.php?app_id=31&v_no=1.0.0&width=620&height=840&airVer=0&xram="))
        << query;
    // Kept to place the tap and to check later that a reopened wall returns to the same spot. The
    // size matches the width and height sent in the request.
    const auto area = wall.adZengamen->webView()->viewport();
    EXPECT_EQ(area.width, 620);
    EXPECT_EQ(area.height, 840);
    shot("vellmoor-wall.png");

    harness->tap({area.x + 30, area.y + 20});
    EXPECT_EQ(browserCalls(), std::vector<std::string>{server.address("/more")});
    EXPECT_TRUE(ads()._is_disp_jishaWall());

    // Unlike the promotion, the wall keeps its view when closed and only moves it far above the
    // stage. The loaded page survives there, which is what lets the next opening do without a
    // request.
    ads()._stop_jishaWall();
    EXPECT_FALSE(ads()._is_disp_jishaWall());
    EXPECT_LT(wall.adZengamen->webView()->viewport().y, -1000) << "parked out of sight";
    ads()._start_jishaWall();
    settle();
    EXPECT_EQ(requests.load(), 1) << "a good page is shown again without a request";
    EXPECT_EQ(wall.adZengamen->webView()->viewport().y, area.y);

    // The wall is open again at this point, so starting the promotion has something to close.
    ads()._start_jishaZengamen();
    EXPECT_FALSE(ads()._is_disp_jishaWall()) << "the promotion closes the wall";
}

// The advert network's click-through host is a build setting that the harness can stand in for: a link to it stays
// in the view of either page, and without one the same link opens the browser.
TEST_F(HousePromotionTest, AClickThroughToTheAdvertNetworksHostStaysInTheView) {
    std::atomic<int> clickThroughs = 0;
    std::string link;
    LoopbackServer server([&](httplib::Server& routes) {
        // The link is captured by reference and read at each request, which allows it to be filled
        // in after the routes are set up.
        const auto page = [&](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><head><title>Vellmoor news</title><style>body { margin: 0; } a { font-size: "
                                 "40px; }</style></head><body><a href=\"" +
                                     link + "\">An advert</a></body></html>",
                                 "text/html");
        };
        routes.Get("/app_cm/300x250_disp_ver2.php", page);
        routes.Get("/prof/index_ver3.php", page);
        routes.Get("/click", [&](const httplib::Request&, httplib::Response& response) {
            ++clickThroughs;
            response.set_content(goodPage, "text/html");
        });
    });
    // The advert network by another name of this machine than the app server's.
    link = "http://localhost:" + std::to_string(server.port) + "/click";
    for (const bool wall : {false, true}) {
        for (const std::string clickHost : {"localhost", ""}) {
            SCOPED_TRACE(std::string(wall ? "app wall" : "promotion") + ", click host '" + clickHost + "'");
            // The options are filled in by hand because start() has no parameter for the
            // click-through host.
            HarnessOptions options;
            options.dataDir = data.path;
            options.appServer = "127.0.0.1:" + std::to_string(server.port);
            options.adClickHost = clickHost;
            options.bundle = std::filesystem::current_path();
            harness = std::make_unique<Harness>(options, gameEntry(registerStill));
            harness->launch();
            harness->frames(40);
            // The server outlives the rounds, so its count starts afresh for each launch.
            clickThroughs = 0;
            if (wall) {
                ads()._start_jishaWall();
            } else {
                ads()._start_jishaZengamen();
            }
            settle();
            auto* view = wall ? ads().jishaWall->adZengamen->webView() : ads().jishaZengamen->adZengamen->webView();
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(view->title(), "Vellmoor news");
            (void)harness->events();

            const auto area = view->viewport();
            harness->tap({area.x + 30, area.y + 20});
            settle();
            if (clickHost.empty()) {
                EXPECT_EQ(browserCalls(), std::vector<std::string>{link});
                EXPECT_EQ(clickThroughs.load(), 0);
            } else {
                EXPECT_TRUE(browserCalls().empty());
                EXPECT_EQ(clickThroughs.load(), 1) << "the view went to the click-through page itself";
                // The advert page and the click-through page have the same title, so the address
                // is what proves that the view has moved on.
                EXPECT_EQ(view->location(), link);
                if (wall) shot("vellmoor-wall-click-through.png");
            }
            EXPECT_TRUE(wall ? ads()._is_disp_jishaWall() : ads()._is_disp_jishaZengamen());
            harness->kill();
        }
    }
}

TEST_F(HousePromotionTest, AppWallShowsTheGoodPageThatFollowsAFailedOne) {
    std::atomic<int> requests = 0;
    LoopbackServer server([&](httplib::Server& routes) {
        routes.Get("/prof/index_ver3.php", [&](const httplib::Request&, httplib::Response& response) {
            // Only the first request fails; from the second on the same address gives a good page.
            if (++requests == 1) {
                response.status = 404;
                response.set_content("<html><head><title>404 Not Found</title></head></html>", "text/html");
            } else {
                response.set_content(goodPage, "text/html");
            }
        });
    });
    start("127.0.0.1:" + std::to_string(server.port));
    auto& wall = *ads().jishaWall;
    ads()._start_jishaWall();
    settle();
    EXPECT_EQ(wall.stat, 9);
    EXPECT_LT(wall.adZengamen->webView()->viewport().y, -1000) << "an error page is not shown";
    ads()._stop_jishaWall();

    ads()._start_jishaWall();
    settle();
    EXPECT_EQ(requests.load(), 2) << "the next opening asks again";
    EXPECT_EQ(wall.stat, 2);
    // Nothing of the failed load may cling to the reused wall: ngFlg reads 0 again, and the view
    // is attached and back from its parking place.
    EXPECT_EQ(wall.adZengamen->ngFlg, 0);
    EXPECT_TRUE(wall.adZengamen->webView()->attached());
    EXPECT_GE(wall.adZengamen->webView()->viewport().y, 0);
}

TEST_F(HousePromotionTest, AppWallFramesItsPageOnEveryScreen) {
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{720, 960}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        // No server is needed, since only the layout is measured.
        start("", screen);
        ads()._start_jishaWall();
        const Rect page = harness->describe("/Appjisha._in").bounds;
        const Rect frame = harness->describe("/Appjisha.waku").bounds;
        // The visible screen in stage units, around the centred stage.
        const double visibleWidth = 960.0 * screen.width / screen.height;
        // The stage of 640 by 960 is always visible in full, and the longer side of the screen
        // shows more around it. At 640 x 1160 the height becomes 1160 and the visible area starts
        // at y = -100; at 720 x 960 the width becomes 720 and it starts at x = -40.
        const double width = std::max(640.0, visibleWidth);
        const double height = std::max(960.0, 640.0 * screen.height / screen.width);
        const Rect visible{(640 - width) / 2, (960 - height) / 2, width, height};
        EXPECT_LT(frame.x, page.x);
        EXPECT_LT(frame.y, page.y);
        EXPECT_GT(frame.x + frame.width, page.x + page.width);
        EXPECT_GT(frame.y + frame.height, page.y + page.height);
        // Half a unit of tolerance absorbs rounding in the bounds.
        EXPECT_GE(frame.x, visible.x - 0.5);
        EXPECT_GE(frame.y, visible.y - 0.5);
        EXPECT_LE(frame.x + frame.width, visible.x + visible.width + 0.5);
        EXPECT_LE(frame.y + frame.height, visible.y + visible.height + 0.5);

        // The close button takes a press a little beyond its picture (a circle 64 across), as a finger gives it.
        const Rect close = harness->describe("/Appjisha.close_btn").bounds;
        // The circle's radius is 32, so a press 38 below the centre lands 6 units outside the
        // picture.
        harness->tap({close.x + close.width / 2, close.y + close.height / 2 + 38});
        EXPECT_FALSE(ads()._is_disp_jishaWall());
        harness->kill();
    }
}

TEST_F(HousePromotionTest, AppWallStaysOpenOnAFailureAndTriesAgainNextTime) {
    LoopbackServer broken = brokenServer();
    // No server address, a refused connection and an error status have to look alike to the
    // player. Each round launches the game anew, so no failure carries over to the next.
    for (const std::string& host :
         {std::string(), "127.0.0.1:" + std::to_string(refusingPort()), "127.0.0.1:" + std::to_string(broken.port)}) {
        SCOPED_TRACE(host);
        start(host);
        auto& wall = *ads().jishaWall;
        ads()._start_jishaWall();
        settle();
        EXPECT_TRUE(ads()._is_disp_jishaWall()) << "no time-out: the player closes it";
        EXPECT_EQ(wall.stat, 9);
        EXPECT_TRUE(harness->describe("/Appjisha.loading").visible) << "the loading animation stays";
        EXPECT_LT(wall.adZengamen->webView()->viewport().y, -1000) << "no error page shows";
        if (host.empty()) shot("vellmoor-wall-offline.png");
        harness->tap(harness->pointOf("/Appjisha.close_btn"));
        EXPECT_FALSE(ads()._is_disp_jishaWall());
        harness->kill();
    }
}

/// An app wall's page with a link 1200 units down, below the first screen.
LoopbackServer tallWallPage() {
    return LoopbackServer([](httplib::Server& routes) {
        routes.Get("/prof/index_ver3.php", [](const httplib::Request&, httplib::Response& response) {
            // The blocks add up to 1200 + 100 + 1000 = 2300 units, with the link from 1200 to
            // 1300. In a view 840 high the page can move up by at most 1460, and the last block
            // leaves room to scroll well past the link.
            response.set_content(
                "<html><head><title>More games</title><style>body { margin: 0 } a { display: block; height: 100px; "
                "font-size: 40px }</style></head><body><div style=\"height: 1200px\">Top</div><a href=\"/far\">Far "
                "down</a><div style=\"height: 1000px\"></div></body></html>",
                "text/html");
        });
    });
}

/// The app wall open on a page taller than its view.
class TallWallTest : public HousePromotionTest {
protected:
    // Runs before each test of this fixture. If the page did not load, the fatal assertion here
    // keeps the test body from running on a view without content.
    void SetUp() override {
        start("127.0.0.1:" + std::to_string(server.port));
        ads()._start_jishaWall();
        settle();
        ASSERT_EQ(ads().jishaWall->stat, 2);
        area = ads().jishaWall->adZengamen->webView()->viewport();
        // The middle of the link is at 1250 on the page, which is 650 below the view's top after a
        // scroll of 600.
        link = {area.x + 60, area.y + 650}; // where the link shows once the page has moved up by 600
    }
    /// A finger down on the page, moved up by 600 units; not let go.
    void dragUp() {
        harness->press({link.x, area.y + 700});
        // Twelve moves of 50 units take the finger from 700 down to 100, the full 600. The caller
        // has to end the drag.
        for (double y = area.y + 650; y >= area.y + 100; y -= 50) harness->move({link.x, y});
    }

    // A member of the derived fixture, so it is running before SetUp() asks for its port and is
    // destroyed before the harness.
    const LoopbackServer server = tallWallPage();
    Rect area;
    Point link;
};

// A page taller than the wall's view scrolls as a phone's web view does: a drag moves it and is no tap, the wheel
// moves it, and a link below the first screen can then be tapped.
TEST_F(TallWallTest, ScrollsByDragAndWheel) {
    // With the page at its top, this point shows the tall first block, which has no link.
    harness->tap(link);
    EXPECT_TRUE(browserCalls().empty()) << "the link is below the first screen";

    dragUp();
    // Released where the last move ended, so letting go adds no movement of its own.
    harness->release({link.x, area.y + 100});
    EXPECT_TRUE(browserCalls().empty()) << "a drag is not a tap";
    harness->tap(link);
    EXPECT_EQ(browserCalls(), std::vector<std::string>{server.address("/far")});

    // A hundred notches of 60 units would be 6000, far more than the 600 scrolled, so this also
    // checks the stop at the top. Negative notches go up the page, positive ones down.
    harness->wheel(link, -100); // back to the top, and no further
    harness->tap(link);
    EXPECT_TRUE(browserCalls().empty());
    harness->wheel(link, 10); // ten notches of 60 units
    harness->tap(link);
    EXPECT_EQ(browserCalls(), std::vector<std::string>{server.address("/far")});
    // Stopped at 1460, the view has page position 2290 ten units above its lower edge, inside the
    // last block and well below the link.
    harness->wheel(link, 1000); // no further than the end of the page
    harness->tap({link.x, area.y + area.height - 10});
    EXPECT_TRUE(browserCalls().empty()) << "the end of the page is at the bottom of the view";
    shot("vellmoor-wall-scrolled.png");
}

TEST_F(TallWallTest, ADragEndsWhereverTheFingerLeaves) {
    struct Ending {
        const char* how;
        std::function<void()> end;
    };
    // The first two endings let go outside the view, and the last has no release at all. A view
    // that noticed only releases within its own area would go on dragging after each of them.
    const Ending endings[] = {
        {"released below the view",
         [&] {
             harness->release({link.x, area.bottom() + 20});
         }},
        {"released beside the view",
         [&] {
             harness->release({area.right() + 5, area.y + 100});
         }},
        {"the pointer gone", [&] { harness->stage()->pointerGone(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.how);
        // Back to the top, as the previous round left the page scrolled by 600 and the drag counts
        // from where the page is.
        harness->wheel(link, -100);
        dragUp();
        ending.end();
        // The pointer goes back over the page with no finger down: the page stays where the drag left it.
        for (double y = area.y + 100; y <= area.y + 700; y += 50) harness->move({link.x, y});
        // Hits the link only if the page is still scrolled by 600. Had the moves above still
        // counted as part of the drag, they would have pulled the page back to its top, and this
        // point would show the first block.
        harness->tap(link);
        EXPECT_EQ(browserCalls(), std::vector<std::string>{server.address("/far")});
    }
}

} // namespace
} // namespace vellmoor
