#pragma once

#include "platform/headless/CallLog.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/RecordingHttp.h"
#include "platform/headless/SilentAudio.h"
#include "platform/headless/VirtualClock.h"
#include "platform/standins/HouseFilm.h"
#include "platform/standins/StandInExtensions.h"
#include "platform/standins/StandInNotifications.h"
#include "platform/storage/FolderStorage.h"
#include "platform/web/PageView.h"
#include "runtime/App.h"
#include "runtime/Geometry.h"
#include "runtime/Platform.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellmoor {

class Library;
class Node;
class Renderer;
class Stage;

/// A command that cannot be carried out now. The harness stays usable.
class DriveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HarnessOptions {
    std::filesystem::path dataDir;
    DeviceKind device = DeviceKind::Linux;
    ScreenSize screen;
    std::uint64_t seed = 0;
    /// The wall clock at the start, in seconds since the epoch: 2026-01-01 00:00 UTC unless given.
    std::int64_t clockSeconds = 1'767'225'600;
    /// Host and port; empty: the build's own setting.
    std::string appServer;
    std::string pushServer;
    /// The advert network's click-through host of the house pages; empty: the build's own setting.
    std::string adClickHost;
    /// The folder that holds assets/ and textfile/.
    std::filesystem::path bundle;
    /// The art, when it is not the bundle's assets/art.
    std::filesystem::path art;
    /// The system calls behind the data folder, so that a test can make the disk fail; the system's own when null.
    FileSystem* files = nullptr;
};

/// An object as a tool sees it.
struct ObjectInfo {
    /// It and all of its ancestors are shown.
    bool visible = false;
    /// The frame of a clip.
    std::optional<int> frame;
    double alpha = 1;
    Rect bounds;
    /// Without mark-up, for a text field.
    std::optional<std::string> text;
    /// The instance names of its named children.
    std::vector<std::string> children;
};

/// Runs the app on headless services and a virtual clock, as a player with a finger and a stopwatch would, for tests
/// and for vellmoor-drive. The same seed and the same calls give the same states and the same pictures.
class Harness {
public:
    Harness(HarnessOptions options, GameEntry game);
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    ~Harness();

    void launch();
    /// Closes the app as the window's close button does: deactivate, then exiting.
    void quit();
    /// Drops the app without any event.
    void kill();
    [[nodiscard]] bool running() const { return app != nullptr; }

    /// Frames at the stage's frame rate, the clock moving on by a frame's time before each, timers firing on the way.
    void frames(int count);
    /// Deactivates, lets the time pass with timers firing, activates. Without an app, only moves the clock.
    void away(double seconds);
    /// Waits, in real time and at most `limit`, until no web request is under way and no page is being read or laid
    /// out. False if one still is.
    bool settleRequests(std::chrono::milliseconds limit = std::chrono::seconds(5));

    /// Pointer events in stage units, through the stage's hit testing. No frame passes.
    void press(Point point) { pointer("press", point); }
    void move(Point point) { pointer("move", point); }
    void release(Point point) { pointer("release", point); }
    void tap(Point point);
    /// A mouse wheel turned there, positive towards the user.
    void wheel(Point point, double notches);
    /// Where a tool touches an object: the centre of its hit area, or else of its bounds, on the stage.
    [[nodiscard]] Point pointOf(std::string_view path);

    /// Names joined by dots, from the current scene or, with a leading '/', from the stage. Each name is the nearest
    /// descendant with that instance name or, failing that, that symbol name.
    [[nodiscard]] Node& find(std::string_view path);
    [[nodiscard]] ObjectInfo describe(std::string_view path);
    [[nodiscard]] AppStatus state() const;
    [[nodiscard]] SaveValues saveData() const;
    void preset(const SaveValues& values);
    [[nodiscard]] std::vector<OutgoingCall> events() { return calls.take(); }
    /// The screen as a PNG file's bytes.
    [[nodiscard]] std::string screenshot();

    [[nodiscard]] Stage* stage() const { return stageNow.get(); }
    [[nodiscard]] App* application() const { return app.get(); }
    [[nodiscard]] Platform& platform() { return services; }
    [[nodiscard]] VirtualClock& clock() { return virtualClock; }
    [[nodiscard]] HeadlessDevice& device() { return headlessDevice; }
    [[nodiscard]] StandInExtensions& standIns() { return extensions; }
    [[nodiscard]] HouseFilm& houseFilm() { return film; }
    [[nodiscard]] StandInNotifications& remoteNotifications() { return notifications; }

private:
    void pointer(std::string_view type, Point point);
    /// Lets the clock reach a moment, firing each timer at its due time and handing out web answers.
    void passTime(Milliseconds until);
    /// Runs what the stage still owes after a call into the app, and acts on an exit that the app asked for.
    void afterCall();
    [[nodiscard]] Stage& requireStage() const;

    HarnessOptions options;
    GameEntry game;
    CallLog calls;
    VirtualClock virtualClock;
    HeadlessDevice headlessDevice;
    SilentAudio audio;
    CurlHttp network;
    RecordingHttp http;
    PageViews pages{http};
    FolderStorage storage;
    StandInExtensions extensions;
    HouseFilm film;
    StandInNotifications notifications;
    Platform services;
    std::unique_ptr<Library> library;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Stage> stageNow;
    std::unique_ptr<App> app;
    double frameClock = 0;
    int lastFrameRate;
};

} // namespace vellmoor
