// Pages made to hurt a web view, served from loopback as the promotion's and the app wall's page: each is read and
// laid out away from the frames within the view's bounds, the game goes on answering, and the screen ends as a good,
// a failed or a timed-out page makes it end. Also the wall's page scrolls, by a drag and by the wheel.

#include "ads/AdManager.h"
#include "ads/Appjisha.h"
#include "ads/HousePage.h"
#include "ads/Zengamen.h"
#include "platform/headless/Harness.h"
#include "runtime/services/WebView.h"
#include "support/HostilePages.h"
#include "support/LoopbackServer.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

namespace vellmoor {
namespace {

using namespace hostile;

using namespace std::chrono_literals;

constexpr int framesPerSecond = 20;
/// The frame thread's own processor time for a frame, a draw of the screen, a tap or a wheel's turn: a page's work is
/// never the frame's. Generous for a sanitized build; it counts no other thread's work, nor any wait.
constexpr double mostFrameWork = 500; // ms

/// Processor time of the calling thread, in milliseconds.
double threadWork() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The most memory that the process has held, in MB.
long peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
    return 0;
}

/// Distinct formatting elements left open, then paragraphs: a parser that mends by the standard copies them all
/// into each paragraph.
std::string reopenedFormatting(int fonts, int paragraphs) {
    std::string made;
    for (int i = 0; i < fonts; ++i) made += "<font id=f" + std::to_string(i) + ">";
    return page(made + repeated("<p>x", paragraphs));
}

/// A page and its pictures are made by the test that serves them: made for every case at the start, they would be
/// made in every process of the suite.
struct Hostile {
    const char* name;
    std::function<std::string()> body;
    bool endless = false;
    /// Served for every picture of the page.
    std::function<std::string()> picture;
};

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string made;
    for (const auto size = static_cast<std::uint32_t>(data.size()); const int shift : {24, 16, 8, 0})
        made += static_cast<char>((size >> shift) & 0xFFU);
    const std::string body = type + data;
    made += body;
    const auto check = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    for (const int shift : {24, 16, 8, 0}) made += static_cast<char>((check >> shift) & 0xFFU);
    return made;
}

/// A PNG of one bit a pixel, all black: a few kilobytes that decode to `side` squared pixels of four bytes.
std::string blackPng(int side) {
    std::string header;
    for (const int value : {side, side})
        for (const int shift : {24, 16, 8, 0}) header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string{1, 0, 0, 0, 0}; // one bit of grey, deflated, filtered by row, not interlaced
    const std::string rows = repeated(std::string(1 + (side + 7) / 8, '\0'), side);
    std::string packed(compressBound(static_cast<uLong>(rows.size())), '\0');
    auto packedSize = static_cast<uLongf>(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed) +
           pngChunk("IEND", "");
}

std::string pictures(int count) {
    std::string made;
    for (int i = 0; i < count; ++i) made += "<img src=\"/p" + std::to_string(i) + ".png\">";
    return page(made);
}

void PrintTo(const Hostile& page, std::ostream* out) {
    *out << page.name;
}

