/*
 * Drives the desktop window from outside: each test that needs a screen gets an X server of its
 * own, clicks with xdotool and reads pixels back from that server. One test runs a DesktopHost in
 * this process, with a second thread as the player and SIGTERM as its end. Another starts the real
 * program twice on one data folder and compares screenshots and the save between the runs. The
 * last checks the error when no display answers. DISPLAY is process-wide and inherited by
 * children, so a test sets it before it makes a host or starts a program.
 */
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/Processes.h"
#include "platform/graphics/Renderer.h"
#include "platform/headless/DemoApp.h"
#include "platform/headless/TempFolder.h"
#include "platform/storage/FolderStorage.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <thread>

namespace vellmoor {
namespace {

using namespace std::chrono_literals;

/// What the X server shows of a window.
struct Screenshot {
    int width = 0;
    int height = 0;
    // Row after row from the top, width times height entries; empty, with both sizes 0, when the
    // capture failed.
    std::vector<std::uint32_t> pixels; // 0xRRGGBB

    // Checks no bounds, so callers clip first. In a picture 400 wide, at(3, 2) reads entry 2 * 400
    // + 3 = 803.
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    /// Pixels within a little of a colour, inside an area.
    [[nodiscard]] int count(std::uint32_t colour, const Rect& area, int tolerance = 24) const {
        int found = 0;
        // Clipping to the picture keeps at() in range for areas that hang over an edge, and makes
        // an empty picture count 0. The right and bottom edges are exclusive.
        for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(height, static_cast<int>(area.bottom()));
             ++y) {
            for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(width, static_cast<int>(area.right()));
                 ++x) {
                const auto pixel = at(x, y);
                bool near = true;
                // The three channels are compared one by one, and all must be close. For 0xB13600
                // with a tolerance of 24, that means red 153 to 201, green 30 to 78 and blue 0 to
                // 24.
                for (int shift : {0, 8, 16}) {
                    near = near && std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                                            static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
                }
                found += near ? 1 : 0;
            }
        }
        return found;
    }
    void save(const std::filesystem::path& file) const {
        auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        auto* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        // Copied row by row because cairo chooses the stride, which may be longer than width * 4
        // bytes.
        for (int y = 0; y < height; ++y) {
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, &pixels[static_cast<std::size_t>(y * width)],
                        static_cast<std::size_t>(width) * 4);
        }
        // Cairo has to be told that its pixels were written behind its back before it uses the
        // surface again.
        cairo_surface_mark_dirty(surface);
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
    }
};

// Opens a connection of its own for each picture, so the player thread can call it without
// touching the connection SDL uses. Callers can poll with it: a window that is gone or cannot be
// read gives width 0 and no pixels.
Screenshot capture(const std::string& display, unsigned long window) {
    // An X error would end the whole test program; a failed capture is an empty picture.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Screenshot shot;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return shot;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x, window, &attributes)) {
        if (XImage* image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            // The sizes are set once the image is there, so that they never promise pixels that
            // were not read.
            shot.width = attributes.width;
            shot.height = attributes.height;
            shot.pixels.reserve(static_cast<std::size_t>(shot.width * shot.height));
            for (int y = 0; y < shot.height; ++y) {
                for (int column = 0; column < shot.width; ++column) {
                    // The mask drops whatever the server leaves in the top byte; otherwise equal
                    // colours could compare as different.
                    shot.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, y)) & 0xFFFFFF);
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(x);
    return shot;
}

