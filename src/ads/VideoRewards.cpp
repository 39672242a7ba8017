#include "ads/VideoRewards.h"

#include <memory>

namespace vellmoor {

namespace {
std::unique_ptr<VideoRewards>& instance() {
    static std::unique_ptr<VideoRewards> made;
    return made;
}
} // namespace

VideoRewards& VideoRewards::getInstance() {
    if (!instance()) instance().reset(new VideoRewards());
    return *instance();
}

void VideoRewards::reset() {
    instance().reset();
}

bool VideoRewards::create() {
    // No video package is bundled yet: the service stays without videos and says so.
    return created;
}

bool VideoRewards::playAd(std::function<void(bool)> /*done*/) {
    // Nothing can be ready before the package runs, so nothing starts.
    return false;
}

} // namespace vellmoor
