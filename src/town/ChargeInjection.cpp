/*
 * Moves power in chunks from the hooks' holder into the gauge while the button is held.
 * `_toCharge` starts from the base chunk, each `step` resizes and pays one chunk, and
 * `_charge_out` ends the hold. `updateButton` works between holds, and its last verdict decides
 * whether the next press starts anything.
 */
#include "town/ChargeInjection.h"

#include "town/ChargeEnergy.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {

ChargeInjection::ChargeInjection(ChargeEnergy& gauge, Hooks hooks)
    : gauge(gauge), hooks(std::move(hooks)), charge_kihon(gauge._kihon_charge_point()) {}

void ChargeInjection::_toCharge(Milliseconds now) {
    if (charge_kanou_flg == Button::refused) {
        hooks.se_func("no_chunyu");
        return;
    }
    chargeFlg = true;
    charge_cnt = charge_kihon;
    gauge._charge_sec();
    gauge._mouse_on();
    charge_timer = now;
}

void ChargeInjection::_charge_out() {
    chargeFlg = false;
    if (gauge.charge_kanryou_flg == 0) charge_kihon = gauge._kihon_charge_point();
    charge_cnt = charge_kihon;
    gauge._mouse_out();
}

void ChargeInjection::rebase() {
    charge_kihon = gauge._kihon_charge_point();
}

// Half a large chunk may land under the base: with a base of 10, 25 gives 12, 12 gives 6, and 6
// gives 10 again.
double ChargeInjection::shrunk(double amount) const {
    return amount > charge_kihon ? std::floor(amount / 2) : charge_kihon;
}

void ChargeInjection::step(Milliseconds now) {
    if (!chargeFlg || gauge.charge_kanryou_flg != 0) return;
    if (now - charge_timer > doublingAfter) {
        charge_timer = now;
        charge_cnt = std::min(charge_cnt * 2, gauge._kihon_charge_point_max());
        if (charge_cnt <= 0) charge_cnt = 1;
    }
    double held = hooks.held();
    bool taken = false;
    if (held >= charge_cnt) {
        taken = true;
    } else {
        charge_cnt = shrunk(charge_cnt);
        if (held >= charge_cnt) {
            taken = true;
        } else {
            // Two shrinks at most in one step; this second size is tried in the next step.
            charge_cnt = shrunk(charge_cnt);
            gauge._charge_sec();
        }
    }
    if (!taken) return;
    held -= charge_cnt;
    hooks.setHeld(held);
    gauge._gauge_up(charge_cnt);
    hooks.chargeAnim(gauge._get_charge_stat());
    hooks.chargingLight();
    // The excess is known once `_gauge_up` has run, hence the second write.
    hooks.setHeld(held + gauge._return_choka_point());
}

bool ChargeInjection::updateButton() {
    if (chargeFlg || gauge.charge_kanryou_flg != 0) return false;
    const Button now = hooks.held() >= charge_kihon ? Button::usable : Button::refused;
    if (now == charge_kanou_flg) return false;
    charge_kanou_flg = now;
    return true;
}

} // namespace vellmoor
