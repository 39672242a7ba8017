#pragma once

#include <functional>

namespace vellmoor {

class Main;

/// The rewarded video: a film the player may watch for a reward, with a callback that says whether it was watched.
class VideoRewards {
public:
    [[nodiscard]] static VideoRewards& getInstance();
    /// Forgets the instance, as a new launch finds it.
    static void reset();

    /// Starts the video package once. True when it runs.
    bool create();
    [[nodiscard]] bool isAdAvailable() const { return created && ready; }
    /// False, starting nothing, while a video plays, before `create` or when no video is ready.
    bool playAd(std::function<void(bool completed)> done);
    [[nodiscard]] bool inPlayingVideo() const { return playing; }

private:
    VideoRewards() = default;

    bool created = false;
    bool ready = false;
    bool playing = false;
};

} // namespace vellmoor
