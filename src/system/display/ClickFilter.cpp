#include "system/display/ClickFilter.h"

#include <algorithm>

namespace vellmoor {

namespace {
const SymbolClass<ClickFilter> binding("ClickFilter");
/// Where a backdrop waits, off the stage, until a popup first needs it.
constexpr double parkedX = -3000;
} // namespace

ClickFilter::ClickFilter() : Clip("ClickFilter") {
    setPosition({parkedX, 0});
    anim.hide();
    setTakesInput(false);
    anim.setChildrenTakeInput(false);
}

void ClickFilter::_set(Container& host, int mode, int nowScene) {
    if (_now_scene == -1) _now_scene = nowScene;
    setX(0);

    switch (mode) {
    case darkening:
        picture.stopAt(Dark);
        setAlpha(1);
        break;
    case popupLook:
        picture.stopAt(_now_scene == townScene ? TownPopup : Popup);
        setAlpha(1);
        break;
    case blocker: setAlpha(0); break;
    default: break;
    }

    if (parent() == &host) {
        host.setChildIndex(*this, std::max(0, host.childCount() - 2));
    } else {
        host.addChildAt(shared_from_this(), std::max(0, host.childCount() - 1));
    }

    // Frame 2 of the art switches input on as well; doing it here too keeps the first frame's touches caught
    // whatever order the frame's work runs in.
    anim.show();
    anim.setTakesInput(true);
    anim.playFrom(fadeInFrame);
}

void ClickFilter::_close() {
    anim.playFrom(fadeOutFrame);
}

} // namespace vellmoor
