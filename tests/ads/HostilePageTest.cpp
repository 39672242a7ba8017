// Pages made to hurt a web view, served from loopback as the promotion's and the app wall's page: each is read and
// laid out away from the frames within the view's bounds, the game goes on answering, and the screen ends as a good,
// a failed or a timed-out page makes it end. Also the wall's page scrolls, by a drag and by the wheel.

#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/HousePage.h"
#include "ads/Zengamen.h"
#include "platform/headless/Harness.h"
#include "runtime/services/WebView.h"
#include "support/LoopbackServer.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace vellmoor {
namespace {

using namespace std::chrono_literals;

constexpr int framesPerSecond = 20;
/// A frame may overrun its period by this many periods at most: a page's work is never the frame's.
constexpr int mostLate = 1;

std::string repeated(const std::string& part, int count) {
    std::string made;
    made.reserve(part.size() * count);
    for (int i = 0; i < count; ++i) made += part;
    return made;
}

std::string page(const std::string& body, const std::string& head = "") {
    return "<html><head><title>Hostile</title>" + head + "</head><body>" + body + "</body></html>";
}

/// Distinct formatting elements left open, then paragraphs: a parser that mends by the standard copies them all
/// into each paragraph.
std::string reopenedFormatting(int fonts, int paragraphs) {
    std::string made;
    for (int i = 0; i < fonts; ++i) made += "<font id=f" + std::to_string(i) + ">";
    return page(made + repeated("<p>x", paragraphs));
}

struct Hostile {
    const char* name;
    std::string body;
    bool endless = false;
};

void PrintTo(const Hostile& page, std::ostream* out) {
    *out << page.name;
}

const std::vector<Hostile>& hostilePages() {
    static const std::vector<Hostile> pages = {
        {"tables nested 16 deep", page(repeated("<table><tr><td>", 16) + "x")},
        {"tables nested 18 deep", page(repeated("<table><tr><td>", 18) + "x")},
        {"tables nested 22 deep", page(repeated("<table><tr><td>", 22) + "x")},
        {"tables nested 40 deep", page(repeated("<table><tr><td>", 40) + "x")},
        {"20 000 unclosed div", page(repeated("<div>", 20000) + "x")},
        {"40 000 unclosed div", page(repeated("<div>", 40000) + "x")},
        {"80 000 span", page(repeated("<span>", 80000) + "x")},
        {"a 400 KB title", "<html><head><title>" + std::string(400000, 'a') + "</title></head><body>x</body></html>"},
        {"deep inline nesting, closed", page(repeated("<b><i>", 20000) + "x" + repeated("</i></b>", 20000))},
        {"deep block nesting, closed", page(repeated("<div><p>", 15000) + "x" + repeated("</p></div>", 15000))},
        {"tables made by a style sheet",
         page(repeated("<div>", 40) + "x", "<style>div { display: table-cell }</style>")},
        {"many siblings", page(repeated("<p>a</p>", 60000))},
        {"many small tables",
         page(repeated("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>", 6000))},
        {"huge attributes",
         page(repeated(
             "<div class=\"" + std::string(40000, 'c') + "\" title=\"" + std::string(40000, 't') + "\">x</div>", 5))},
        {"formatting reopened in every paragraph", reopenedFormatting(6000, 6000)},
        {"a page that never ends", "", true},
    };
    return pages;
}

class HostilePageTest : public ::testing::TestWithParam<Hostile> {
protected:
    HostilePageTest()
        : server([](httplib::Server& routes) {
              const auto serve = [](const httplib::Request&, httplib::Response& response) {
                  const auto& hostile = current();
                  if (!hostile.endless) return response.set_content(hostile.body, "text/html");
                  response.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
                      static const std::string opening = "<html><head><title>Hostile</title></head><body>";
                      std::this_thread::sleep_for(20ms);
                      return sink.write(opening.data(), opening.size());
                  });
              };
              routes.Get("/app_cm/300x250_disp_ver2.php", serve);
              routes.Get("/prof/index_ver3.php", serve);
          }) {}

    static const Hostile& current() { return GetParam(); }

    void launch() {
        HarnessOptions options;
        options.dataDir = data.path;
        options.appServer = "127.0.0.1:" + std::to_string(server.port);
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        harness->launch();
        harness->frames(40);
    }
    AdManager& ads() { return *Main::getInstance()->adManager; }

    /// Frames at the game's pace, as a host plays them: the web and the page views are polled inside each frame and
    /// nowhere else. Until `ended` or `most` frames; the frames taken. Each frame that overruns its period delays the
    /// next by whole periods: `worstLate` is the most periods that a frame overran.
    int framesUntil(const std::function<bool()>& ended, int most) {
        const auto period = std::chrono::milliseconds(1000 / framesPerSecond);
        for (int frame = 1; frame <= most; ++frame) {
            const auto began = std::chrono::steady_clock::now();
            harness->frames(1);
            const auto spent = std::chrono::steady_clock::now() - began;
            slowest = std::max(slowest, spent);
            worstLate = std::max(worstLate, static_cast<int>(spent / period));
            if (ended()) return frame;
            std::this_thread::sleep_until(began + period);
        }
        return most + 1;
    }
    void report(const std::string& where) {
        std::cout << "[ " << where << " | " << current().name << " ] slowest frame "
                  << std::chrono::duration<double, std::milli>(slowest).count() << " ms\n";
    }

    TempFolder data;
    LoopbackServer server;
    std::unique_ptr<Harness> harness;
    std::chrono::steady_clock::duration slowest{};
    int worstLate = 0;
};

