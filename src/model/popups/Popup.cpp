/*
 * Drives the life of a popup: open starts the opening frames, _play_loop watches the frame number
 * and moves the state on, and startClosing plays the way out. Subclasses hook in through onOpened,
 * onClosing and onClosed, and register buttons with listen so that dropButtons can remove them all
 * later. _play_loop has to be called repeatedly, since neither opening nor closing finishes
 * without it.
 */
#include "model/popups/Popup.h"

#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/input/MyClickManager.h"

#include <algorithm>

namespace vellmoor {
namespace {

/// The layout's bands, in stage units of the 640 x 960 layout: the header above, the footer's tabs from their top
/// edge, and the banner's height at the bottom. On a taller screen the bars move apart to its edges.
constexpr double headerBottom = 130;
constexpr double footerTop = 740;
constexpr double bannerHeight = 100;
/// The least room kept between a panel and a bar.
constexpr double barMargin = 10;

} // namespace

Popup::Popup(std::string_view symbolName, double overlayDrop) : Clip(symbolName), overlayDrop(overlayDrop) {
    park();
}

Popup::~Popup() {
    dropButtons();
}

Main& Popup::main() const {
    return *Main::getInstance();
}

MyClickManager& Popup::taps() const {
    return *main().myClickManager;
}

// Centres the part between header and footer. With a stage height of 960 and a display of 1160,
// shift is 100, so the band runs from 30 to 840 and its centre is 435.
void Popup::placeBetweenBars(const Rect& part, int displayHeight) {
    const double shift = (displayHeight - Main::stageHeight) / 2.0;
    const double top = headerBottom - shift;
    double bottom = footerTop + shift;
    // A part too tall for the band may cover the footer's tabs, down to the banner. On a 960
    // display the band of 130 to 740 gives 610, so a part 600 high, needing 620, gets 860 as its
    // bottom.
    if (bottom - top < part.height + 2 * barMargin) bottom = Main::stageHeight + shift - bannerHeight;
    _in.setY((top + bottom) / 2 - part.centre().y);
}

void Popup::park() {
    setPosition({parkedX, 0});
    hide();
    setTakesInput(false);
    setChildrenTakeInput(false);
}

void Popup::open() {
    setPosition({0, 0});
    show();
    setTakesInput(true);
    setChildrenTakeInput(true);
    // The overlay is built and positioned at the first opening only, so _in must be in its final
    // place by then.
    if (!myBitmap) {
        auto& cache = *main().bitmapDataMaster;
        pop_anim_bitmapdata = &cache._popup_anim_cash();
        myBitmap = std::make_shared<Picture>();
        myBitmap->setTakesInput(false);
        myBitmap->setPosition({_in.x() + cache._popup_anim_tiltx, _in.y() + cache._popup_anim_tilty + overlayDrop});
    }
    addChild(myBitmap);
    showOverlay(0);
    playFrom(openingFrame);
    popStat = State::opening;
}

// An entry outside the list, such as the -1 passed when the opening ends, hides the overlay.
void Popup::showOverlay(int entry) {
    if (!myBitmap || !pop_anim_bitmapdata) return;
    const auto& frames = *pop_anim_bitmapdata;
    const bool inRange = entry >= 0 && entry < static_cast<int>(frames.size());
    myBitmap->setImage(inRange ? frames[static_cast<std::size_t>(entry)] : nullptr);
    myBitmap->setVisible(inRange);
}

void Popup::_play_loop() {
    switch (popStat) {
    case State::opening:
        showOverlay(frame() - openingFrame);
        if (frame() >= lastOpeningFrame) {
            stopAt(openFrame);
            showOverlay(-1);
            // Set before onOpened, because startClosing refuses in any other state.
            popStat = State::open;
            onOpened();
        }
        break;
    case State::closing:
        if (frame() >= closedFrame) {
            stopAt(closedFrame);
            park();
            onClosed();
            popStat = State::closed;
            dropButtons();
            // The callback comes last so that it may open the popup again: run earlier, its new
            // state would be overwritten with closed and its new listeners dropped.
            reportClosed();
        }
        break;
    case State::closed:
    case State::open: break;
    }
}

void Popup::reportClosed() {
    if (get_close_func) get_close_func();
}

bool Popup::startClosing() {
    if (popStat != State::open) return false;
    popStat = State::closing;
    playFrom(closingFrame);
    onClosing();
    return true;
}

// The handler keeps a reference to the button, which must live as long as the listener does.
void Popup::closeOnTap(Node& button) {
    listen(button, [this, &button] {
        if (popStat != State::open) return;
        forget(button);
        startClosing();
    });
}

void Popup::listen(Node& button, std::function<void()> handler) {
    taps().addEventListener(button, [handler = std::move(handler)](const PointerEvent&) { handler(); });
    buttons.emplace_back(button);
}

void Popup::forget(Node& button) {
    taps().removeEventListener(button);
    // Entries whose node no longer exists are cleared out on the same pass.
    std::erase_if(buttons, [&button](const Weak<>& held) { return held.get() == &button || !held; });
}

void Popup::dropButtons() {
    auto* app = Main::getInstance();
    // The destructor also comes through here, so the application or its click manager may already
    // be gone.
    if (app && app->myClickManager) {
        for (const auto& button : buttons) {
            if (auto* node = button.get()) app->myClickManager->removeEventListener(*node);
        }
    }
    buttons.clear();
}

void Popup::_remove() {
    dropButtons();
    get_close_func = nullptr;
}

} // namespace vellmoor