const std::vector<Hostile>& hostilePages() {
    static const std::vector<Hostile> pages = {
        {"tables nested 16 deep", [] { return page(repeated("<table><tr><td>", 16) + "x"); }},
        {"tables nested 18 deep", [] { return page(repeated("<table><tr><td>", 18) + "x"); }},
        {"tables nested 22 deep", [] { return page(repeated("<table><tr><td>", 22) + "x"); }},
        {"tables nested 40 deep", [] { return page(repeated("<table><tr><td>", 40) + "x"); }},
        {"20 000 unclosed div", [] { return page(repeated("<div>", 20000) + "x"); }},
        {"40 000 unclosed div", [] { return page(repeated("<div>", 40000) + "x"); }},
        {"80 000 span", [] { return page(repeated("<span>", 80000) + "x"); }},
        {"a 400 KB title",
         [] { return "<html><head><title>" + std::string(400000, 'a') + "</title></head><body>x</body></html>"; }},
        {"deep inline nesting, closed",
         [] { return page(repeated("<b><i>", 20000) + "x" + repeated("</i></b>", 20000)); }},
        {"deep block nesting, closed",
         [] { return page(repeated("<div><p>", 15000) + "x" + repeated("</p></div>", 15000)); }},
        {"tables made by a style sheet",
         [] { return page(repeated("<div>", 40) + "x", "<style>div { display: table-cell }</style>"); }},
        {"many siblings", [] { return page(repeated("<p>a</p>", 60000)); }},
        {"many small tables",
         [] { return page(repeated("<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>", 6000)); }},
        {"huge attributes",
         [] {
             return page(repeated("<div class=\"" + std::string(40000, 'c') + "\" title=\"" + std::string(40000, 't') +
                                      "\">x</div>",
                                  5));
         }},
        {"formatting reopened in every paragraph", [] { return reopenedFormatting(6000, 6000); }},
        {"a page that never ends", nullptr, true},
        {"3 900 z-indices and 100 000 words", [] { return layers(3900, 100000); }},
        {"a style sheet of 2 700 rules for every element", [] { return everyElementStyled(); }},
        {"85 000 words in tables 8 deep",
         [] { return page(repeated("<table><tr><td>", 8) + repeated("a </x>", 85000)); }},
        {"a picture 20 000 pixels wide", [] { return pictures(1); }, false, [] { return blackPng(20000); }},
        {"32 pictures 2 048 pixels wide", [] { return pictures(32); }, false, [] { return blackPng(2048); }},
    };
    return pages;
}

/// A game on `data` whose app server is `server`, launched and past its first frames.
std::unique_ptr<Harness> launchedWith(const TempFolder& data, const LoopbackServer& server) {
    HarnessOptions options;
    options.dataDir = data.path;
    options.appServer = "127.0.0.1:" + std::to_string(server.port);
    options.bundle = std::filesystem::current_path();
    auto harness = std::make_unique<Harness>(options, gameEntry(registerStill));
    harness->launch();
    harness->frames(40);
    return harness;
}

class HostilePageTest : public ::testing::TestWithParam<Hostile> {
protected:
    HostilePageTest()
        : server([this](httplib::Server& routes) {
              const auto serve = [this](const httplib::Request&, httplib::Response& response) {
                  if (!current().endless) return response.set_content(body, "text/html");
                  response.set_chunked_content_provider("text/html", [](std::size_t, httplib::DataSink& sink) {
                      static const std::string opening = "<html><head><title>Hostile</title></head><body>";
                      std::this_thread::sleep_for(20ms);
                      return sink.write(opening.data(), opening.size());
                  });
              };
              routes.Get("/app_cm/300x250_disp_ver2.php", serve);
              routes.Get("/prof/index_ver3.php", serve);
              routes.Get(R"(/p\d+\.png)", [this](const httplib::Request&, httplib::Response& response) {
                  response.set_content(picture, "image/png");
              });
          }) {}

    static const Hostile& current() { return GetParam(); }

    void launch() { harness = launchedWith(data, server); }
    AdManager& ads() { return *Main::getInstance()->adManager; }

    /// Frames at the game's pace, as a host plays them: the web and the page views are polled inside each frame and
    /// nowhere else, and every tenth frame is drawn. Until `ended` or `most` frames; the frames taken.
    int framesUntil(const std::function<bool()>& ended, int most) {
        const auto period = std::chrono::milliseconds(1000 / framesPerSecond);
        for (int frame = 1; frame <= most; ++frame) {
            const auto began = std::chrono::steady_clock::now();
            measured([&] {
                harness->frames(1);
                if (frame % 10 == 0) (void)harness->screenshot();
            });
            if (ended()) return frame;
            std::this_thread::sleep_until(began + period);
        }
        return most + 1;
    }
    /// Runs on the frame thread, its processor time kept in `slowest`.
    void measured(const std::function<void()>& step) {
        const double began = threadWork();
        step();
        slowest = std::max(slowest, threadWork() - began);
    }
    /// The page drawn, tapped, and turned by the wheel, each drawn again and measured.
    void handle(const Rect& area) {
        measured([&] { (void)harness->screenshot(); });
        measured([&] { harness->tap({area.x + 100, area.y + 100}); });
        for (int step = 0; step < 3; ++step) {
            measured([&] {
                harness->wheel({area.x + 100, area.y + 100}, 3);
                (void)harness->screenshot();
            });
        }
    }
    void report(const std::string& where) {
        std::cout << "[ " << where << " | " << current().name << " ] most work of a frame " << slowest
                  << " ms, peak memory " << peakMegabytes() << " MB\n";
    }

