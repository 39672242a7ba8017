/*
 * Runs the gauge that takes injected power until the current restoration level's requirement is
 * met. `_start_set` must come first: it supplies the services, the saved amount and the pictures
 * that the other methods use. `_gauge_up` then adds chunks and passes each through
 * `updatePercentage`, which redraws the meter, detects a full gauge and saves the amount.
 * `_return_choka_point` gives back what went over, and `_next_stage` moves on to the next
 * requirement. How long a charge has lasted, counted from `_charge_sec`, sets the light stage and
 * the largest chunk.
 */
#include "town/ChargeEnergy.h"

#include "model/economy/Pro.h"
#include "runtime/Platform.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vellmoor {
namespace {

const SymbolClass<ChargeEnergy> binding("ChargeEnergy");

std::string lightName(int stage) {
    return "light" + std::to_string(stage);
}

} // namespace

// The services hold raw pointers into objects that `Main` owns, also inside the two lambdas, so
// they must not be used after those objects are gone.
ChargeEnergy::Services ChargeEnergy::Services::fromApp() {
    Main* main = Main::getInstance();
    Services services;
    services.keys = &main->so->keys();
    services.charge_kingaku = &main->pro->charge_kingaku;
    services.percent = main->pro->textUIstr[19];
    services.cache = main->bitmapDataMaster.get();
    SoundMaster* sound = main->soundMaster.get();
    services.se_func = [sound](std::string_view name) { sound->playSE(name); };
    Clock* clock = &main->platform.clock;
    services.uptime = [clock] { return clock->uptime(); };
    // Half of the height beyond the stage: a display 100 units taller gives 50.
    services.edgeShift = (main->displayHeight - Main::stageHeight) / 2.0;
    return services;
}

ChargeEnergy::ChargeEnergy() : Clip("ChargeEnergy") {
    setTakesInput(false);
    setPosition({0, 0});
    _in1.stopAt(panelShown);
    _in2.stopAt(panelShown);
    charger.stopAt(chargerRest);
    charger.setTakesInput(false);
    checker.stopAt(checkerRest);
    anim.stopAt(animRest);
    anim.setTakesInput(false);
    anim.setChildrenTakeInput(false);
    button.stopAt(1);
    button.setChildrenTakeInput(false);
    button.clip("button").stopAt(1);
    // Lights 2 and 3 wait stopped until `switchLights` starts them.
    inLight.clip(lightName(2)).stop();
    inLight.clip(lightName(3)).stop();
    inLight.stopAt(1);
    inLight.clip(lightName(1)).play();
    flash1.stopAt(flashRest);
    flash2.stopAt(flashRest);
}

void ChargeEnergy::_start_set() {
    _start_set(Services::fromApp());
}

// The order matters: the level selects the requirement, and both pictures and the saved amount
// must be in place before `updatePercentage`, which draws on the meter and the unit letter.
void ChargeEnergy::_start_set(Services given) {
    services = std::move(given);
    // The panels hug the real screen's edges: the charger its bottom, the meter its top.
    // The panels' own positions slide, so their contents carry the shift.
    charger.moveBy(0, services.edgeShift);
    checker.moveBy(0, -services.edgeShift);

    unit = &clip("_in2.enargy_checker._in").add<Picture>(services.cache->alphabetBitmapdata_cash()[1]);
    unit->centreOn(tani.position());

    kaihou_ritsu = services.keys->get(IntKey::fukkou_lv);
    hitsuyou_energy = (*services.charge_kingaku)[kaihou_ritsu];
    _page_change_vis(true);
    charge_energy = services.keys->get(DoubleKey::charge_point);
    gauge.setScale(1);
    meter = &gauge.add<Picture>(services.cache->meterCharge_mask(0));
    meter->centreOn();
    updatePercentage(true);
}

void ChargeEnergy::updatePercentage(bool loaded) {
    const int before = charge_ritsu;
    // A saved amount far above the requirement must not overflow the percentage.
    const double share = hitsuyou_energy > 0 ? charge_energy / hitsuyou_energy * 100 : 100;
    // Truncation keeps 999 of 1000 at 99. Limiting the share before the cast also keeps huge
    // values out of the int conversion.
    charge_ritsu = share >= 100 ? 100 : static_cast<int>(std::trunc(share));
    if (charge_ritsu < 100) {
        meter->setImage(services.cache->meterCharge_mask(charge_ritsu));
        // The text shows what is still missing: with 250 of 1000 injected it reads "750.000", with
        // picture 1 for "A".
        const OneBased<std::string> figure = KUtil::getMoneyString_gazou(hitsuyou_energy - charge_energy);
        _nokori_charge_text.setText(figure[1]);
        showUnit(std::atoi(figure[2].c_str()));
        if (charge_ritsu != before) _charge_text.setText(std::to_string(charge_ritsu) + services.percent);
    } else {
        services.se_func("meterMax");
        _nokori_charge_text.setText("");
        if (unit) unit->hide();
        _charge_text.setText("100" + services.percent);
        meter->setImage(services.cache->meterCharge_mask(100));
        // A gauge loaded full keeps no overflow: the chunk that filled it handed its overflow back already, and the
        // saved amount still counts it.
        charge_choka_point = loaded ? 0 : std::max(charge_energy - hitsuyou_energy, 0.0);
        flash1.playFrom(2);
        flash2.playFrom(2);
        charge_kanryou_flg = 1;
    }
    services.keys->set(DoubleKey::charge_point, charge_energy);
}

