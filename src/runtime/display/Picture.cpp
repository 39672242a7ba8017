/*
 * Draws a node's one image; centring maps the image's middle with the translation zeroed, then
 * subtracts that offset from the wanted point.
 */
#include "runtime/display/Picture.h"

namespace vellmoor {

void Picture::centreOn(Point point) {
    if (!content) return;
    Matrix turn = matrix();
    turn.tx = 0;
    turn.ty = 0;
    const Point middle = turn.map(content->bounds().centre());
    setPosition({point.x - middle.x, point.y - middle.y});
}

void Picture::drawContent(DrawList& list, const DrawState& state) const {
    if (content) content->draw(list, state);
}

} // namespace vellmoor
