#include "powerroom/StatusScroller.h"

#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/input/MyScroll.h"

namespace vellmoor {
namespace {

const SymbolClass<StatusScroller> binding("StatusScroller");
const SymbolClass<UnderGear> underBinding("UnderGear");

} // namespace

StatusScroller::StatusScroller() : Clip("StatusScroller") {
    setPosition({0, 0});
    const Main* main = Main::getInstance();
    const double d = main ? main->displayHeight - Main::stageHeight : 0;
    // The rows come down with the mask's top on a tall screen, so that the first row shows whole.
    _container.setY(_container.y() + d / 4);
    startY = _container.y();
    _masker.setY(_masker.y() + d / 4);
    _masker.setScaleY(_masker.scaleY() * (_masker.height() + d / 2) / _masker.height());
    _masker.setInputEnabled(false);
    for (const char* name : {"shitaji", "dummy1", "dummy2"}) {
        if (auto* part = dynamic_cast<Container*>(_container.findChild(name))) part->setInputEnabled(false);
    }
    // The mask's foot reaches a quarter of the extra height below the footer's top edge, which keeps to the screen's
    // foot: the list ends that much lower, so that its last row scrolls clear of the footer.
    if (Node* foot = _container.findChild("dummy2")) foot->setY(foot->y() + d / 4);
    stopAt(shownFrame);
}

StatusScroller::~StatusScroller() = default;

void StatusScroller::scroll_init() {
    if (myScroll) myScroll->_remove();
    _container.setY(startY);
    _container.setMask(&_masker);
    myScroll = std::make_unique<MyScroll>(_container, Stage::current());
    myScroll->_start();
}

void StatusScroller::_set(int get_stat) {
    playFrom(get_stat == 1 ? slideInFrame : slideOutFrame);
}

void StatusScroller::play_loop() {
    if (myScroll) myScroll->play_loop();
}

void StatusScroller::_remove() {
    if (myScroll) myScroll->_remove();
    myScroll.reset();
}

UnderGear::UnderGear() : Clip("UnderGear") {
    setInputEnabled(false);
}

} // namespace vellmoor
