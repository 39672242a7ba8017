/*
 * Runs the nearest scenery page, whose three slots each go from a dark clip to a restored one with
 * a running machine. `_set` puts every slot in its state for the given level. A restoration begins
 * with `_charge_set`, and then `_charge_ok_loop` is called step by step until it returns false.
 * `ins_fukkou_lv` then names the next slot, whose mark `_charge_anim` moves. `_play_loop` keeps
 * the drip, the machine sounds and the rat going.
 */
#include "town/scenery/Fukei1.h"

#include <string>

namespace vellmoor {

Fukei1::Fukei1() : Fukei1(SceneryServices::fromApp()) {}

Fukei1::Fukei1(SceneryServices given)
    : SceneryPage("Fukei1", std::move(given), 1), _filter2(&clip("_filter2")), lightShow(*this, *services.cache, 2),
      mouseWidthHalf(static_cast<int>(rat1.width() / 2)) {
    for (int slot = 1; slot <= 3; ++slot)
        machines[static_cast<std::size_t>(slot)] = &clip("machine" + std::to_string(slot));
    collectMarks(*this, 3);
}

void Fukei1::_set(int level, int first, int end) {
    min_no = first;
    max_no = end;
    for (int slot = 1; slot <= 3; ++slot) {
        // The level is the next one to restore: at level 3, slots 1 and 2 run, and slot 3 stays
        // dark with its mark at rest.
        if (level > slot) {
            restored(slot).show();
            restored(slot).play();
            if (slot != 1) dark(slot).hide();
            machine(slot).play();
            kadou_flg[static_cast<std::size_t>(slot)] = 1;
            if (slot == 3) arm.setUp(restored(3));
            dropMark(slot);
        } else {
            restored(slot).hide();
            restored(slot).stop();
            dark(slot).show();
            machine(slot).stop();
            Clip& resting = *mark(slot);
            InjectionMark::rest(resting, resting.clip("_in1").frameCount());
        }
    }
    back_charge_stat = 1;
    if (level > 1) {
        dropDarkFilter();
        _filter1.show();
    } else {
        _filter2->show();
        _filter1.hide();
    }
    ins_fukkou_lv = level;
}

void Fukei1::_charge_set(int level) {
    const int slot = levelSlot(level);
    restored(slot).setAlpha(0);
    restored(slot).show();
    if (slot == 3) arm.setUp(restored(3));
    dropMark(slot);
    back_charge_stat = 1;
    lightShow.hideAll();
    if (slot == 3) {
        lightShow.place(1, child<Node>("_light_pos3_1"));
        lightShow.place(2, child<Node>("_light_pos3_2"));
    } else {
        lightShow.place(1, child<Node>("_light_pos" + std::to_string(slot) + "_1"));
    }
    // While the dark filter is still held, the light one starts clear and is faded in by
    // `_charge_ok_loop`.
    if (_filter2) _filter1.setAlpha(0);
    _filter1.show();
    lightShow.restart();
}

bool Fukei1::_charge_ok_loop(int level) {
    const int slot = levelSlot(level);
    lightShow.nextFrame();
    // The restored clip fades in first, over about twenty calls of 0.05; the steps of the light
    // show wait until it is opaque.
    if (restored(slot).alpha() < 1) {
        restored(slot).fadeBy(0.05);
        if (slot != 1) dark(slot).fadeBy(-0.05); // the dark bulbs stay under the lit ones
        return true;
    }
    kadou_flg[static_cast<std::size_t>(slot)] = 1;
    restored(slot).play();
    if (lightShow.step(services.se_func)) {
        // The filters change over only after the count has passed 15. Once the dark one is
        // dropped, later restorations skip this.
        if (lightShow.count() > 15 && _filter2) {
            _filter1.fadeBy(0.05);
            _filter2->fadeBy(-0.05);
            if (_filter2->alpha() <= 0) dropDarkFilter();
        }
        return true;
    }
    if (slot != 1) dark(slot).hide();
    machine(slot).play();
    lightShow.hideAll();
    dropMark(slot);
    back_charge_stat = 1;
    ins_fukkou_lv = level + 1;
    return false;
}

void Fukei1::_charge_anim(int stat) {
    // Past level 3 no slot of this page is left to inject into.
    if (ins_fukkou_lv < 1 || ins_fukkou_lv > 3) return;
    if (ins_fukkou_lv == 1)
        animateMark(1, stat, InjectionMark::firstSlowEnd, InjectionMark::firstFastEnd);
    else
        animateMark(ins_fukkou_lv, stat);
}

void Fukei1::_play_loop() {
    anim_shizuku.step();
    if (shizukuSoundFlg == 0 && anim_shizuku.frame() > dripSplash) {
        shizukuSoundFlg = 1;
        services.se_func("shizuku");
    }
    // The flag allows one splash sound for each fall of the drop and is released as the clip goes
    // back to frame 1.
    if (shizukuSoundFlg == 1 && anim_shizuku.frame() >= dripEnd) {
        shizukuSoundFlg = 0;
        anim_shizuku.stopAt(1);
    }

    if (running(2)) {
        const Milliseconds now = services.uptime();
        // Measured on the clock, so the gap between two sounds does not depend on the number of
        // steps.
        if (now - _funsha_sound_time > boilerSoundGap) {
            services.se_func("machi_1_2");
            _funsha_sound_time = now;
        }
    }

    if (running(3)) arm.step(services.se_func, true);

    if (mouseMoveFlg) {
        rat1.moveBy(-ratSpeed, 0);
        // The rat runs left until it is half its width past x = 0, is put back at the right, and
        // stands there until the counter exceeds `ratWait`.
        if (rat1.x() <= -mouseWidthHalf) {
            rat1.setX(ratReentry + mouseWidthHalf);
            mouseMoveFlg = false;
            rat1.stop();
        }
    } else if (++mouseMoveCnt > ratWait) {
        mouseMoveCnt = 0;
        mouseMoveFlg = true;
        rat1.play();
    }
}

void Fukei1::_stop() {
    anim_kiri.stop();
    anim_shizuku.stop();
    for (int slot = 1; slot <= 3; ++slot) {
        machine(slot).stop();
        restored(slot).stop();
    }
    rat1.stop();
}

void Fukei1::_play() {
    anim_kiri.play();
    anim_shizuku.play();
    for (int slot = 1; slot <= 3; ++slot) machine(slot).play();
    rat1.play();
}

void Fukei1::_remove() {
    _stop();
    // Stopped through the arm that was set up, so this has to come before the arm is replaced by a
    // fresh one.
    arm.stopBelt();
    arm = MagnetArm{};
    lightShow.hideAll();
}

void Fukei1::dropDarkFilter() {
    // A null `_filter2` tells the other methods that the change of filters is done, and makes a
    // second call do nothing.
    if (!_filter2) return;
    _filter2->hide();
    _filter2->removeFromParent();
    _filter2 = nullptr;
}

} // namespace vellmoor
