#pragma once

#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/audio/MixerAudio.h"
#include "platform/standins/HouseFilm.h"
#include "platform/standins/StandInExtensions.h"
#include "platform/standins/StandInNotifications.h"
#include "platform/storage/FolderStorage.h"
#include "platform/web/CurlHttp.h"
#include "platform/web/PageView.h"
#include "runtime/App.h"
#include "runtime/Geometry.h"
#include "runtime/Platform.h"

#include <atomic>
#include <memory>
#include <stdexcept>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace vellmoor {

class Library;
class Renderer;
class Stage;

/// The computer cannot host the app: it has no display, or the window cannot be made.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HostSettings {
    LaunchOptions launch;
    /// The folder that holds assets/ and textfile/.
    std::filesystem::path bundle;
    /// The art, when it is not the bundle's assets/art.
    std::filesystem::path art;
    /// The window's first size in the display's units; unless given, as large as the display allows in the screen's
    /// shape.
    std::optional<ScreenSize> window;
};

/// What the host has done, for those who watch it from another thread.
struct HostCounters {
    std::atomic<int> frames{0};
    std::atomic<int> pictures{0};
    std::atomic<int> deactivations{0};
    std::atomic<int> activations{0};
};

/// Runs the app in a window, as a phone would: the stage is shown whole at any window size and sharp at the display's
/// own resolution; minimising deactivates and restoring activates; closing the window, SIGINT and SIGTERM deactivate
/// and then announce the exit. Between frames it sleeps until the next frame or timer is due, and while minimised or at
/// frame rate 0 it does no frame work at all.
class DesktopHost {
public:
    /// Throws `HostError` when there is no display.
    explicit DesktopHost(HostSettings settings);
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;
    ~DesktopHost();

    /// One launch of the app, until it ends itself or the window is closed. Returns the exit code.
    int run(const AppFactory& factory);

    [[nodiscard]] Platform& platform() { return *services; }
    [[nodiscard]] const HostCounters& counters() const { return tally; }
    /// SDL's number for the window, which pushed window events name.
    [[nodiscard]] unsigned windowId() const;

private:
    struct Loop;

    void handle(Loop& loop, const SDL_Event& event);
    void draw(Loop& loop);
    [[nodiscard]] Point stagePoint(int x, int y) const;
    void deactivate(Loop& loop);
    void activate(Loop& loop);

    HostSettings settings;
    DesktopClock clock;
    DesktopDevice device;
    std::unique_ptr<MixerAudio> audio;
    CurlHttp http;
    PageViews pages{http};
    FolderStorage storage;
    StandInExtensions extensions;
    HouseFilm film;
    StandInNotifications notifications{settings.launch.device == DeviceKind::Ios, std::random_device{}()};
    std::optional<Platform> services;
    std::unique_ptr<Library> library;
    std::unique_ptr<Renderer> renderer;
    SDL_Window* window = nullptr;
    SDL_Renderer* presenter = nullptr;
    SDL_Texture* texture = nullptr;
    ScreenSize textureSize{0, 0};
    HostCounters tally;
};

} // namespace vellmoor
