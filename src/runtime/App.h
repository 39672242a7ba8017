#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vellmoor {

struct Platform;
class Stage;
class Container;

/// What the app tells a tool about itself: its scene, popup and overlays.
struct AppStatus {
    /// The class name of the scene being shown, "" while none.
    std::string scene;
    bool started = false;
    /// The scene's popup number, 0 for none.
    int popup = 0;
    double power = 0;
    bool interstitial = false;
    bool promotion = false;
    bool wall = false;
    bool video = false;
};

/// A save value as a tool reads and writes it. Whole numbers stay whole.
using SaveValue = std::variant<std::int64_t, double, std::vector<std::int64_t>, std::vector<double>>;
using SaveValues = std::map<std::string, SaveValue, std::less<>>;

/// One launch of the game, as a host runs it. Destroying it drops the app without any further event,
/// and a host may then launch another on the same platform.
///
/// The rest is for tools that drive the app; an app that offers none of it keeps the defaults.
class App {
public:
    virtual ~App() = default;

    /// The root of the scene being shown, where tools start looking for objects by name; null while none.
    [[nodiscard]] virtual Container* scene() { return nullptr; }
    [[nodiscard]] virtual std::optional<AppStatus> status() const { return std::nullopt; }
    /// The live save keys.
    [[nodiscard]] virtual std::optional<SaveValues> saveData() const { return std::nullopt; }
};

/// Builds the app on a stage that the host has made. The host calls `Stage::settle` after it returns.
using AppFactory = std::function<std::unique_ptr<App>(Platform&, Stage&)>;

/// Prepares the save of the app that is not running: makes a first-run save if there is none, then writes the given
/// keys over it. Returns an error, or "" on success.
using SavePreset = std::function<std::string(Platform&, const SaveValues&)>;

/// What a game gives its hosts: how to launch it, and how a tool prepares its save while it is not running.
struct GameEntry {
    AppFactory launch;
    SavePreset preset;
};

} // namespace vellmoor
