/*
 * Scrolls a container vertically behind its mask by dragging, with a glide after release and a
 * spring back to the limits. Pointer listeners record the press and move the container during a
 * drag; glide, spring and culling happen in play_loop, one step a call, and only after _start. The
 * two halves meet in the pointer state and in loopMovementY, the speed that the last drag step
 * leaves for the glide.
 */
#include "system/input/MyScroll.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"

#include <cmath>

namespace vellmoor {

MyScroll::MyScroll(Container& container, Stage& stage) : TargetContainer(container) {
    connections.push_back(container.listen(PointerEvent::press, [this](const PointerEvent& event) { press(event); }));
    connections.push_back(container.listen(PointerEvent::move, [this](const PointerEvent& event) { move(event); }));
    connections.push_back(container.listen(PointerEvent::release, [this](const PointerEvent&) { letGo(); }));
    connections.push_back(container.listen(PointerEvent::leave, [this](const PointerEvent&) { letGo(); }));
    connections.push_back(stage.onPointerGone.connect([this] { letGo(); }));
    measure();
}

MyScroll::~MyScroll() = default;

void MyScroll::measure() {
    Container& container = *TargetContainer.get();
    const Rect content = container.localBounds();
    tgHitArea._start(container, content.x, content.y, content.width, content.height, 0);

    const Rect placed = container.bounds();
    const double y = container.y();
    const double overH = std::abs(placed.y - y);
    const double underH = std::abs(placed.bottom() - y);

    // Without a mask the view is the content itself, and nothing scrolls.
    const Rect view = container.mask() ? container.mask()->bounds() : placed;
    VIEW_AREA_MIN_Y = view.y;
    VIEW_AREA_MAX_Y = view.bottom();
    // Example: container at y 100, content from 100 to 700, view from 100 to 400. overH is 0 and
    // underH 600, so y may run from 400 - 600 = -200, with the content's end at the view's bottom,
    // to 100. With content only 200 high, MIN_Y would be 200, greater than MAX_Y, and both become
    // 100.
    MIN_Y = VIEW_AREA_MAX_Y - underH;
    MAX_Y = VIEW_AREA_MIN_Y + overH;
    if (MAX_Y < MIN_Y) MIN_Y = MAX_Y = y; // content shorter than the view
}

void MyScroll::_start() {
    startFlg = true;
}

void MyScroll::press(const PointerEvent& event) {
    if (mouseDownFlg == Pointer::Held) return;
    zeroFlg = Spring::None;
    movementY = 0;
    loopMovementY = 0;
    def_click_Y = click_Y = event.stagePosition.y;
    mouseDownFlg = Pointer::Held;
}

void MyScroll::move(const PointerEvent& event) {
    const double stageY = event.stagePosition.y;
    if (mouseDownFlg == Pointer::Held) {
        if (std::trunc(std::abs(stageY - def_click_Y)) <= deadZone) return;
        // click_Y is still the press point, so the first drag step includes the dead zone: pressed
        // at 300 and first dragged at 280, the list moves up by 20 at once.
        mouseDownFlg = Pointer::Dragging;
    }
    if (mouseDownFlg == Pointer::Dragging) dragStep(stageY);
}

void MyScroll::dragStep(double stageY) {
    Container* container = TargetContainer.get();
    if (!container) return;
    movementY = click_Y - stageY;
    // Not held to the limits: a drag may pull past them, and the spring brings the list back after
    // release.
    container->setY(container->y() - movementY);
    click_Y = def_click_Y = stageY;
    // The glide takes the last move's step as its speed, not a speed over time.
    if (zeroFlg == Spring::None) loopMovementY = -movementY;
}

void MyScroll::play_loop() {
    Container* container = TargetContainer.get();
    if (!startFlg || !container) return;

    double y = container->y();
    if (mouseDownFlg == Pointer::Up && zeroFlg == Spring::None) {
        // The spring replaces the glide's speed: at y -260 with MIN_Y -200 it starts with
        // springShare of +60.
        if (y < MIN_Y) {
            loopMovementY = (MIN_Y - y) * springShare;
            zeroFlg = Spring::ToMin;
        }
        if (y > MAX_Y) {
            loopMovementY = (MAX_Y - y) * springShare;
            zeroFlg = Spring::ToMax;
        }
    }

    if (loopMovementY != 0 && mouseDownFlg == Pointer::Up) {
        loopMovementY *= decay;
        // A last drag step under a pixel disarms the spring every step, so that it is armed again from the
        // remaining distance: the list then eases in and never snaps.
        if (std::trunc(movementY) == 0) {
            movementY = 0;
            zeroFlg = Spring::None;
        }
        if (loopMovementY > -restSpeed && loopMovementY < restSpeed) {
            loopMovementY = 0;
            zeroFlg = Spring::None;
        }
        y += loopMovementY;
        // An armed spring ends exactly on its limit, whether the step reaches it or would
        // overshoot.
        if (zeroFlg == Spring::ToMax && y <= MAX_Y) {
            y = MAX_Y;
            loopMovementY = 0;
            zeroFlg = Spring::None;
        } else if (zeroFlg == Spring::ToMin && y >= MIN_Y) {
            y = MIN_Y;
            loopMovementY = 0;
            zeroFlg = Spring::None;
        }
        container->setY(y);
    }

    cull();
}

void MyScroll::cull() {
    const Container& container = *TargetContainer.get();
    const double y = container.y();
    if (y == TargetMementoY) return;
    TargetMementoY = y;

    const Node* hitArea = &tgHitArea.node();
    if (static_cast<std::size_t>(container.childCount() - 1) != containsObject.size()) {
        containsObject.clear();
        for (const auto& child : container.children()) {
            if (child.get() != hitArea) containsObject.emplace_back(*child);
        }
    }
    // Culling is apart from the owner's own visibility, which it leaves alone.
    for (const auto& held : containsObject) {
        Node* child = held.get();
        if (!child || !dynamic_cast<Clip*>(child)) continue;
        const double top = child->y() + y;
        const double height = child->height();
        // A child is kept for one extra height below the view: with the view from 100 to 400, a
        // child 50 high is culled when its top is under 50 or over 450.
        child->setCulled(top + height < VIEW_AREA_MIN_Y || top - height > VIEW_AREA_MAX_Y);
    }
}

void MyScroll::_remove() {
    tgHitArea._remove();
    mouseDownFlg = Pointer::Up;
    movementY = loopMovementY = 0;
    zeroFlg = Spring::None;
    MIN_Y = MAX_Y = VIEW_AREA_MIN_Y = VIEW_AREA_MAX_Y = 0;
    TargetMementoY = 0;
    containsObject.clear();
    connections.clear();
    // With no target, play_loop returns at its first test, although startFlg stays set.
    TargetContainer = {};
}

} // namespace vellmoor
