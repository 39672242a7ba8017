/*
 * Ties a scene's `play_loop` to the stage's frame signal.
 */
#include "system/scene/IFScene.h"

#include "runtime/display/Stage.h"

namespace vellmoor {

void IFScene::attachLoop() {
    loop = Stage::current().onFrame.connect([this] { play_loop(); });
}

} // namespace vellmoor
