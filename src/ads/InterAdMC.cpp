/*
 * Shifts the advert's parts to the middle of a taller display and picks the frame for each
 * showing.
 */
#include "ads/InterAdMC.h"

#include "system/Main.h"

namespace vellmoor {

InterAdMC::InterAdMC(Main& main, AdManager& adManager) : BaseInterAdMC("InterAdMC", main, adManager) {
    _ini(ad_dummy, close_btn);
    // A display height of 1160 against a stage of 960 moves the parts down by 100.
    const double shift = (main.displayHeight - Main::stageHeight) / 2.0;
    ad_dummy.moveBy(0, shift);
    waku.moveBy(0, shift);
    close_btn.moveBy(0, shift);
    _waku_under_y = waku.y();
    _in.moveBy(0, shift);
    _waku_in_y = _in.y();
    stopAt(2);
}

void InterAdMC::onShown(bool idleLook) {
    if (idleLook) {
        stopAt(2);
        _in.play();
        _in.setY(_waku_in_y);
    } else {
        stopAt(1);
        waku.setY(_waku_under_y);
    }
}

} // namespace vellmoor
