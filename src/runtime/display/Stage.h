#pragma once

#include "runtime/Timers.h"
#include "runtime/display/Clip.h"

namespace vellmoor {

/// The top of the display list and the heartbeat of one launch of the app. At most one exists at a time.
///
/// The app's objects go into `content()`; what the platform itself shows goes into `overlay()`, above them.
/// A screen of another shape sees beyond the stage, which stays in its middle.
class Stage final : public Container {
public:
    static constexpr int stageWidth = 640;
    static constexpr int stageHeight = 960;
    static constexpr int defaultFrameRate = 20;

    Stage(Library& library, const Clock& clock);
    ~Stage() override;

    [[nodiscard]] static Stage& current();

    [[nodiscard]] Container& content() { return contentLayer; }
    [[nodiscard]] Container& overlay() { return overlayLayer; }
    [[nodiscard]] Library& library() { return art; }
    /// A symbol's first frame as a picture, with the top-left corner of its bounds at the origin.
    [[nodiscard]] ImagePtr image(std::string_view symbolName);

    [[nodiscard]] int frameRate() const { return rate; }
    /// At 0 there are no frames; timers go on.
    void setFrameRate(int framesPerSecond) { rate = framesPerSecond; }

    Timers timers;
    /// Once a frame, after the clips have advanced and their actions have run.
    Signal<> onFrame;
    /// The pointer has left the screen.
    Signal<> onPointerGone;
    /// The app's life cycle, emitted by the host.
    Signal<> onActivate;
    Signal<> onDeactivate;
    Signal<> onExiting;

    // What a host calls.

    /// One frame, but for the drawing, settled at the end. Nothing at frame rate 0. Timers are not fired here: the
    /// host calls `timers.fire()` as well, at any frame rate.
    void advance();
    /// A press, release or move, sent on whatever takes input there, or else on the stage. Either way it reaches the
    /// stage, where a listener hears every one. Settled at the end.
    void pointer(std::string_view type, Point position);
    /// A mouse wheel turned by `notches` with the pointer at `position`, sent as `pointer` sends. Settled at the end.
    void wheel(Point position, double notches);
    /// Each object under the pointer hears it leave, then `onPointerGone` runs. Settled at the end.
    void pointerGone();
    /// The app goes to the background. As a phone cancels the touches of an app that it sends away, a finger that
    /// is down is let go first (`pointerGone`); then `onDeactivate` runs. Settled at the end.
    void deactivate();
    /// Runs the first-frame actions of new clips and frees removed objects. Due after any other call into the app.
    void settle();
    /// What the screen shows now, in stage units.
    [[nodiscard]] DrawList drawList();

private:
    friend class Clip;
    friend class Node;

    void enrol(Clip& clip);
    static void retire(std::shared_ptr<Node> node);
    void runPendingActions();
    void hover(Container* target);

    /// The stage that exists now, if any.
    static Stage* running;

    Library& art;
    int rate = defaultFrameRate;
    std::vector<Weak<Clip>> timelines;
    std::vector<Weak<Clip>> arrivals;
    std::vector<std::shared_ptr<Node>> retired;
    std::vector<Weak<>> hovered;
    Point pointerPosition;
    std::map<std::string, ImagePtr, std::less<>> images;
    std::size_t drawnBefore = 0;
    Container& contentLayer = add<Container>();
    Container& overlayLayer = add<Container>();
};

} // namespace vellmoor