// Polls every 20 ms and tries the condition before looking at the clock, so one that already holds
// returns at once, without a sleep. The limit is not exact: a slow condition, such as one that
// takes a screenshot, can overrun it by its own length.
template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// SDL copies the event into its queue, which may be filled from another thread than the one that
// runs the host. The X window itself is not changed: the host just hears that it was.
void pushWindowEvent(unsigned window, std::uint8_t kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

/// The stage's area of a window's pixels.
Rect onScreen(const Rect& stageArea, int width, int height) {
    return Renderer::stageToScreen(width, height).map(stageArea);
}

// The host keeps the main thread in run() while the player thread acts and waits on the host's
// counters and the demo's record. A failed ASSERT in the player leaves that thread's function
// alone, not the test, which is why the closing is left to a destructor.
TEST(Window, ShowsTheArtAnswersRealClicksAtTwoSizesAndClosesOnSigterm) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    TempFolder temp;
    DemoRecord record;
    HostSettings settings;
    settings.launch.dataDir = temp.path / "data";
    settings.bundle = DemoApp::bundle();
    // These are the 2:3 proportions of the 640 by 960 stage. The later size of 900 by 600 is not,
    // so it leaves spare width beside the stage.
    settings.window = ScreenSize{400, 600};
    DesktopHost host(settings);
    const auto output = builtProgram("test-output");
    std::filesystem::create_directories(output);

    std::thread player([&] {
        // However this ends, the window closes as SIGTERM closes it.
        struct Close {
            // The signal goes to this very process, where the running host takes it as a request
            // to close. Without it an early return from the player would leave run() waiting and
            // the join below never reached.
            ~Close() { ::kill(::getpid(), SIGTERM); }
        } close;
        // The thread starts before run() is called, so there may be no picture yet.
        ASSERT_TRUE(waitFor([&] { return host.counters().pictures > 0; })) << "nothing was shown";
        // With --sync, xdotool waits until a window matches, however long that takes; timeout puts
        // an end to it.
        const auto found = runProgram({"timeout", "10", "xdotool", "search", "--sync", "--name", "^Vellmoor$"});
        ASSERT_EQ(found.exitCode, 0) << found.err;
        const auto window = std::stoul(found.out);

        const auto click = [&](int width, int height, int taps) {
            // The click uses the renderer's own mapping, so width and height must be the window's
            // size at that moment. The taps are the total since the start, not those of this
            // click: 1 at the first size, 2 at the second.
            const auto point = Renderer::stageToScreen(width, height).map(Point{DemoApp::buttonX, DemoApp::buttonY});
            const auto clicked =
                runProgram({"xdotool", "mousemove", "--window", std::to_string(window),
                            std::to_string(std::lround(point.x)), std::to_string(std::lround(point.y)), "click", "1"});
            ASSERT_EQ(clicked.exitCode, 0) << clicked.err;
            EXPECT_TRUE(waitFor([&] { return record.taps == taps; })) << "the click at " << width << "x" << height;
        };
        const auto look = [&](int width, int height, const char* name) {
            // Let the window show the latest picture.
            const int shown = host.counters().pictures;
            // Asks for two further pictures, since the first may have been begun before the latest
            // change: with 10 shown it waits for 12. The result is not checked, so a slow window
            // costs two seconds and the assertions below judge what it shows.
            waitFor([&] { return host.counters().pictures > shown + 1; }, 2s);
            auto shot = capture(display.name(), window);
            shot.save(output / name);
            EXPECT_EQ(shot.width, width);
            EXPECT_EQ(shot.height, height);
            const auto label = onScreen({160, 520, 320, 80}, width, height);
            EXPECT_GT(shot.count(0xB13600, label), 20) << name << ": the unit letter in its own colour";
            EXPECT_GT(shot.count(0xF3D9A4, label), 50) << name << ": the Korean text";
            EXPECT_EQ(shot.count(0xB13600, {0, 0, label.x, static_cast<double>(height)}), 0)
                << name << ": nothing of it left of the text";
            return shot;
        };

        const auto first = look(400, 600, "window-400x600.png");
        std::this_thread::sleep_for(300ms);
        const auto later = capture(display.name(), window);
        // The loop below walks both pictures with one index, so their sizes must agree first.
        ASSERT_EQ(later.pixels.size(), first.pixels.size());
        int changed = 0;
        for (std::size_t pixel = 0; pixel < first.pixels.size(); ++pixel) {
            changed += first.pixels[pixel] != later.pixels[pixel] ? 1 : 0;
        }
        EXPECT_GT(changed, 200) << "the gear turns";
        click(400, 600, 1);

        // The X server shows only what lies on its screen, so the wider window starts at its corner.
        const auto moved = runProgram({"xdotool", "windowmove", "--sync", std::to_string(window), "0", "0"});
        ASSERT_EQ(moved.exitCode, 0) << moved.err;
        const auto resized = runProgram({"xdotool", "windowsize", std::to_string(window), "900", "600"});
        ASSERT_EQ(resized.exitCode, 0) << resized.err;
        // The windowsize call does not wait for the resize, so the server is asked until it
        // reports the new width. A failed capture has width 0 and simply leads to another try.
        ASSERT_TRUE(waitFor([&] { return capture(display.name(), window).width == 900; }));
        const auto wide = look(900, 600, "window-900x600.png");
        // Counts the text's colour inside the stage and in the whole window: equal numbers mean
        // that none of it lies in the space beside the stage.
        EXPECT_EQ(wide.count(0xF3D9A4, onScreen({0, 0, 640, 960}, 900, 600)), wide.count(0xF3D9A4, {0, 0, 900, 600}))
            << "the stage is shown whole, in the middle";
        click(900, 600, 2);

        // Minimising is leaving: no frames until the window is back.
        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_MINIMIZED);
        // The frame count is read after the host has taken the event; read earlier, it could miss
        // frames still done before that and the comparison would fail.
        ASSERT_TRUE(waitFor([&] { return host.counters().deactivations == 1; }));
        const int frames = host.counters().frames;
        std::this_thread::sleep_for(400ms);
        EXPECT_EQ(host.counters().frames, frames) << "no frame work while minimised";
        EXPECT_GE(record.ticks, 0);
        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_RESTORED);
        EXPECT_TRUE(waitFor([&] { return host.counters().frames > frames + 2; })) << "frames again once restored";
        // Leaving this function sends SIGTERM, so the pause keeps the host running a little
        // longer, which gives the timers more time to tick before the count is checked.
        std::this_thread::sleep_for(1200ms);
    });
    const int code = host.run(DemoApp::entry(record).launch);
    // Joined before the record is read, so nothing the player does can still be under way.
    player.join();
    EXPECT_EQ(code, 0);
    // The first pair comes from the minimising and the restoring, the last two from the closing.
    EXPECT_EQ(record.lifeCycle(), (std::vector<std::string>{"deactivate", "activate", "deactivate", "exiting"}));
    EXPECT_GE(record.ticks, 2) << "timers ran meanwhile";
}

