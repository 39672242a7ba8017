/*
 * Shows the picture frame of the opened page and hands the zoom guard `true` once the popup has
 * closed.
 */
#include "town/NextTown.h"

namespace vellmoor {
namespace {

const SymbolClass<NextTown> binding("NextTown");

} // namespace

NextTown::NextTown() : Popup("NextTown") {
    _in.stop();
    // With the children out of the way, a tap lands on the button itself.
    toOk.setChildrenTakeInput(false);
}

void NextTown::_initialize(Callback close, std::function<void(bool)> glow, std::function<void(bool)> zoomGuard) {
    Popup::_initialize(std::move(close));
    get_hikari_func = std::move(glow);
    get_zoom_guard_func = std::move(zoomGuard);
}

void NextTown::_set(int page) {
    _kaihou.stopAt(page);
    open();
    _in.play();
}

void NextTown::reportClosed() {
    Popup::reportClosed();
    // The matching `false` comes from the town scene when it opens the notice.
    if (get_zoom_guard_func) get_zoom_guard_func(true);
}

void NextTown::_remove() {
    _in.stop();
    Popup::_remove();
}

} // namespace vellmoor
