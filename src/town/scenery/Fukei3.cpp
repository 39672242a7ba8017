/*
 * Runs the street page, whose three slots cover five machine clips, so the steps of a restoration
 * loop over the clips a slot owns. _set lights or darkens the slots and starts the small machines,
 * which also hands the arm and the furnace wheels their clips. A new restoration goes through
 * _charge_set and then repeated _charge_ok_loop calls until one returns false. _play_loop moves
 * the train, fountain, wheels and arm.
 */
#include "town/scenery/Fukei3.h"

#include <string>

namespace vellmoor {

Fukei3::Fukei3(int level) : Fukei3(level, SceneryServices::fromApp()) {}

Fukei3::Fukei3(int /*level*/, SceneryServices given)
    : SceneryPage("Fukei3", std::move(given), 7), lightShow(*this, *services.cache, 3) {
    for (int number = 1; number <= 5; ++number)
        machines[static_cast<std::size_t>(number)] = &clip("machine" + std::to_string(number));
    for (int number = 1; number <= 6; ++number)
        back_machine_vec[static_cast<std::size_t>(number)] = &clip("back_machine" + std::to_string(number));
    collectMarks(*this, 3);
    train.setUp(machine(1), child<Node>("pos1"), child<Node>("pos2"));
}

void Fukei3::_set(int level, int first, int /*end*/) {
    for (int slot = 1; slot <= 3; ++slot) {
        const auto [from, to] = clipsOf(slot);
        // With first 7 and level 8, slot 1 is restored (8 > 7) and clips 1 and 2 light up; slot 2
        // fails 8 > 8, so clips 3 and 4 stay dark.
        const bool restored = level > first + slot - 1;
        for (int number = from; number <= to; ++number) {
            Clip& m = machine(number);
            m.clip("_kaihou").setVisible(restored);
            m.clip("mikaihou").setVisible(!restored);
            if (restored) {
                m.play();
            } else {
                m.stop();
                m.clip("_kaihou").stop();
            }
        }
        if (restored) {
            kadou_flg[static_cast<std::size_t>(slot)] = 1;
            dropMark(slot);
            if (slot == 1) train.whistle();
        } else {
            Clip& resting = *mark(slot);
            InjectionMark::rest(resting, resting.clip("_in1").frameCount());
        }
    }
    _set_back_machine();
    back_charge_stat = 1;
    ins_fukkou_lv = level;
}

void Fukei3::_set_back_machine() {
    for (int number = 1; number <= 6; ++number) {
        Clip& back = *back_machine_vec[static_cast<std::size_t>(number)];
        Clip& lit = back.clip("_kaihou");
        lit.show();
        if (number >= 2) {
            // The dark layer is emptied too, so showing it again would bring nothing back. Machine
            // 1 is passed over and keeps its layer.
            back.clip("mikaihou").hide();
            back.clip("mikaihou").removeChildren();
        }
        lit.play();
        if (number == 3) arm.setUp(lit);
        if (number == 5) furnaceWheels.setUp(lit, *services.cache);
    }
}

void Fukei3::_charge_set(int level) {
    const int slot = levelSlot(level);
    const auto [from, to] = clipsOf(slot);
    for (int number = from; number <= to; ++number) {
        machine(number).clip("_kaihou").setAlpha(0);
        machine(number).clip("_kaihou").show();
    }
    if (slot == 1) train.whistle();
    dropMark(slot);
    lightShow.hideAll();
    const int markers = slot == 1 ? 3 : 2;
    for (int m = 1; m <= markers; ++m)
        lightShow.place(m, child<Node>("_light_pos" + std::to_string(slot) + "_" + std::to_string(m)));
    back_charge_stat = 1;
    lightShow.restart();
}

bool Fukei3::_charge_ok_loop(int level) {
    const int slot = levelSlot(level);
    const auto [from, to] = clipsOf(slot);
    lightShow.nextFrame();
    // The clips of a slot start at alpha 0 and brighten together by 0.05. The flag lets the loop
    // reach the second clip before returning, and the timelines start only on a call that finds
    // every clip of the slot opaque.
    bool fading = false;
    for (int number = from; number <= to; ++number) {
        Clip& lit = machine(number).clip("_kaihou");
        if (lit.alpha() < 1) {
            lit.fadeBy(0.05);
            machine(number).clip("mikaihou").fadeBy(-0.05);
            fading = true;
        }
    }
    if (fading) return true;
    kadou_flg[static_cast<std::size_t>(slot)] = 1;
    for (int number = from; number <= to; ++number) machine(number).clip("_kaihou").play();
    if (lightShow.step(services.se_func)) return true;
    for (int number = from; number <= to; ++number) {
        machine(number).clip("mikaihou").hide();
        machine(number).play();
    }
    lightShow.hideAll();
    dropMark(slot);
    back_charge_stat = 1;
    ins_fukkou_lv = level + 1;
    return false;
}

void Fukei3::_charge_anim(int stat) {
    const int slot = ins_fukkou_lv - 6;
    if (slot < 1 || slot > 3) return;
    animateMark(slot, stat);
}

void Fukei3::_play_loop() {
    if (running(1)) train.step(services.se_func);
    if (running(2)) {
        machine(3).child<Node>("_kaihou._bristane").rotateBy(3);
        const Milliseconds now = services.uptime();
        // The timer begins at 0, so the first sound comes on a call with uptime above 30000. After
        // a sound at 40000 the next needs more than 70000.
        if (now - _funsui_timer > fountainSoundGap) {
            _funsui_timer = now;
            services.se_func("machi_3_2");
        }
    }
    // The wheels' frame serves as a clock here. It is read before the step below, which runs
    // whether or not slot 3 is restored.
    if (running(3) && furnaceWheels.frame() % chimneySoundEvery == 0) services.se_func("machi_3_3");
    furnaceWheels.step();
    arm.step(services.se_func, false);
}

void Fukei3::_stop() {
    for (int number = 1; number <= 5; ++number) {
        machine(number).stop();
        machine(number).clip("_kaihou").stop();
    }
    if (services.stop_se) {
        services.stop_se("se_sl");
        services.stop_se("machi_3_2");
    }
}

void Fukei3::_play() {
    for (int number = 1; number <= 5; ++number) machine(number).clip("_kaihou").play();
    if (running(1)) train.whistle();
}

void Fukei3::_smoke_stop() {
    Clip& chimney = machine(5).clip("_kaihou");
    // The puffs have timelines of their own inside groups 1 to 3, so they are stopped one by one
    // before the nine groups.
    for (int group = 1; group <= 3; ++group) {
        for (int puff = 1; puff <= 8; ++puff)
            chimney.clip("_smoke" + std::to_string(group) + "._smoke" + std::to_string(puff)).stop();
    }
    for (int group = 1; group <= 9; ++group) chimney.clip("_smoke" + std::to_string(group)).stop();
}

void Fukei3::_remove() {
    _stop();
    _smoke_stop();
    for (int number = 1; number <= 6; ++number)
        back_machine_vec[static_cast<std::size_t>(number)]->clip("_kaihou").stop();
    // The belt is stopped while the arm still holds it; the empty arm assigned next knows nothing
    // of it.
    arm.stopBelt();
    arm = MagnetArm{};
    lightShow.hideAll();
}

} // namespace vellmoor
