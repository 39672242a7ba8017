/*
 * Runs a page of three parts, each fading from a dark layer to a lit one when its level is
 * restored. _set puts the whole page into the state for a given level. For a new restoration
 * _charge_set prepares one part, and _charge_ok_loop returns true until the change is complete.
 * _play_loop turns the furnace wheels and moves the magnet arm.
 */
#include "town/scenery/Fukei2.h"

#include <string>

namespace vellmoor {

Fukei2::Fukei2(int level) : Fukei2(level, SceneryServices::fromApp()) {}

Fukei2::Fukei2(int /*level*/, SceneryServices given)
    : SceneryPage("Fukei2", std::move(given), 4), lightShow(*this, *services.cache, 2) {
    for (int slot = 1; slot <= 3; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        machines[index] = &clip("machine" + std::to_string(slot));
        back_machine_vec[index] = &clip("back_machine" + std::to_string(slot));
    }
    collectMarks(*this, 3);
}

void Fukei2::_set(int level, int first, int /*end*/) {
    for (int slot = 1; slot <= 3; ++slot) {
        // level is the next level to restore: with first 4 and level 5, slot 1 is lit (5 > 4)
        // while slot 2 stays dark (5 > 5 fails).
        if (level > first + slot - 1) {
            restored(slot).show();
            if (slot == 1) restored(slot).play();
            if (slot == 2) furnaceWheels.setUp(restored(2), *services.cache);
            dark(slot).hide();
            kadou_flg[static_cast<std::size_t>(slot)] = 1;
            dropMark(slot);
        } else {
            restored(slot).hide();
            if (slot == 1) restored(slot).stop();
            dark(slot).show();
            machine(slot).stop();
            InjectionMark::rest(*mark(slot), markRest);
        }
        setBackMachine(slot);
    }
    back_charge_stat = 1;
    ins_fukkou_lv = level;
}

void Fukei2::setBackMachine(int number) {
    Clip& back = *back_machine_vec[static_cast<std::size_t>(number)];
    back.clip("_kaihou").show();
    if (number != 1) {
        Clip& darkLayer = back.clip("mikaihou");
        darkLayer.hide();
        darkLayer.removeChildren();
    }
    back.play();
    if (number == 3) arm.setUp(back.clip("_kaihou"));
}

void Fukei2::_charge_set(int level) {
    const int slot = levelSlot(level);
    restored(slot).setAlpha(0);
    restored(slot).show();
    // Held on this frame through the fade; play() in _charge_ok_loop then runs the layer on from
    // here.
    if (slot == 1) restored(1).stopAt(projectorStart);
    if (slot == 2) furnaceWheels.setUp(restored(2), *services.cache);
    kadou_flg[static_cast<std::size_t>(slot)] = 1;
    dropMark(slot);
    lightShow.hideAll();
    if (slot == 1) {
        lightShow.place(1, child<Node>("_light_pos1_1"));
        lightShow.place(2, child<Node>("_light_pos1_2"));
    } else {
        lightShow.place(1, child<Node>("_light_pos" + std::to_string(slot) + "_1"));
    }
    back_charge_stat = 1;
    lightShow.restart();
}

bool Fukei2::_charge_ok_loop(int level) {
    const int slot = levelSlot(level);
    lightShow.nextFrame();
    // Each call adds 0.05, so the fade takes about twenty calls, and lightShow.step is not reached
    // until it is over.
    if (restored(slot).alpha() < 1) {
        restored(slot).fadeBy(0.05);
        dark(slot).fadeBy(-0.05);
        return true;
    }
    kadou_flg[static_cast<std::size_t>(slot)] = 1;
    restored(slot).play();
    if (lightShow.step(services.se_func)) return true;
    if (slot != 1) dark(slot).hide();
    machine(slot).play();
    lightShow.hideAll();
    dropMark(slot);
    back_charge_stat = 1;
    ins_fukkou_lv = level + 1;
    return false;
}

void Fukei2::_charge_anim(int stat) {
    // After level 4 is restored ins_fukkou_lv is 5, giving slot 2, the next part in line; at 7 the
    // slot would be 4 and no mark moves.
    const int slot = ins_fukkou_lv - 3;
    if (slot < 1 || slot > 3) return;
    animateMark(slot, stat);
}

void Fukei2::_play_loop() {
    // The && keeps the wheels still until slot 2 runs, since they are set up only when that slot
    // is restored.
    if (running(2) && furnaceWheels.step()) services.se_func("machi_2_2");
    arm.step(services.se_func, true);
}

void Fukei2::_stop() {
    for (int slot = 1; slot <= 3; ++slot) {
        machine(slot).stop();
        restored(slot).stop();
    }
}

void Fukei2::_play() {
    for (int slot = 1; slot <= 3; ++slot) restored(slot).play();
}

void Fukei2::_remove() {
    _stop();
    for (Clip* back : back_machine_vec) {
        if (back) back->clip("_kaihou").stop();
    }
    arm.stopBelt();
    arm = MagnetArm{};
    lightShow.hideAll();
}

} // namespace vellmoor
