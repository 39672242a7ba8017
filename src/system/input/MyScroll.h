#pragma once

#include "runtime/Signal.h"
#include "runtime/display/Container.h"
#include "system/input/DummySprite.h"

#include <memory>
#include <vector>

namespace vellmoor {

class Stage;

/// Scrolls a masked list up and down under the finger. The list follows a drag one to one once the finger has moved
/// more than 10 pixels, glides on after the release, springs back when pulled past either end, and culls the rows
/// that lie outside its mask.
///
/// The owner sets the container's mask first, then builds the scroll, calls `_start`, steps it with `play_loop` once
/// per frame step and calls `_remove` when done. The bounds are measured once, at construction.
/// Buttons inside the list keep their taps: telling a tap from a drag is the owner's business.
class MyScroll {
public:
    /// Dead zone of a drag, in whole pixels.
    static constexpr int deadZone = 10;
    /// Share of the glide speed kept from one frame step to the next.
    static constexpr double decay = 0.92;
    /// Share of the overshoot taken as the spring's speed.
    static constexpr double springShare = 1.0 / 8;
    /// Speeds below this, in pixels per frame step, end the motion.
    static constexpr double restSpeed = 0.2;

    /// Pointer handling is live from here on. `stage` tells when the pointer leaves the screen.
    MyScroll(Container& container, Stage& stage);
    ~MyScroll();
    MyScroll(const MyScroll&) = delete;
    MyScroll& operator=(const MyScroll&) = delete;

    /// Lets `play_loop` run.
    void _start();
    /// Glide, spring and snap, then culling. Nothing before `_start` or after `_remove`.
    void play_loop();
    /// Takes the hit area out, stops listening and forgets the container. Culled rows stay as they are.
    void _remove();

    /// The container's smallest and largest resting y: the list at its end and at its start.
    [[nodiscard]] double minY() const { return MIN_Y; }
    [[nodiscard]] double maxY() const { return MAX_Y; }
    [[nodiscard]] double speed() const { return loopMovementY; }

private:
    enum class Pointer { Up, Held, Dragging };
    enum class Spring { None, ToMin, ToMax };

    void measure();
    void press(const PointerEvent& event);
    void move(const PointerEvent& event);
    void dragStep(double stageY);
    void letGo() { mouseDownFlg = Pointer::Up; }
    void cull();

    Weak<Container> TargetContainer;
    DummySprite tgHitArea;
    bool startFlg = false;
    Pointer mouseDownFlg = Pointer::Up;
    double def_click_Y = 0;
    double click_Y = 0;
    double movementY = 0;
    double loopMovementY = 0;
    Spring zeroFlg = Spring::None;
    double MIN_Y = 0;
    double MAX_Y = 0;
    double VIEW_AREA_MIN_Y = 0;
    double VIEW_AREA_MAX_Y = 0;
    double TargetMementoY = 0;
    std::vector<Weak<>> containsObject;
    std::vector<Connection> connections;
};

} // namespace vellmoor
