/*
 * Drives a page that walks: four legs are stepped together, a scrolling layer moves with them, and
 * trains, gears, smoke and a clock run alongside. The constructor swaps smoke guides for pictures
 * and records the size and position that later shrinking is computed from. _set applies a level at
 * once, while _charge_set starts a part immediately and _charge_ok_loop plays its light show, with
 * no fade between layers. The last level instead sets _stop_flg, after which _play_loop does
 * nothing.
 */
#include "town/scenery/Fukei5.h"

#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "town/ZentaiScene.h"

#include <string>

namespace vellmoor {
namespace {

/// The town view that holds the page, found as the page's frame step runs inside the town view's own.
std::function<void()> townViewBars(const Node& page) {
    // page is held by reference, so the callback must not outlive it; _remove clears it. The view
    // is looked up on each call, and without a Main, a controller or a ZentaiScene parent nothing
    // happens.
    return [&page] {
        const Main* main = Main::getInstance();
        if (!main || !main->sceneController) return;
        if (auto* town = dynamic_cast<ZentaiScene*>(main->sceneController->getParentScene(page)))
            town->_end_header_footer();
    };
}

} // namespace

Fukei5::Fukei5(int level) : Fukei5(level, SceneryServices::fromApp()) {}

Fukei5::Fukei5(int /*level*/, SceneryServices given) : SceneryPage("Fukei5", std::move(given), 13) {
    end_bars = townViewBars(*this);
    _in = &clip("_in");
    front_scroll = &_in->child<AutoScroll>("front_scroll");
    collectMarks(*_in, 4);
    for (int leg = 1; leg <= 4; ++leg)
        legs[static_cast<std::size_t>(leg)] = &_in->clip("_foot._foot" + std::to_string(leg));

    _in->clip("_sl1").playFrom(2);
    _in->clip("_in10_1").stopAt(32);

    BitmapDataMaster& cache = *services.cache;
    const auto& smokeFrames = cache._tap_smoke_cash();
    const ImagePtr firstSmoke = smokeFrames.size() > 1 ? smokeFrames[1] : nullptr;
    // Puts a picture where a guide stands. The tilt is scaled with the guide: at x 100, scale 0.5
    // and a tilt of 20 the picture lands at x 110. The guide is removed last because its place and
    // scale are read until then.
    const auto puffAt = [&](Clip& holder, const std::string& name) {
        Node& guide = holder.child<Node>(name);
        auto& puff = holder.add<Picture>(firstSmoke);
        puff.setTakesInput(false);
        puff.setScaleX(guide.scaleX());
        puff.setScaleY(guide.scaleY());
        puff.setPosition(
            {guide.x() + cache._tapsmoke_tiltx * guide.scaleX(), guide.y() + cache._tapsmoke_tilty * guide.scaleY()});
        smokes.push_back(&puff);
        guide.removeFromParent();
    };
    Clip& furnace = _in->clip("_in5_1");
    for (int n = 1; n <= 3; ++n) puffAt(furnace, "_smoke" + std::to_string(n));
    for (int n = 1; n <= 2; ++n) puffAt(*_in, "_smoke" + std::to_string(n));

    foot_max_frame = legs[1]->frameCount();
    lightShow = std::make_unique<LightShow>(*_in, cache, 2);
    // Both values are taken before any shrinking, and later positions are worked out from them, so
    // repeated steps do not build on each other.
    _start_in_height = _in->localBounds().height * _in->scaleY();
    _start_in_posY = _in->y();

    Clip& tower = _in->clip("_in10_1");
    clock.setUp(tower, tower.child<Node>("_sec"), tower.child<Node>("_min"), tower.child<Node>("_hour"));
    clock.setHands(timeOfDay(services));
}

void Fukei5::_set(int level, int first, int /*end*/) {
    for (int i = first; i <= 15; ++i) {
        const int slot = i - first + 1;
        if (slot < 1 || slot > 3) continue;
        if (level > i) {
            if (slot == 1) {
                _in->clip("_foot._himo1").hide();
                _in->clip("_foot._himo2").hide();
            } else if (slot == 2) {
                _in->clip("_wing").play();
            } else {
                _in->clip("_balloon").play();
                _in->setScale(shrunk);
                // Adds to y as the part shrinks: with a height of 400 and a scale of 0.9 the shift
                // is 400 * 0.15 * 0.1 = 6.
                _in->setY(_start_in_posY + _start_in_height * 0.15 * (1 - shrunk));
            }
            kadou_flg[static_cast<std::size_t>(slot)] = 1;
            dropMark(slot);
        } else {
            Clip& resting = *mark(slot);
            // A part that has not come to life rests on its first frame, its dull look.
            if (slot == 2) {
                _in->clip("_wing").stopAt(1);
                resting.clip("_in3").stopAt(24);
            }
            if (slot == 3) _in->clip("_balloon").stopAt(1);
            resting.clip("_in1").stopAt(24);
        }
    }
    if (level <= lastLevel) {
        mark(4)->stopAt(24);
    } else {
        dropMark(4);
    }
    back_charge_stat = 1;
    ins_fukkou_lv = level;
}

void Fukei5::_charge_set(int level) {
    const int slot = level >= lastLevel ? 4 : levelSlot(level);
    if (slot <= 3) kadou_flg[static_cast<std::size_t>(slot)] = 1;
    if (slot == 1) {
        _in->clip("_foot._himo1").hide();
        _in->clip("_foot._himo2").hide();
    } else if (slot == 2) {
        _in->clip("_wing").play();
    } else if (slot == 3) {
        _in->clip("_balloon").play();
    } else {
        // The flag makes _play_loop return at once, and _stop(true) halts the trains as well,
        // which _stop(false) leaves running.
        _stop_flg = 1;
        services.se_func("machi_stop");
        if (end_bars) end_bars();
        _stop(true);
    }
    lightShow->hideAll();
    if (slot <= 3) {
        dropMark(slot);
        for (int m = 1; m <= 2; ++m)
            lightShow->place(m, _in->child<Node>("_light_pos" + std::to_string(slot) + "_" + std::to_string(m)));
    }
    back_charge_stat = 1;
    // Restarted even for slot 4, which has no lights placed, because _charge_ok_loop still waits
    // for the show to end.
    lightShow->restart();
}

bool Fukei5::_charge_ok_loop(int level) {
    const int slot = level >= lastLevel ? 4 : levelSlot(level);
    lightShow->nextFrame();
    if (slot == 3 && _in->scaleX() > shrunk) {
        // max keeps the last step from going below shrunk, the same size that _set applies in one
        // go.
        const double scale = std::max(shrunk, _in->scaleX() - shrinkStep);
        _in->setScale(scale);
        _in->setY(_start_in_posY + _start_in_height * 0.15 * (1 - scale));
    }
    if (lightShow->step(services.se_func, slot <= 3)) return true;
    lightShow->hideAll();
    dropMark(slot);
    back_charge_stat = 1;
    ins_fukkou_lv = level + 1;
    return false;
}

void Fukei5::_charge_anim(int stat) {
    if (ins_fukkou_lv < 13 || ins_fukkou_lv > lastLevel) return;
    if (ins_fukkou_lv == lastLevel) {
        // Before frame 15 the mark is left to go on with its run, so frequent calls cannot hold it
        // at its start.
        if (Clip* last = mark(4); last && last->frame() >= 15) last->playFrom(2);
        return;
    }
    const int slot = ins_fukkou_lv - 12;
    const auto restarted = animateMark(slot, stat);
    if (slot != 2) return;
    // The wing mark runs a second pair of loops beside the first: each starts with its partner.
    if (restarted == InjectionMark::Restarted::fast) mark(2)->clip("_in4").playFrom(2);
    if (restarted == InjectionMark::Restarted::slow) mark(2)->clip("_in3").playFrom(2);
}

void Fukei5::_play_loop() {
    if (_stop_flg == 1) return;
    Clip& first = _in->clip("_sl1");
    Clip& second = _in->clip("_sl2");
    // The flag tells whose turn it is, so each clip starts the other once per pass. The frame is
    // compared for equality, so a clip that moves past trainHandOver between two calls would miss
    // its hand-over.
    if (_sl_change_flg == 0 && first.frame() == trainHandOver) {
        second.playFrom(2);
        _sl_change_flg = 1;
    } else if (_sl_change_flg == 1 && second.frame() == trainHandOver) {
        first.playFrom(2);
        _sl_change_flg = 0;
    }

    _in->child<Node>("_in8_1._in").rotateBy(4);
    _in->child<Node>("_in8_2._in").rotateBy(4);
    _in->child<Node>("_in12_1._in").rotateBy(-1.8);
    for (int g = 1; g <= 4; ++g) {
        _in->child<Node>("_foot._gear" + std::to_string(g)).rotateBy(g == 1 ? -4 : 4);
        _in->child<Node>("_gear" + std::to_string(g)).rotateBy(g == 1 ? -1.8 : 1.8);
    }

    if (running(1)) {
        const int f = legs[1]->frame();
        if (f < foot_max_frame) {
            for (int leg = 1; leg <= 4; ++leg) legs[static_cast<std::size_t>(leg)]->step();
            // The layer scrolls on frames 8 to 24 and again from 31 until the step cycle ends, and
            // rests on the others.
            if (f > 7 && (f < 25 || f > 30)) front_scroll->_play_loop();
            if (f == 22 || f == 47) services.se_func("machi_5_1");
        } else {
            for (int leg = 1; leg <= 4; ++leg) legs[static_cast<std::size_t>(leg)]->stopAt(1);
        }
    }

    smoke_anim_frame = smoke_anim_frame >= smokeLoopEnd ? smokeLoopStart : smoke_anim_frame + 1;
    const auto& smokeFrames = services.cache->_tap_smoke_cash();
    // If the cache holds too few images, the puffs keep the one they have.
    if (static_cast<int>(smokeFrames.size()) > smoke_anim_frame) {
        for (Picture* puff : smokes) puff->setImage(smokeFrames[static_cast<std::size_t>(smoke_anim_frame)]);
    }

    clock.step(services);
}

std::vector<Clip*> Fukei5::timedParts() const {
    // Trains, wing and balloon are left out because _stop and _play handle them separately, partly
    // by condition.
    std::vector<Clip*> parts;
    for (const char* name : {"_in3_1", "_in4_1", "_in6_1", "_in6_1._in", "_in7_1", "_in8_1", "_in8_2", "_in8_3",
                             "_in10_1._in", "_in10_2", "_in11_1", "_in11_2", "_foot", "_anim1", "_anim2"})
        parts.push_back(&_in->clip(name));
    return parts;
}

void Fukei5::_stop(bool _ed_flg) {
    for (Clip* part : timedParts()) part->stop();
    _in->clip("_balloon").stop();
    _in->clip("_wing").stop();
    if (_ed_flg) {
        _in->clip("_sl1").stop();
        _in->clip("_sl2").stop();
    }
}

void Fukei5::_play() {
    for (Clip* part : timedParts()) part->play();
    if (running(2)) _in->clip("_wing").play();
    if (running(3)) _in->clip("_balloon").play();
    if (++_kane_cnt > 2) clock.ring();
}

void Fukei5::_remove() {
    _stop(true);
    lightShow->hideAll();
    // Only the pointers go; the pictures stay with the clips they were added to.
    smokes.clear();
    end_bars = nullptr;
}

} // namespace vellmoor
