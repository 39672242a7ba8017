#pragma once

#include "runtime/Signal.h"
#include "runtime/services/VideoPackage.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

class Clip;
class Stage;

/// The rewarded-video package of a desktop or headless device: a house film of our own art, about ten seconds long,
/// on the stage's overlay above the game. A countdown runs in its corner; its close button asks, with the package's
/// dialog, whether to stop before the end, and closes it at once after the end; its call to action counts as a tap.
/// The countdown stands still while the app is away.
/// Every film that it accepted ends with `finished`, also when it cannot be shown.
class HouseFilm final : public VideoPackage {
public:
    static constexpr int lengthSeconds = 10;

    HouseFilm() = default;
    ~HouseFilm() override;

    /// A new launch's stage; what the last launch played is forgotten.
    void attach(Stage& stage);
    void detach();

    void start(const std::string& applicationId, const std::vector<std::string>& placements,
               VideoEvents events) override;
    [[nodiscard]] bool isAdPlayable(const std::string& placement) const override;
    void playAd(const std::string& placement, const VideoPlayConfig& asked) override;

    [[nodiscard]] bool playing() const { return film != nullptr || pendingEnd.connected(); }
    /// The film's clip while it shows, for tools and tests.
    [[nodiscard]] Clip* clip() const { return film.get(); }
    [[nodiscard]] int secondsLeft() const { return remaining; }
    /// How the last accepted film was asked to play.
    [[nodiscard]] const VideoPlayConfig& lastConfig() const { return config; }

private:
    void tick();
    void runCountdown();
    void onClose();
    void finish(bool watched);
    /// Stops the film's timers and taps, and takes it off the stage.
    void takeDown();
    void showCount();

    Stage* stage = nullptr;
    bool started = false;
    std::vector<std::string> placements;
    VideoEvents events;
    VideoPlayConfig config;
    std::shared_ptr<Clip> film;
    int remaining = 0;
    bool dialogOpen = false;
    bool tapped = false;
    Connection countdown;
    Connection away;
    Connection back;
    Connection startedEvent;
    Connection pendingEnd;
    std::vector<Connection> taps;
};

} // namespace vellmoor
