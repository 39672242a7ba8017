/*
 * Drives the moving parts that the scenery pages share and gives those pages their common base. A
 * part gets its clips or pictures in its constructor or in `setUp`, and a page then advances it
 * one step at a time, with the progress kept in the part's own counters and flags. The parts hold
 * plain pointers into the display tree, so those nodes must outlive the stepping. Sounds leave
 * through the `se_func` handed in, and the clock tower reads time only through `SceneryServices`,
 * so no part reaches for `Main` itself; only `fromApp` does.
 */
#include "town/scenery/SceneryParts.h"

#include "runtime/Platform.h"
#include "system/Main.h"
#include "system/sound/SoundMaster.h"

#include <string>

namespace vellmoor {

// The lambdas capture plain pointers taken from `Main`, so the services must not be called once
// its sound master or clock is gone.
SceneryServices SceneryServices::fromApp() {
    Main* main = Main::getInstance();
    SceneryServices services;
    SoundMaster* sound = main->soundMaster.get();
    services.se_func = [sound](std::string_view name) { sound->playSE(name); };
    services.stop_se = [sound](std::string_view name) { sound->stopSE(name); };
    services.cache = main->bitmapDataMaster.get();
    Clock* clock = &main->platform.clock;
    services.uptime = [clock] { return clock->uptime(); };
    services.localTime = [clock] { return clock->localTime(); };
    return services;
}

SceneryPage::SceneryPage(std::string_view symbolName, SceneryServices given, int firstLevel)
    : Clip(symbolName), services(std::move(given)), ins_fukkou_lv(firstLevel) {
    setTakesInput(false);
    setChildrenTakeInput(false);
    setPosition({0, 0});
}

// Slots count from 1 to match the clip names, which leaves entry 0 of `marks` null. `count` may be
// at most 4, as the array has five entries.
void SceneryPage::collectMarks(const Clip& holder, int count) {
    for (int slot = 1; slot <= count; ++slot)
        marks[static_cast<std::size_t>(slot)] = &holder.clip("_chunyu" + std::to_string(slot));
}

void SceneryPage::dropMark(int slot) {
    // A reference to the array entry, so the null written below clears the slot itself:
    // `animateMark` then finds nothing to animate, and a second drop returns early.
    Clip*& held = marks[static_cast<std::size_t>(slot)];
    if (!held) return;
    held->removeFromParent();
    held = nullptr;
}

InjectionMark::Restarted SceneryPage::animateMark(int slot, int stat, int slowLoopEnd, int fastLoopEnd) {
    Clip* held = mark(slot);
    if (!held) return InjectionMark::Restarted::none;
    // `back_charge_stat` goes in by reference, so the speed reached on one slot's mark is the
    // speed the next animated slot starts from.
    return InjectionMark::animate(*held, back_charge_stat, stat, slowLoopEnd, fastLoopEnd);
}

void InjectionMark::rest(Clip& mark, int restFrame) {
    mark.stopAt(1);
    mark.clip("_in1").stopAt(restFrame);
}

InjectionMark::Restarted InjectionMark::animate(Clip& mark, int& shown, int stat, int slowLoopEnd, int fastLoopEnd) {
    Clip& slow = mark.clip("_in1");
    Clip& fast = mark.clip("_in2");
    Restarted restarted = Restarted::none;
    // The switch happens only at a loop's end. With `shown` 1, `stat` 3 and a slow end of 22,
    // nothing changes at frame 21; at frame 22 the mark goes to its frame 2, the fast loop starts
    // and `shown` becomes 3.
    if (shown != stat) {
        if (shown == 1 && slow.frame() >= slowLoopEnd) {
            mark.stopAt(2);
            fast.playFrom(2);
            shown = stat;
            restarted = Restarted::fast;
        } else if (shown > stat && fast.frame() >= fastLoopEnd) {
            mark.stopAt(1);
            slow.playFrom(2);
            shown = stat;
            restarted = Restarted::slow;
        }
    }
    // This reads `shown` after a possible switch, so it watches the loop now on view. While a
    // switch is still waiting, it keeps the old loop going.
    if (shown > 1) {
        if (fast.frame() >= fastLoopEnd) {
            fast.playFrom(2);
            restarted = Restarted::fast;
        }
    } else if (slow.frame() >= slowLoopEnd) {
        slow.playFrom(2);
        restarted = Restarted::slow;
    }
    return restarted;
}

// Lights start on entry 1 because the cycle in `nextFrame` never shows entry 0. `hirou_cnt_max`
// can use `_cash_length` since the class declares that member first, and members are initialised
// in declaration order.
LightShow::LightShow(Container& holder, BitmapDataMaster& cache, int count)
    : frames(cache._light_effect_cash()), _cash_length(static_cast<int>(frames.size())),
      hirou_cnt_max(2 * _cash_length), tiltx(cache._light_effect_tiltx), tilty(cache._light_effect_tilty) {
    for (int m = 0; m < count; ++m) {
        auto& light = holder.add<Picture>(frames.size() > 1 ? frames[1] : nullptr);
        light.setTakesInput(false);
        light.hide(); // first placed by a restoration
        pictures.push_back(&light);
    }
}

void LightShow::place(int index, const Node& marker) {
    Picture& picture = light(index);
    picture.setPosition({marker.x() + tiltx, marker.y() + tilty});
    picture.show();
}

void LightShow::hideAll() {
    for (Picture* picture : pictures) picture->hide();
}

void LightShow::restart() {
    hirou_cnt = 0;
    _cash_cnt = 0;
}

void LightShow::nextFrame() {
    // With five entries the count runs 1, 2, 3, 4, 1. With one or none it stays at 1, which is out
    // of range, so the next line must return before the vector is indexed.
    if (++_cash_cnt >= _cash_length) _cash_cnt = 1;
    if (_cash_cnt >= _cash_length) return; // no light frames at all
    for (Picture* picture : pictures) picture->setImage(frames[static_cast<std::size_t>(_cash_cnt)]);
}

bool LightShow::step(const std::function<void(std::string_view)>& se_func, bool chime) {
    if (hirou_cnt >= hirou_cnt_max) return false;
    // The count is tested before it rises, so the first call chimes. With 10 frames the show lasts
    // 20 steps, and the second chime comes when the count is 11, on the twelfth step.
    if (chime && (hirou_cnt == 0 || hirou_cnt == hirou_cnt_max / 2 + 1)) se_func("machi_henka");
    ++hirou_cnt;
    return true;
}

void MagnetArm::setUp(Clip& arm) {
    arm_mc = &arm;
    arm.stopAt(1);
    belt_mc = &arm.clip("_belt");
    const Node& start = belt_mc->child<Node>("pos1");
    const Node& end = belt_mc->child<Node>("pos2");
    x1 = static_cast<int>(start.x());
    y1 = static_cast<int>(start.y());
    x2 = static_cast<int>(end.x());
    y2 = static_cast<int>(end.y());
    for (int i = 1; i <= junk_max; ++i) {
        junk_mc[static_cast<std::size_t>(i)] = &belt_mc->child<Node>("junk" + std::to_string(i));
        junk_mc[static_cast<std::size_t>(i)]->hide();
    }
}

void MagnetArm::step(const std::function<void(std::string_view)>& se_func, bool fallSound) {
    if (!arm_mc) return;
    // Pieces move before the arm, so one released in this step starts falling in the next.
    // Clamping a landed piece to `y2` is what sends it to the belt branch from then on.
    for (int i = 1; i <= junk_max; ++i) {
        Node& junk = *junk_mc[static_cast<std::size_t>(i)];
        if (junk.y() < y2) {
            ++junk_grab;
            junk.setY(junk.y() + junk_grab * 0.8);
            if (junk.y() > y2) {
                junk.setY(y2);
                if (fallSound) se_func("fall");
            }
        } else if (junk.x() < x2) {
            junk.setX(junk.x() + 2.2);
            if (junk.x() > x2) {
                junk.setX(x2);
                junk.hide();
            }
        }
    }
    const int frame = arm_mc->frame();
    if (frame == graspFrame) {
        // The arm stays at frame 20 for 20 steps and leaves on the 21st. `arm_cnt` must return to
        // 0 at the release, or the next round would hardly pause here.
        if (++arm_cnt > graspSteps) arm_mc->step();
    } else if (frame < releaseFrame) {
        arm_mc->step();
    } else {
        arm_mc->stopAt(1);
        create_junk();
        arm_cnt = 0;
    }
}

void MagnetArm::stopBelt() const {
    if (belt_mc) belt_mc->stop();
}

void MagnetArm::create_junk() {
    // Pieces are reused in a ring: 1 gives 2, and 5 gives 1. As the count starts at 1, the first
    // piece dropped is `junk2`. Resetting `junk_grab` to 5 makes a piece falling alone drop 4.8 in
    // its first step and 5.6 in its second.
    junk_cnt = junk_cnt % junk_max + 1;
    junk_grab = 5;
    Node& junk = *junk_mc[static_cast<std::size_t>(junk_cnt)];
    junk.setPosition({static_cast<double>(x1), static_cast<double>(y1)});
    junk.show();
}

void FurnaceWheels::setUp(Clip& restoredLayer, BitmapDataMaster& cache) {
    // A second run would pre-draw from a holder whose drawing has already been replaced by a
    // picture.
    if (ready()) return;
    const std::array<int, 2> slots{firstSlot, secondSlot};
    for (std::size_t i = 0; i < 2; ++i) {
        Clip& holder = restoredLayer.clip("_in" + std::to_string(i + 1));
        // The turns must be requested while the holder still has its drawing, so this comes before
        // `removeChildren`.
        frames[i] = &cache._get_rot_bitmap(holder, turnFrames, slots[i]);
        holder.removeChildren();
        Picture& picture = holder.add<Picture>(frames[i]->size() > 1 ? (*frames[i])[1] : nullptr);
        picture.centreOn();
        wheels[i] = &picture;
    }
}

bool FurnaceWheels::step() {
    if (!ready()) return false;
    // Read before the count moves on. The count starts at 0, so the first step shows turn 1 and
    // returns false, the second returns true, and after that every 40th does.
    const bool turnStarts = _kaiten_cnt == 1;
    if (++_kaiten_cnt > turnFrames) _kaiten_cnt = 1;
    for (std::size_t i = 0; i < 2; ++i) {
        if (static_cast<int>(frames[i]->size()) > _kaiten_cnt)
            wheels[i]->setImage((*frames[i])[static_cast<std::size_t>(_kaiten_cnt)]);
    }
    return turnStarts;
}

void ShuttleTrain::setUp(Clip& clip, const Node& start, const Node& end) {
    train = &clip;
    // For a track from 100 to 500 the train turns at -100 and 700.
    sl_pos1X = static_cast<int>(start.x()) - turnBeyond;
    sl_pos1Y = static_cast<int>(start.y());
    sl_pos2X = static_cast<int>(end.x()) + turnBeyond;
    sl_pos2Y = static_cast<int>(end.y());
}

void ShuttleTrain::step(const std::function<void(std::string_view)>& se_func) {
    if (!train) return;
    if (sl_move_flg == 0) {
        train->moveBy(-sl_speed, 0);
        if (train->x() < sl_pos1X) {
            // The last move can overshoot by up to one step, so the train is put exactly on the
            // turning point: from -95 it reaches -105 and is set back to -100.
            train->setPosition(leftTurn());
            train->setScaleX(-1);
            sl_move_flg = 1;
            sl_se_flg = true;
        }
    } else {
        train->moveBy(sl_speed, 0);
        if (train->x() > sl_pos2X) {
            train->setPosition(rightTurn());
            train->setScaleX(1);
            sl_move_flg = 0;
            sl_se_flg = true;
        }
    }
    if (sl_se_flg) {
        se_func("se_sl");
        sl_se_flg = false;
    }
}

void ClockTower::setUp(Clip& swingClip, Node& second, Node& minute, Node& hourHand) {
    swing = &swingClip;
    sec = &second;
    min = &minute;
    hour = &hourHand;
}

void ClockTower::setHands(TimeOfDay time) const {
    // One check is enough, because `setUp` sets all three hands together.
    if (!sec) return;
    sec->setRotation(time.seconds * 6.0);
    min->setRotation(time.minutes * 6.0);
    // The hour hand creeps with the minutes: 3:30 gives 90 + 15 = 105 degrees. Hours past 12 only
    // add a full turn.
    hour->setRotation(time.hours * 30.0 + time.minutes * 0.5);
}

void ClockTower::strike(const SceneryServices& services, Milliseconds now) {
    services.se_func("clockKane");
    if (swing) swing->playFrom(1);
    _kane_kankaku_time = now;
}

void ClockTower::step(const SceneryServices& services) {
    const Milliseconds now = services.uptime();
    // `se_flg` is 0 when silent, 1 when a sequence is queued, and 2 or 3 while the second or third
    // stroke is awaited. The first stroke ignores the gap; the others need more than `strikeGap`
    // since the last one.
    if (se_flg == 1) {
        strike(services, now);
        se_flg = 2;
    } else if (se_flg >= 2 && now - _kane_kankaku_time > strikeGap) {
        strike(services, now);
        se_flg = se_flg == 2 ? 3 : 0;
    }
    if (now - _now_timer > handGap) {
        _now_timer = now;
        const TimeOfDay time = timeOfDay(services);
        setHands(time);
        // This is set after the stroke code has run, so the midnight bell begins on the following
        // step.
        if (time.hours == 0 && time.minutes == 0 && time.seconds <= 3) se_flg = 1;
    }
}

// An empty `std::function` would throw when called. Noon as the substitute also never meets the
// midnight test in `ClockTower::step`.
TimeOfDay timeOfDay(const SceneryServices& services) {
    return services.localTime ? services.localTime() : TimeOfDay{12, 0, 0};
}

} // namespace vellmoor
