/*
 * Shows an amount, capped at maxAmount, and leaves opening and closing to Popup; the sparks run
 * from _set until onClosed.
 */
#include "model/popups/HouchiPop.h"

#include "model/economy/Pro.h"
#include "system/Main.h"
#include "system/util/KUtil.h"

#include <algorithm>

namespace vellmoor {

namespace {
const SymbolClass<HouchiPop> binding("HouchiPop");
constexpr double maxAmount = 9.99999e77;
} // namespace

HouchiPop::HouchiPop() : Popup("HouchiPop") {
    toOk.setChildrenTakeInput(false);
    clip("_in.shitaji").setTakesInput(false);
    text("_in.ui_text1").setText(main().pro->textUIstr[3]);
    bachibachi.stop();
}

bool HouchiPop::_set(double amount) {
    // On false nothing was opened, so the caller must not wait for a close callback.
    if (amount == 0) return false;
    _get_money.setMarkup(KUtil::getMoneyStringMarume(std::min(amount, maxAmount)));
    bachibachi.playFrom(1);
    open();
    return true;
}

} // namespace vellmoor
