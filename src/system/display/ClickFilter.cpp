#include "system/display/ClickFilter.h"

#include "system/Main.h"

#include <algorithm>

namespace vellmoor {

namespace {
const SymbolClass<ClickFilter> binding("ClickFilter");
const SymbolClass<BackdropBands> bandsBinding("BackdropBands");
/// Where a backdrop waits, off the stage, until a popup first needs it.
constexpr double parkedX = -3000;
} // namespace

BackdropBands::BackdropBands() : Clip("BackdropBands") {
    hide();
    setInputEnabled(false);
}

void BackdropBands::onFrameReached(int /*frame*/) {
    if (visible()) liftAbovePillars();
}

void BackdropBands::liftAbovePillars() {
    // A backdrop raised while its scene is still being built waits here until the scene stands in the app.
    Main* app = Main::getInstance();
    if (!app) return;
    const Node* left = app->findChild("left");
    const Node* right = app->findChild("right");
    const int top = std::max(left ? app->indexOf(*left) : -1, right ? app->indexOf(*right) : -1);
    if (top < 0) return;
    const int here = app->indexOf(*this);
    if (here < 0) {
        app->addChildAt(shared_from_this(), top + 1);
    } else if (here < top) {
        app->setChildIndex(*this, top); // the pillars move down by one as it leaves its place below them
    } else if (here > top + 1) {
        app->setChildIndex(*this, top + 1);
    }
}

ClickFilter::ClickFilter() : Clip("ClickFilter") {
    setPosition({parkedX, 0});
    anim.hide();
    setTakesInput(false);
    anim.setChildrenTakeInput(false);
}

ClickFilter::~ClickFilter() {
    _remove();
}

void ClickFilter::_remove() {
    // The bands may stand in the app's root, outside the scene that is going away.
    if (bands.parent() != this) bands.removeFromParent();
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
    bands.picture.stopAt(picture.frame());
    bands.setAlpha(alpha());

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
    bands.show();
    bands.playFrom(fadeInFrame);
}

void ClickFilter::_close() {
    anim.playFrom(fadeOutFrame);
    bands.playFrom(fadeOutFrame);
}

} // namespace vellmoor
