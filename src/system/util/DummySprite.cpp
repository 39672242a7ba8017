/*
 * Ties a node's life in the display tree to its role as hit area: `_start` sets up both and
 * `_remove` undoes both.
 */
#include "system/util/DummySprite.h"

#include "runtime/display/Container.h"

namespace vellmoor {

void DummySprite::_start(Container& user, double x, double y, double width, double height, int childIndex) {
    user.addChildAt(shared_from_this(), childIndex);
    area = {x, y, width, height};
    fill = std::make_shared<SolidImage>(area, 0xFFFFFF);
    hide();
    user.setHitArea(this);
}

void DummySprite::_remove() {
    // Fetched before the removal, because the hit area is cleared on the former parent afterwards.
    Container* user = parent();
    if (user) removeFromParent();
    area = {};
    fill = nullptr;
    if (user && user->hitArea() == this) user->setHitArea(nullptr);
}

void DummySprite::drawContent(DrawList& list, const DrawState& state) const {
    if (fill) fill->draw(list, state);
}

} // namespace vellmoor
