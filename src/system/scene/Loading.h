#pragma once

#include "runtime/display/Clip.h"

namespace vellmoor {

/// The cover that hides a scene switch. Played from frame 2 it closes over the screen; at `swapFrame` the scenes
/// change under it, at `waitFrame` it rests until the new scene may start, and at its last frame it takes itself off.
class Loading final : public Clip {
public:
    static constexpr int swapFrame = 10;
    static constexpr int waitFrame = 11;
    static constexpr int lastFrame = 18;

    Loading();

private:
    void onFrameReached(int frame) override;
};

} // namespace vellmoor
