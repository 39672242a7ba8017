/*
 * Keeps the tab button and its frame on the same picture, the list at first, and runs the badge's
 * animation only while the badge is shown.
 */
#include "powerroom/ChangeTab.h"

namespace vellmoor {
namespace {

const SymbolClass<ChangeTab> binding("ChangeTab");

} // namespace

ChangeTab::ChangeTab() : Clip("ChangeTab") {
    for (const char* name : {"bou", "check_mark", "kyoukaisen"}) {
        if (auto* part = dynamic_cast<Container*>(findChild(name))) part->setInputEnabled(false);
    }
    toChange.setTakesInput(true);
    toChange.setChildrenTakeInput(false);
    toChange.stopAt(listFrame);
    bou.stopAt(listFrame);
    showBadge(false);
}

void ChangeTab::_change_1() {
    toChange.stopAt(boardFrame);
    bou.stopAt(boardFrame);
}

void ChangeTab::_change_2() {
    toChange.stopAt(listFrame);
    bou.stopAt(listFrame);
}

void ChangeTab::showBadge(bool shown) {
    // Repeated calls with the same state end here, so a badge already playing isn't started over.
    if (shown == check_mark.visible()) return;
    check_mark.setVisible(shown);
    if (shown) {
        check_mark.playAll();
    } else {
        check_mark.stopAll();
    }
}

} // namespace vellmoor
