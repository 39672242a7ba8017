#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/Processes.h"
#include "platform/graphics/Renderer.h"
#include "platform/headless/DemoApp.h"
#include "platform/headless/TempFolder.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vellmoor {
namespace {

using namespace std::chrono_literals;

/// What the X server shows of a window.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB

    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    /// Pixels within a little of a colour, inside an area.
    [[nodiscard]] int count(std::uint32_t colour, const Rect& area, int tolerance = 24) const {
        int found = 0;
        for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(height, static_cast<int>(area.bottom()));
             ++y) {
            for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(width, static_cast<int>(area.right()));
                 ++x) {
                const auto pixel = at(x, y);
                bool near = true;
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
        for (int y = 0; y < height; ++y) {
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, &pixels[static_cast<std::size_t>(y * width)],
                        static_cast<std::size_t>(width) * 4);
        }
        cairo_surface_mark_dirty(surface);
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
    }
};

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
            shot.width = attributes.width;
            shot.height = attributes.height;
            shot.pixels.reserve(static_cast<std::size_t>(shot.width * shot.height));
            for (int y = 0; y < shot.height; ++y) {
                for (int column = 0; column < shot.width; ++column) {
                    shot.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, y)) & 0xFFFFFF);
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(x);
    return shot;
}

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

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

TEST(Window, ShowsTheArtAnswersRealClicksAtTwoSizesAndClosesOnSigterm) {
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    TempFolder temp;
    DemoRecord record;
    HostSettings settings;
    settings.launch.dataDir = temp.path / "data";
    settings.bundle = DemoApp::bundle();
    settings.window = ScreenSize{400, 600};
    DesktopHost host(settings);
    const auto output = builtProgram("test-output");
    std::filesystem::create_directories(output);

    std::thread player([&] {
        // However this ends, the window closes as SIGTERM closes it.
        struct Close {
            ~Close() { ::kill(::getpid(), SIGTERM); }
        } close;
        ASSERT_TRUE(waitFor([&] { return host.counters().pictures > 0; })) << "nothing was shown";
        const auto found = runProgram({"timeout", "10", "xdotool", "search", "--sync", "--name", "^Vellmoor$"});
        ASSERT_EQ(found.exitCode, 0) << found.err;
        const auto window = std::stoul(found.out);

        const auto click = [&](int width, int height, int taps) {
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
        ASSERT_TRUE(waitFor([&] { return capture(display.name(), window).width == 900; }));
        const auto wide = look(900, 600, "window-900x600.png");
        EXPECT_EQ(wide.count(0xF3D9A4, onScreen({0, 0, 640, 960}, 900, 600)), wide.count(0xF3D9A4, {0, 0, 900, 600}))
            << "the stage is shown whole, in the middle";
        click(900, 600, 2);

        // Minimising is leaving: no frames until the window is back.
        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_MINIMIZED);
        ASSERT_TRUE(waitFor([&] { return host.counters().deactivations == 1; }));
        const int frames = host.counters().frames;
        std::this_thread::sleep_for(400ms);
        EXPECT_EQ(host.counters().frames, frames) << "no frame work while minimised";
        EXPECT_GE(record.ticks, 0);
        pushWindowEvent(host.windowId(), SDL_WINDOWEVENT_RESTORED);
        EXPECT_TRUE(waitFor([&] { return host.counters().frames > frames + 2; })) << "frames again once restored";
        std::this_thread::sleep_for(1200ms);
    });
    const int code = host.run(DemoApp::entry(record).launch);
    player.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(record.lifeCycle(), (std::vector<std::string>{"deactivate", "activate", "deactivate", "exiting"}));
    EXPECT_GE(record.ticks, 2) << "timers ran meanwhile";
}

TEST(Window, WithoutADisplayTheHostSaysSo) {
    const char* saved = std::getenv("DISPLAY");
    const std::string previous = saved ? saved : "";
    ::setenv("DISPLAY", ":99999", 1);
    TempFolder temp;
    HostSettings settings;
    settings.launch.dataDir = temp.path;
    try {
        DesktopHost host(settings);
        ADD_FAILURE() << "a window without a display";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("no display"), std::string::npos) << error.what();
    }
    if (saved) {
        ::setenv("DISPLAY", previous.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

} // namespace
} // namespace vellmoor
