#pragma once

#include "runtime/App.h"
#include "runtime/Platform.h"
#include "runtime/Signal.h"
#include "runtime/services/Audio.h"
#include "runtime/services/Http.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace vellmoor {

class Clip;
class TextField;

/// What the demo app went through, readable from another thread.
struct DemoRecord {
    std::atomic<int> taps{0};
    std::atomic<int> ticks{0};

    void note(std::string event) {
        const std::scoped_lock lock(mutex);
        events.push_back(std::move(event));
    }
    [[nodiscard]] std::vector<std::string> lifeCycle() const {
        const std::scoped_lock lock(mutex);
        return events;
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> events;
};

/// A small app for testing hosts, on fixture art of its own: a turning gear, a power reading in Korean with a
/// coloured unit letter, and a button that counts taps, plays a sound and keeps the count in a save. It asks for one
/// web page at launch, counts seconds with a timer, and ends itself when told that the app is exiting.
class DemoApp final : public App {
public:
    DemoApp(Platform& platform, Stage& stage, DemoRecord& record);
    ~DemoApp() override;

    [[nodiscard]] Container* scene() override;
    [[nodiscard]] std::optional<AppStatus> status() const override;
    [[nodiscard]] std::optional<SaveValues> saveData() const override;

    [[nodiscard]] static GameEntry entry(DemoRecord& record);
    /// The folder with the demo's assets/.
    [[nodiscard]] static std::filesystem::path bundle();
    /// Where the button lies on the stage.
    static constexpr double buttonX = 320;
    static constexpr double buttonY = 740;

private:
    void showCount();

    Platform& platform;
    DemoRecord& record;
    Clip& root;
    TextField& label;
    std::unique_ptr<Sound> tapSound;
    std::unique_ptr<SoundChannel> tapChannel;
    std::unique_ptr<HttpRequest> request;
    std::vector<Connection> connections;
    int taps = 0;
    bool answered = false;
};

} // namespace vellmoor
