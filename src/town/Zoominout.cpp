/*
 * Turns a page number into what the zoom overlay shows: `_start_set` and `_update_set` both go
 * through `_set`, which picks the frames of the page display and of the two button labels.
 */
#include "town/Zoominout.h"

#include <algorithm>

namespace vellmoor {
namespace {

const SymbolClass<Zoominout> binding("Zoominout");

} // namespace

Zoominout::Zoominout() : Clip("Zoominout") {
    setPosition({0, 0});
    setTakesInput(false);
    for (Clip* decor : {&_in, &_hikari}) {
        decor->setTakesInput(false);
        decor->setChildrenTakeInput(false);
    }
    for (Clip* button : {&_zoom1, &_zoom2}) button->setChildrenTakeInput(false);
    _hikari.stopAt(2);
}

void Zoominout::hugBottom(double edgeShift) {
    for (Clip* part : {&_in, &_zoom1, &_zoom2, &_hikari}) part->moveBy(0, edgeShift);
}

void Zoominout::_start_set(int page, std::string_view /*separator*/, int newest) {
    _max_stage = newest;
    _set(page);
    _machi_lv.hide();
}

void Zoominout::_update_set(int page, int newest) {
    _max_stage = newest;
    _set(page);
}

void Zoominout::_set(int page) {
    // A page outside 1 to 5 leaves the labels as they were.
    if (page < 1 || page > 5) return;
    _kyori.stopAt(page);
    // The labels stop at the ends of the range: page 3 gives 2 and 4, page 1 gives 1 and 2, page 5
    // gives 4 and 5.
    _zoom1.clip("_met").stopAt(std::max(page - 1, 1));
    _zoom2.clip("_met").stopAt(std::min(page + 1, 5));
}

void Zoominout::_hikari_on_off(bool on) {
    if (on) {
        _hikari.playFrom(2);
        _hikari.show();
    } else {
        _hikari.stopAt(2);
        _hikari.hide();
    }
}

} // namespace vellmoor