TEST_P(HostilePageTest, ThePromotionShowsWhatFitsOrClosesAtItsTimeOut) {
    launch();
    ads()._start_jishaZengamen();
    auto& promotion = *ads().jishaZengamen;
    // A page shows before its 3 s time-out; a page that never ends is closed by it.
    const int most = 3 * framesPerSecond + 1;
    const int taken = framesUntil([&] { return promotion.stat != 0 || !ads()._is_disp_jishaZengamen(); }, most);
    report("promotion");
    EXPECT_LE(taken, most);
    EXPECT_LE(worstLate, mostLate);
    if (current().endless) {
        EXPECT_FALSE(ads()._is_disp_jishaZengamen());
        EXPECT_EQ(promotion.stat, 0) << "a time-out does not switch the promotion off";
    } else {
        ASSERT_EQ(promotion.stat, 2);
        const std::string title = promotion.adZengamen->webView()->title();
        EXPECT_EQ(title.substr(0, 7), current().body.starts_with("<html><head><title>a") ? "aaaaaaa" : "Hostile");
        // The whole title, as a failed page's marker may stand anywhere in it.
        if (title.starts_with("aaaa")) EXPECT_EQ(title.size(), 400000U);
        harness->tap(harness->pointOf("/Zengamen.close_btn"));
        EXPECT_FALSE(ads()._is_disp_jishaZengamen()) << "the game still answers";
    }
    harness->frames(20);
    EXPECT_TRUE(harness->running());
}

TEST_P(HostilePageTest, TheAppWallShowsWhatFitsOrFailsAtTheLoadBound) {
    launch();
    ads()._start_jishaWall();
    auto& wall = *ads().jishaWall;
    // A page shows within the view's load bound of 10 s; a page that never ends fails at it.
    const int most = 10 * framesPerSecond + 1;
    const int taken = framesUntil([&] { return wall.stat != 0; }, most);
    report("app wall");
    EXPECT_LE(taken, most);
    EXPECT_LE(worstLate, mostLate);
    EXPECT_TRUE(ads()._is_disp_jishaWall());
    if (current().endless) {
        EXPECT_EQ(wall.stat, 9) << "a load past the bound fails";
        EXPECT_TRUE(harness->describe("/Appjisha.loading").visible) << "and the wall waits to be closed";
    } else {
        EXPECT_EQ(wall.stat, 2);
        EXPECT_GE(wall.adZengamen->webView()->viewport().y, 0) << "the page shows";
        const auto area = wall.adZengamen->webView()->viewport();
        harness->wheel({area.x + 100, area.y + 100}, 1000); // the whole laid-out page, to its end
        harness->tap({area.x + 100, area.y + area.height - 10});
    }
    harness->tap(harness->pointOf("/Appjisha.close_btn"));
    EXPECT_FALSE(ads()._is_disp_jishaWall()) << "the game still answers";
    harness->frames(20);
    EXPECT_TRUE(harness->running());
}

INSTANTIATE_TEST_SUITE_P(Pages, HostilePageTest, ::testing::ValuesIn(hostilePages()),
                         [](const ::testing::TestParamInfo<Hostile>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

} // namespace
} // namespace vellmoor
