#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellmoor {

/// How one rewarded video plays.
struct VideoPlayConfig {
    std::string orientation;
    /// The dialog that asks before a video is stopped.
    std::string stopTitle;
    std::string stopBody;
    std::string stopButton;
    std::string keepWatchingButton;
    bool soundEnabled = true;
    /// Whether the back button may end the video at once.
    bool backButtonImmediatelyEnabled = false;
};

/// What a rewarded-video package tells the app. All arrive on the frame thread, between frames.
struct VideoEvents {
    std::function<void()> initialised;
    std::function<void(const std::string& placement)> playable;
    std::function<void(const std::string& placement)> started;
    /// Every video that the package accepted ends with this, once.
    std::function<void(bool watchedToTheEnd, bool callToActionTapped)> finished;
};

/// The device's rewarded-video package: full-screen videos that a player may watch for a reward.
class VideoPackage {
public:
    virtual ~VideoPackage() = default;

    /// Throws `std::runtime_error` when the package cannot start.
    virtual void start(const std::string& applicationId, const std::vector<std::string>& placements,
                       VideoEvents events) = 0;
    [[nodiscard]] virtual bool isAdPlayable(const std::string& placement) const = 0;
    /// Shows a video that was playable; its end comes as `finished`.
    virtual void playAd(const std::string& placement, const VideoPlayConfig& config) = 0;
};

} // namespace vellmoor