/// The real program in its window, as a player sees and clicks it.
class PlayedWindow {
public:
    // Any failure returns early and leaves window or a size at 0, which open() reports, so a test
    // must ask open() before anything else. The size is read just once: click() and area() hold as
    // long as the window is not resized.
    PlayedWindow(const std::string& display, const std::filesystem::path& data)
        : display(display), game({builtProgram("vellmoor").string(), "--data-dir", data.string()},
                                 {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}) {
        if (!game.started()) return;
        const auto found = runProgram({"timeout", "20", "xdotool", "search", "--sync", "--name", "^Vellmoor$"});
        if (found.exitCode != 0) return;
        window = std::stoul(found.out);
        const auto geometry = runProgram({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
        std::istringstream lines(geometry.out);
        for (std::string line; std::getline(lines, line);) {
            // A search from position 0 that must match there is a test for a prefix; "WIDTH=400"
            // then gives 400 from its seventh character on.
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
    }

    [[nodiscard]] bool open() const { return window != 0 && width > 0 && height > 0; }

    // The outcome of xdotool is not reported. The buying loop copes with a lost click by looking
    // again and clicking once more.
    void click(Point stagePoint) const {
        const auto point = Renderer::stageToScreen(width, height).map(stagePoint);
        runProgram({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(std::lround(point.x)),
                    std::to_string(std::lround(point.y)), "click", "1"});
    }

    [[nodiscard]] Screenshot shot() const { return capture(display, window); }
    [[nodiscard]] Rect area(const Rect& stageArea) const { return onScreen(stageArea, width, height); }

    /// What the window manager's close button sends: the window is asked to close, and the program ends itself.
    [[nodiscard]] std::optional<int> close() {
        Display* x = XOpenDisplay(display.c_str());
        if (!x) return std::nullopt;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With no event mask the server hands the message to the client that made the window, so
        // this works without a window manager.
        XSendEvent(x, window, False, NoEventMask, &event);
        XFlush(x);
        XCloseDisplay(x);

        // Waits rather than calling end(), whose SIGTERM would also stop a program that had
        // ignored the close message.
        return game.waitForExit(15s);
    }

private:
    std::string display;
    RunningProgram game;
    unsigned long window = 0;
    int width = 0;
    int height = 0;
};

/// The first three rows of the machine list: their icons.
constexpr Rect rowIcon(int row) {
    // Rows count from 1 and lie 96 apart, in stage coordinates: row 2 starts at 489 + 96 = 585.
    return {25, 489 + 96.0 * (row - 1), 70, 70};
}
constexpr Point firstPriceButton{525, 523};
constexpr Point profileCardOk{320, 692};
/// A machine's icon in place of the padlock changes most of that place.
constexpr double iconChanged = 0.3;

/// The power room shows its list when the rows' light paper shows between the icons and the prices, where no other
/// screen is as light.
bool listShown(const PlayedWindow& window, const Screenshot& shot) {
    // A strip of the second row, whose icon spans 585 to 655 downwards and ends at 95 across, so
    // the strip starts to the right of it.
    const Rect paper = window.area({120, 622, 280, 30});
    // A strip not wholly in the picture counts as not shown; that covers a failed capture too,
    // whose width is 0.
    if (paper.right() > shot.width || paper.bottom() > shot.height || paper.x < 0 || paper.y < 0) return false;
    int light = 0;
    for (int y = static_cast<int>(paper.y); y < static_cast<int>(paper.bottom()); ++y) {
        for (int x = static_cast<int>(paper.x); x < static_cast<int>(paper.right()); ++x) {
            const auto pixel = shot.at(x, y);
            light += ((pixel >> 16) & 0xFF) > 215 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 170 ? 1 : 0;
        }
    }
    // And the second machine's padlock, dark on that paper.
    const Rect lock = window.area(rowIcon(2));
    double red = 0;
    int count = 0;
    for (int y = static_cast<int>(lock.y); y < static_cast<int>(lock.bottom()); ++y) {
        for (int x = static_cast<int>(lock.x); x < static_cast<int>(lock.right()); ++x) {
            red += (shot.at(x, y) >> 16) & 0xFF;
            ++count;
        }
    }
    // Nine tenths of the strip must be light: at one pixel per stage unit, more than 7560 of 8400.
    // The padlock is judged by the mean of its red channel alone, and the 1 keeps an empty area
    // from dividing by zero.
    return light > paper.width * paper.height * 0.9 && red / std::max(count, 1) < 170;
}

/// The share of the first row's icon that differs from the same place of another shot of the same window.
double firstIconChange(const PlayedWindow& window, const Screenshot& shot, const Screenshot& other) {
    const Rect icon = window.area(rowIcon(1));
    int differing = 0;
    int total = 0;
    for (int y = static_cast<int>(icon.y); y < static_cast<int>(icon.bottom()); ++y) {
        for (int x = static_cast<int>(icon.x); x < static_cast<int>(icon.right()); ++x) {
            // Places outside either picture are left out of the total as well, so they do not
            // dilute the share.
            if (x >= shot.width || y >= shot.height || x >= other.width || y >= other.height) continue;
            const auto p = shot.at(x, y);
            const auto q = other.at(x, y);
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                // A pixel is judged by its most different channel: 0xC0A080 against 0xC0A0B0
                // differs by 48 in blue, above 40, and counts.
                worst = std::max(
                    worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
            }
            differing += worst > 40 ? 1 : 0;
            ++total;
        }
    }
    // Nothing to compare gives 0, which reads as "unchanged". A caller that looks for stillness
    // has to know that its earlier picture is not empty.
    return total == 0 ? 0 : static_cast<double>(differing) / total;
}

// Opens the folder anew on each call, so it sees what the program has written so far. No save yet,
// no such key, another type or too short a list all give nothing, which callers can tell from a
// stored 0. The machine number is the index itself: machine 1 needs a list of at least two.
std::optional<std::int32_t> savedUnlock(const std::filesystem::path& data, int machine) {
    FolderStorage storage(data);
    const auto read = storage.readObject("dova_prim");
    if (!read.ok()) return std::nullopt;
    const StoredObject* keys = &read.object;
    const auto found = keys->find("kaihouFlg");
    if (found == keys->end()) return std::nullopt;
    const auto* flags = found->second.as<std::vector<std::int32_t>>();
    if (!flags || flags->size() <= static_cast<std::size_t>(machine)) return std::nullopt;
    return (*flags)[static_cast<std::size_t>(machine)];
}

TEST(Window, TheFirstMachineBoughtByRealClicksIsStillThereAfterARestart) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    TempFolder temp;
    const auto data = temp.path / "data";
    const auto output = builtProgram("test-output");
    std::filesystem::create_directories(output);

    // Kept outside both runs, because the second run's picture is compared with these two.
    Screenshot locked;
    Screenshot bought;
    {
        PlayedWindow game(display.name(), data);
        ASSERT_TRUE(game.open()) << "no window";
        // The title plays into the power room, whose guide gives the power for the first machine after a while.
        bool unlocked = false;
        int unlockedLooks = 0;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline && !unlocked) {
            const auto shot = game.shot();
            if (listShown(game, shot)) {
                // The first picture with the list in it becomes the reference for the locked row,
                // so it is taken before the first click on the price.
                if (locked.pixels.empty()) {
                    locked = shot;
                    locked.save(output / "window-play-locked.png");
                }
                // Twice in a row, so that no passing cloud of steam counts, and only once the save holds the
                // unlock: on a slow machine the opening curtain can stand over the row for longer than that.
                unlockedLooks = firstIconChange(game, shot, locked) > iconChanged ? unlockedLooks + 1 : 0;
                const bool saved = savedUnlock(data, 1) == std::optional<std::int32_t>(1);
                // Both signs are needed: the picture shows that the player sees the change, the
                // save that it will outlast the program.
                unlocked = unlockedLooks >= 2 && saved;
                // Clicked again on each look until the save has the unlock, as the power may not
                // suffice yet; once it is saved, the button is left alone.
                if (!saved) game.click(firstPriceButton);
            } else if (!locked.pixels.empty()) {
                // The unlocked machine's card covers the list until its OK.
                game.click(profileCardOk);
            }
            std::this_thread::sleep_for(700ms);
        }
        // The shot to compare with is one that holds still: no card fading out, no curtain passing over the row.
        bought = game.shot();
        const auto settleBy = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < settleBy) {
            std::this_thread::sleep_for(700ms);
            auto next = game.shot();
            // Still means that under 0.3 / 8, or 3.75 %, of the icon changed in 700 ms. The newer
            // picture is kept either way, and after 15 seconds the last one has to do.
            const bool still = listShown(game, next) && firstIconChange(game, next, bought) < iconChanged / 8;
            bought = std::move(next);
            if (still) break;
        }
        bought.save(output / "window-play-bought.png");

        // Checked after the pictures are saved, so that a failed run leaves them behind to look
        // at.
        ASSERT_FALSE(locked.pixels.empty()) << "the power room's list never showed";
        ASSERT_TRUE(unlocked) << "the first machine was not bought";
        EXPECT_EQ(game.close(), std::optional<int>(0)) << "the program closes by itself when its window is closed";
    }
    EXPECT_EQ(savedUnlock(data, 1), std::optional<std::int32_t>(1)) << "the save folder holds the unlock";
    // The second machine's 0 shows that the purchase opened one machine, and that the list is long
    // enough to say so.
    EXPECT_EQ(savedUnlock(data, 2), std::optional<std::int32_t>(0));

