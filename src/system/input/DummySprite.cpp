/*
 * Makes one rectangle, reused from start to start, the hit area of whichever container is using
 * it.
 */
#include "system/input/DummySprite.h"

namespace vellmoor {

DummySprite::DummySprite() : rectangle(std::make_shared<Picture>()) {}

DummySprite::~DummySprite() {
    _remove();
}

void DummySprite::_start(Container& user, double x, double y, double width, double height, int index) {
    user.addChildAt(rectangle, index);
    rectangle->setImage(std::make_shared<SolidImage>(Rect{x, y, width, height}, 0xFFFFFF));
    rectangle->hide();
    user.setHitArea(rectangle.get());
}

void DummySprite::_remove() {
    // Null when the rectangle stands nowhere, as when the destructor follows an earlier removal;
    // the detaching steps are then skipped.
    Container* user = rectangle->parent();
    if (user && user->hitArea() == rectangle.get()) user->setHitArea(nullptr);
    rectangle->setImage(nullptr);
    if (user) rectangle->removeFromParent();
}

} // namespace vellmoor
