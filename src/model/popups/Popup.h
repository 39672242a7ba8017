#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vellmoor {

class Main;
class MyClickManager;

/// What every popup of the game does alike: it waits parked off the stage, opens on frames 2 to 13 of its own
/// timeline under a puff of steam from the bitmap cache, rests open at 14, closes on 15 to 20, and then tells its
/// scene through the close callback.
///
/// Use: the scene calls `_initialize` once with its close callback, opens the popup with the member's own `_set`
/// (which fills the content and calls `open()`), calls `_play_loop` on every frame step while its popup number names
/// this popup, and `_remove` when it is left. A member registers its buttons in `onOpened` (the popup now rests at
/// frame 14) with `closeOnTap` for a button that closes it or `listen` for one that does something else; `onClosing`
/// and `onClosed` are its hooks for stopping its own animations. Buttons registered through the base are dropped when
/// the popup has closed and in `_remove`.
class Popup : public Clip {
public:
    using Callback = std::function<void()>;
    enum class State { closed, opening, open, closing };

    static constexpr int openingFrame = 2;
    static constexpr int lastOpeningFrame = 13;
    static constexpr int openFrame = 14;
    static constexpr int closingFrame = 15;
    static constexpr int closedFrame = 20;
    static constexpr double parkedX = -3000;

    /// `overlayDrop` lowers the steam puff for popups whose panel sits lower.
    explicit Popup(std::string_view symbolName, double overlayDrop = 0);
    ~Popup() override;

    void _initialize(Callback closeCallback) { get_close_func = std::move(closeCallback); }
    /// One life-cycle step; the scene calls it while this popup is its open one.
    virtual void _play_loop();
    /// Drops the popup's buttons and the callback; the scene is being left.
    virtual void _remove();

    [[nodiscard]] State state() const { return popStat; }

protected:
    /// Shows the popup at 0, 0, takes taps, and plays the opening from frame 2.
    void open();
    /// Starts the closing: frames 15 to 20. Only while open; true when it started.
    bool startClosing();
    /// Registers a button that closes the popup when tapped while it rests open.
    void closeOnTap(Node& button);
    /// Registers a button with its own handler; it is dropped with the others.
    void listen(Node& button, std::function<void()> handler);
    /// Drops one button's registration.
    void forget(Node& button);

    /// Moves the panel `_in` up or down so that `part`, a rectangle in the panel's own units (its plate, with what
    /// must go with it), stands clear of the bars on a screen `displayHeight` high: centred in the room between the
    /// header and the footer's tabs where that room holds it, else in the room down to the banner, over the tabs.
    void placeBetweenBars(const Rect& part, int displayHeight);

    virtual void onOpened() {}
    virtual void onClosing() {}
    virtual void onClosed() {}
    /// Runs the close callback; members that tell their scene more first may call other callbacks before it.
    virtual void reportClosed();

    [[nodiscard]] Main& main() const;
    [[nodiscard]] MyClickManager& taps() const;

    Clip& _in = clip("_in");

private:
    void park();
    void showOverlay(int entry);
    void dropButtons();

    State popStat = State::closed;
    Callback get_close_func;
    double overlayDrop;
    const std::vector<std::shared_ptr<const Image>>* pop_anim_bitmapdata = nullptr;
    std::shared_ptr<Picture> myBitmap;
    std::vector<Weak<>> buttons;
};

} // namespace vellmoor