void ChargeEnergy::showUnit(int letter) {
    const auto& letters = services.cache->alphabetBitmapdata_cash();
    // An unusable picture number leaves the current letter as it is.
    if (letter < 1 || letter >= static_cast<int>(letters.size())) return;
    unit->setImage(letters[static_cast<std::size_t>(letter)]);
    unit->centreOn(tani.position());
    unit->show();
}

double ChargeEnergy::_kihon_charge_point() const {
    // One percent of the requirement in whole units, but at least 1 so that small requirements
    // still advance: 1234 gives 12, 50 gives 1. At 99 percent it is exactly the remainder, so 995
    // of 1000 asks for 5 and fills the gauge without overflow.
    if (charge_ritsu <= 98) return std::max(std::floor(hitsuyou_energy * 0.01), 1.0);
    if (charge_ritsu == 99) return hitsuyou_energy - charge_energy;
    return 0;
}

double ChargeEnergy::_kihon_charge_point_max() const {
    // `charge_stat` is set to 0, 2 or 4, which makes the limit 5, 10 or 15 percent: 50, 100 or 150
    // of 1000. Such a chunk can pass the requirement: 980 + 50 leaves an overflow of 30.
    if (charge_ritsu <= 98) return std::max(std::floor(hitsuyou_energy * (0.05 + 0.025 * charge_stat)), 1.0);
    if (charge_ritsu == 99) return hitsuyou_energy - charge_energy;
    return 0;
}

void ChargeEnergy::_gauge_up(double amount) {
    charge_energy += amount;
    updatePercentage();
    // Chunks that arrive while the animation runs neither restart it nor repeat the sound.
    if (anim.frame() >= animRest) {
        anim.playFrom(1);
        services.se_func("charge");
    }
    const Milliseconds held = services.uptime() - time_start_charge;
    if (held > fastAfter) {
        if (lights == Lights::middle) {
            switchLights(Lights::fast);
            charge_stat = 4;
        }
    } else if (held > middleAfter && lights == Lights::slow) {
        switchLights(Lights::middle);
        // Raises the limit for later chunks; the present one has already been added.
        charge_stat = 2;
    }
}

void ChargeEnergy::switchLights(Lights to) {
    Clip& from = inLight.clip(lightName(static_cast<int>(lights)));
    // The new light takes over at the frame the old one had reached, so the animation does not
    // jump. The enumerator's number serves both as the frame of `inLight` and in the light clip's
    // name, so the two must agree.
    const int frame = from.frame();
    from.stop();
    inLight.stopAt(static_cast<int>(to));
    inLight.clip(lightName(static_cast<int>(to))).playFrom(frame);
    lights = to;
}

void ChargeEnergy::resetLights() {
    if (lights == Lights::slow) {
        inLight.clip(lightName(1)).play();
        return;
    }
    switchLights(Lights::slow);
}

// With 1030 injected of 1000 this returns 30 and leaves 1000 in the gauge. The overflow is cleared
// on reading, so a second call returns 0 and the same power is not handed out twice.
double ChargeEnergy::_return_choka_point() {
    const double overflow = charge_choka_point;
    charge_choka_point = 0;
    if (overflow > 0) {
        // What goes back to held power leaves the gauge, so that the power held and the power injected add up to
        // what there was before the chunk.
        charge_energy -= overflow;
        services.keys->set(DoubleKey::charge_point, charge_energy);
    }
    return overflow;
}

void ChargeEnergy::_page_change_vis(bool show) {
    if (kaihou_ritsu >= completeLevel) {
        hide();
        return;
    }
    if (show) {
        // Only `_in1` is tested, so both panels must be moved together. The frame tests keep a
        // repeated call from restarting a slide in the same direction.
        if (_in1.frame() > panelShown) {
            _in1.playFrom(2);
            _in2.playFrom(2);
        }
    } else if (_in1.frame() <= panelShown) {
        _in1.playFrom(panelOutStart);
        _in2.playFrom(panelOutStart);
    }
}

// Collect the overflow with `_return_choka_point` before this call: the amount restarts at 0 here,
// and subtracting an old overflow afterwards would make it negative.
void ChargeEnergy::_next_stage() {
    ++kaihou_ritsu;
    services.keys->set(IntKey::fukkou_lv, kaihou_ritsu);
    hitsuyou_energy = (*services.charge_kingaku)[kaihou_ritsu];
    // Needs the raised level, because this call hides the whole clip once `completeLevel` is
    // reached.
    _page_change_vis(true);
    charge_energy = 0;
    services.keys->set(DoubleKey::charge_point, 0);
    updatePercentage();
}

// Starts a new charge: the held time counts from here, and the largest chunk falls back to 5
// percent.
void ChargeEnergy::_charge_sec() {
    time_start_charge = services.uptime();
    resetLights();
    charge_stat = 0;
}

void ChargeEnergy::_mouse_on() {
    button.clip("button").stopAt(2);
}

void ChargeEnergy::_mouse_out() {
    resetLights();
    button.clip("button").stopAt(1);
}

void ChargeEnergy::_remove() {
    for (int stage = 1; stage <= 3; ++stage) inLight.clip(lightName(stage)).stop();
    inLight.stopAt(3);
    // `updatePercentage` draws through this pointer, so no chunk may be added after this until
    // `_start_set` has run again.
    meter = nullptr;
}

} // namespace vellmoor