    {
        PlayedWindow game(display.name(), data);
        ASSERT_TRUE(game.open()) << "no window on the second start";
        Screenshot shot;
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        // The opening curtain may stand over the list for a while on a busy machine, light enough to pass for its
        // paper: the list counts as shown once its first row has looked the same twice in a row.
        int shownLooks = 0;
        Screenshot previous;
        while (std::chrono::steady_clock::now() < deadline && shownLooks < 2) {
            std::this_thread::sleep_for(500ms);
            shot = game.shot();
            // The first round has no earlier picture, and comparing with an empty one would pass
            // for stillness.
            const bool still = !previous.pixels.empty() && firstIconChange(game, shot, previous) < iconChanged / 8;
            shownLooks = listShown(game, shot) && still ? shownLooks + 1 : 0;
            previous = shot;
        }
        shot.save(output / "window-play-restarted.png");
        ASSERT_TRUE(listShown(game, shot)) << "the power room's list never showed on the second start";
        EXPECT_GT(firstIconChange(game, shot, locked), iconChanged) << "the first machine is locked again";
        // Stricter than the check above it: at least 30 % must differ from the locked icon, but
        // less than 7.5 % from the bought one.
        EXPECT_LT(firstIconChange(game, shot, bought), iconChanged / 4)
            << "the first machine looks as it did when it was bought";
        EXPECT_EQ(game.close(), std::optional<int>(0));
    }
}

TEST(Window, WithoutADisplayTheHostSaysSo) {
    const char* saved = std::getenv("DISPLAY");
    // Copied, because the pointer from getenv may no longer hold once setenv changes the variable.
    const std::string previous = saved ? saved : "";
    ::setenv("DISPLAY", ":99999", 1);
    TempFolder temp;
    HostSettings settings;
    settings.launch.dataDir = temp.path;
    // The constructor itself is expected to throw, so run() is not needed; reaching the line after
    // it is the failure.
    try {
        DesktopHost host(settings);
        ADD_FAILURE() << "a window without a display";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("no display"), std::string::npos) << error.what();
    }
    // A variable that was not set is removed again, not left empty, so that later tests in this
    // process find the environment as it was.
    if (saved) {
        ::setenv("DISPLAY", previous.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

} // namespace
} // namespace vellmoor