    const std::string body = current().body ? current().body() : "";
    const std::string picture = current().picture ? current().picture() : "";
    TempFolder data;
    LoopbackServer server;
    std::unique_ptr<Harness> harness;
    double slowest = 0;
};

TEST_P(HostilePageTest, ThePromotionShowsWhatFitsOrClosesAtItsTimeOut) {
    launch();
    ads()._start_jishaZengamen();
    auto& promotion = *ads().jishaZengamen;
    // A page shows before its 3 s time-out; a page that never ends is closed by it.
    const int most = 3 * framesPerSecond + 1;
    const int taken = framesUntil([&] { return promotion.stat != 0 || !ads()._is_disp_jishaZengamen(); }, most);
    if (promotion.stat == 2) handle(promotion.adZengamen->webView()->viewport());
    report("promotion");
    EXPECT_LE(taken, most);
    EXPECT_LE(slowest, mostFrameWork);
    if (current().endless) {
        EXPECT_FALSE(ads()._is_disp_jishaZengamen());
        EXPECT_EQ(promotion.stat, 0) << "a time-out does not switch the promotion off";
    } else {
        ASSERT_EQ(promotion.stat, 2);
        const std::string title = promotion.adZengamen->webView()->title();
        EXPECT_EQ(title.substr(0, 7), body.starts_with("<html><head><title>a") ? "aaaaaaa" : "Hostile");
        // The whole title, as a failed page's marker may stand anywhere in it.
        if (title.starts_with("aaaa")) {
            EXPECT_EQ(title.size(), 400000U);
        }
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
    if (wall.stat == 2) handle(wall.adZengamen->webView()->viewport());
    report("app wall");
    EXPECT_LE(taken, most);
    EXPECT_LE(slowest, mostFrameWork);
#ifndef __SANITIZE_ADDRESS__ // whose shadow and quarantine hold memory of their own
    // Pictures are refused by the size in their header, and a page's pictures together are bounded.
    EXPECT_LT(peakMegabytes(), 400);
#endif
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

/// The slowest page for the worker to read and lay out, served as the app wall's page; counts its answers.
class BusyWorkerTest : public ::testing::Test {
protected:
    BusyWorkerTest()
        : server([this](httplib::Server& routes) {
              routes.Get("/prof/index_ver3.php", [this](const httplib::Request&, httplib::Response& response) {
                  response.set_content(slowest, "text/html");
                  ++served;
              });
          }),
          harness(launchedWith(data, server)) {}
    /// Opens the wall and plays until its page has been answered and handed to the worker.
    void openWall() {
        const int before = served;
        Main::getInstance()->adManager->_start_jishaWall();
        for (int frame = 0; frame < 200 && served == before; ++frame) {
            harness->frames(1);
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_GT(served, before);
        // The answer's way back to the view, which hands it to the worker.
        for (int frame = 0; frame < 10; ++frame) {
            harness->frames(1);
            std::this_thread::sleep_for(20ms);
        }
    }

    const std::string slowest = page(repeated("<table><tr><td>", 8) + repeated("a </x>", 85000));
    std::atomic<int> served = 0;
    TempFolder data;
    LoopbackServer server;
    std::unique_ptr<Harness> harness;
};

TEST_F(BusyWorkerTest, AViewClosedOrAGameQuitWhileItsPageIsReadEndsAtOnce) {
    openWall();
    // Closed while the worker reads: the view goes, and its page with it, never shown.
    harness->tap(harness->pointOf("/Appjisha.close_btn"));
    EXPECT_FALSE(Main::getInstance()->adManager->_is_disp_jishaWall());
    harness->frames(20);
    EXPECT_TRUE(harness->running());
    // Quit while the worker may still read it: the worker's step under way is short, and the rest is dropped.
    const auto began = std::chrono::steady_clock::now();
    harness->quit();
    harness.reset();
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    std::cout << "quit while the worker reads: " << took << " ms\n";
    EXPECT_LT(took, 2000) << "a generous bound: the page's whole work took some 8 s";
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
