/*
 * Shows the town square with three restorable machines and eleven small ones that run at every
 * level. The constructor looks up the clips and sets the clock hands to the time of day; _set then
 * applies the level and starts the small machines. _charge_set and repeated _charge_ok_loop calls
 * restore one machine, first by a fade and then by a light show. _play_loop turns whatever is
 * running and spaces out the sounds.
 */
#include "town/scenery/Fukei4.h"

#include <string>

namespace vellmoor {

Fukei4::Fukei4(int level) : Fukei4(level, SceneryServices::fromApp()) {}

Fukei4::Fukei4(int /*level*/, SceneryServices given)
    : SceneryPage("Fukei4", std::move(given), 10), lightShow(*this, *services.cache, 2) {
    for (int slot = 1; slot <= 3; ++slot)
        machines[static_cast<std::size_t>(slot)] = &clip("machine" + std::to_string(slot));
    collectMarks(*this, 3);
    for (int number = 1; number <= 11; ++number)
        back_machine_vec[static_cast<std::size_t>(number)] = &clip("back_machine" + std::to_string(number));
    train.setUp(back(7), child<Node>("pos1"), child<Node>("pos2"));
    Clip& tower = machine(1).clip("_kaihou");
    clock.setUp(tower, tower.child<Node>("_sec"), tower.child<Node>("_min"), tower.child<Node>("_hour"));
    clock.setHands(timeOfDay(services));
}

void Fukei4::_set(int level, int first, int /*end*/) {
    for (int slot = 1; slot <= 3; ++slot) {
        Clip& m = machine(slot);
        // With first 10 and level 12, slots 1 and 2 pass (12 > 10 and 12 > 11), while slot 3 fails
        // 12 > 12 and rests.
        const bool restored = level > first + slot - 1;
        m.clip("_kaihou").setVisible(restored);
        m.clip("mikaihou").setVisible(!restored);
        if (restored) {
            m.play();
            kadou_flg[static_cast<std::size_t>(slot)] = 1;
            dropMark(slot);
        } else {
            m.stop();
            m.clip("_kaihou").stop();
            Clip& resting = *mark(slot);
            InjectionMark::rest(resting, resting.clip("_in1").frameCount());
        }
    }
    _set_back_machine();
    back_charge_stat = 1;
    ins_fukkou_lv = level;
}

void Fukei4::_set_back_machine() {
    for (int number = 1; number <= 11; ++number) {
        Clip& lit = back(number).clip("_kaihou");
        lit.show();
        if (number >= 2) {
            back(number).clip("mikaihou").hide();
            back(number).clip("mikaihou").removeChildren();
        }
        lit.play();
        // The arm and the wheels get their clips only here, so _play_loop relies on _set having
        // run.
        if (number == 3) arm.setUp(lit);
        if (number == 5) furnaceWheels.setUp(lit, *services.cache);
    }
}

void Fukei4::_charge_set(int level) {
    const int slot = levelSlot(level);
    machine(slot).clip("_kaihou").setAlpha(0);
    machine(slot).clip("_kaihou").show();
    dropMark(slot);
    lightShow.hideAll();
    for (int m = 1; m <= 2; ++m)
        lightShow.place(m, child<Node>("_light_pos" + std::to_string(slot) + "_" + std::to_string(m)));
    back_charge_stat = 1;
    lightShow.restart();
}

bool Fukei4::_charge_ok_loop(int level) {
    const int slot = levelSlot(level);
    Clip& m = machine(slot);
    Clip& lit = m.clip("_kaihou");
    lightShow.nextFrame();
    // The fade and the show run one after the other: about twenty calls return here at 0.05 each,
    // and only later calls reach lightShow.step.
    if (lit.alpha() < 1) {
        lit.fadeBy(0.05);
        m.clip("mikaihou").fadeBy(-0.05);
        return true;
    }
    kadou_flg[static_cast<std::size_t>(slot)] = 1;
    if (slot != 1) lit.play(); // the tower's timeline is its bell, which only a stroke swings
    if (lightShow.step(services.se_func)) return true;
    m.clip("mikaihou").hide();
    m.play();
    lightShow.hideAll();
    dropMark(slot);
    back_charge_stat = 1;
    ins_fukkou_lv = level + 1;
    // Rung last, when the tower is already marked as working, because _play_loop steps the clock
    // only while slot 1 runs.
    if (slot == 1) clock.ring();
    return false;
}

void Fukei4::_charge_anim(int stat) {
    const int slot = ins_fukkou_lv - 9;
    if (slot < 1 || slot > 3) return;
    animateMark(slot, stat);
}

void Fukei4::_play_loop() {
    const Milliseconds now = services.uptime();
    if (running(1)) {
        Clip& tower = machine(1).clip("_kaihou");
        tower.child<Node>("_in1").rotateBy(-wheelTurn);
        tower.child<Node>("_in2").rotateBy(wheelTurn);
        clock.step(services);
    }
    if (running(2)) {
        Clip& windmill = machine(2).clip("_kaihou");
        windmill.child<Node>("_in1").rotateBy(sailTurn);
        windmill.child<Node>("_in2").rotateBy(fanTurn);
        // The gap is strict: after a sound at 5000 a call at 7000 stays silent and one at 7001
        // sounds. Windmill and gear keep separate times, so neither delays the other.
        if (now - _fusya_sound_cnt > windmillSoundGap) {
            _fusya_sound_cnt = now;
            services.se_func("machi_4_4");
        }
    }
    if (running(3)) {
        machine(3).clip("_kaihou").rotateBy(gearTurn);
        if (now - _bristane_sound_cnt > gearSoundGap) {
            _bristane_sound_cnt = now;
            services.se_func("machi_4_3");
        }
    }
    // From here on the movers belong to the small machines and need no running() check.
    train.step(services.se_func);
    back(9).child<Node>("_kaihou._bristane").rotateBy(fountainTurn);
    furnaceWheels.step();
    arm.step(services.se_func, false);
}

void Fukei4::_stop() {
    for (int slot = 1; slot <= 3; ++slot) {
        machine(slot).stop();
        machine(slot).clip("_kaihou").stop();
    }
    // The sound is stopped by name, apart from the clips; stop_se may be unset, hence the test.
    if (services.stop_se) services.stop_se("se_sl");
}

void Fukei4::_play() {
    for (int slot = 1; slot <= 3; ++slot) machine(slot).clip("_kaihou").play();
    // The count is never reset, so the first two calls are silent and the third and all later ones
    // ring.
    if (++_kane_cnt > 2) clock.ring();
    train.whistle();
}

void Fukei4::_smoke_stop() {
    Clip& chimney = back(11).clip("_kaihou");
    for (int group = 1; group <= 3; ++group) {
        for (int puff = 1; puff <= 9; ++puff)
            chimney.clip("_smoke" + std::to_string(group) + "._smoke" + std::to_string(puff)).stop();
    }
    for (int group = 1; group <= 9; ++group) chimney.clip("_smoke" + std::to_string(group)).stop();
}

void Fukei4::_remove() {
    _stop();
    _smoke_stop();
    for (int number = 1; number <= 11; ++number) back(number).clip("_kaihou").stop();
    arm.stopBelt();
    arm = MagnetArm{};
    lightShow.hideAll();
}

} // namespace vellmoor
