/*
 * Parks the cover hidden off the stage at frame 1, shows it centred from frame 2, and stops and
 * detaches it when its last frame is reached.
 */
#include "system/scene/Loading.h"

#include "runtime/display/Stage.h"

namespace vellmoor {

namespace {
constexpr double parkedX = -3000;
constexpr int firstShownFrame = 2;
} // namespace

Loading::Loading() : Clip("Loading") {}

void Loading::onFrameReached(int frame) {
    if (frame == 1) {
        stop();
        hide();
        setX(parkedX);
    } else if (frame == firstShownFrame) {
        show();
        setPosition({Stage::stageWidth / 2.0, Stage::stageHeight / 2.0});
    } else if (frame >= lastFrame) {
        stop();
        removeFromParent();
    }
}

} // namespace vellmoor
