#include "powerroom/Skill_pop.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "model/economy/Pro.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/input/MyClickManager.h"

#include <cstdlib>

namespace vellmoor {
namespace {

const SymbolClass<Skill_pop> binding("Skill_pop");

constexpr double parkedX = -3000;
/// The opening's steam stands lower on this popup than on the plain pattern.
constexpr double overlayDrop = 50;

} // namespace

Skill_pop::Skill_pop() : Clip("Skill_pop") {
    hide();
    setPosition({parkedX, 0});
    setTakesInput(false);
    _in.setTakesInput(false);
    for (const char* name : {"_in.symbol1", "_in.shitaji", "_in._name_space", "_in._setumei", "_in._bristanes"}) {
        clip(name).setInputEnabled(false);
    }
    clip("_in.shitaji._arrow1").stop();
    clip("_in.shitaji._arrow2").stop();
    _smoke.stopAt(smokeEndFrame);
    _smoke.stopAll();
    if (Main* main = Main::getInstance()) {
        bai_str = main->pro->textUIstr[42];
        byou_str = main->pro->textUIstr[43];
        plus_str = main->pro->textUIstr[44];
    }
}

void Skill_pop::_set(int skill, int back_bonus, int now_bonus) {
    Main& main = *Main::getInstance();
    setPosition({0, y()});
    show();
    clip("_in._name_space._icon").stopAt(skill);
    clip("_in._setumei").stopAt(skill);
    now_skill_no = skill;
    text("_in._name_space._name_text").setText(main.pro->textSkillstr[skill == 1 ? 4 : skill]);
    const std::string& unit = skill == 1 ? byou_str : bai_str;
    valueText.setText(std::to_string(back_bonus) + unit);
    _next_bonus_str = std::to_string(now_bonus);
    const long long gain = std::llabs(static_cast<long long>(now_bonus) - back_bonus);
    text("_in.shitaji._plus_num._text").setText(plus_str + std::to_string(gain));
    shitaji.stopAt(1);
    clip("_in.shitaji._arrow1").play();
    clip("_in.shitaji._arrow2").play();
    toOk.hide();
    pop_stat = State::opening;
    playFrom(2);
    if (!myBitmap) {
        BitmapDataMaster& cache = *main.bitmapDataMaster;
        const auto& frames = cache._popup_anim_cash();
        myBitmap = &add<Picture>(frames.empty() ? nullptr : frames.front());
        myBitmap->setTakesInput(false);
        myBitmap->setPosition({_in.x() + cache._popup_anim_tiltx, _in.y() + cache._popup_anim_tilty + overlayDrop});
    }
    myBitmap->show();
    _bristane_loop_flg = false;
    if (main.ad_rectan450) main.ad_rectan450->_reload_sec_over();
}

void Skill_pop::turnGears() {
    for (int n = 1; n <= 5; ++n) {
        clip("_in._bristanes.bristane" + std::to_string(n)).rotateBy(n % 2 == 1 ? gearTurn : -gearTurn);
    }
}

void Skill_pop::_play_loop() {
    if (pop_stat == State::closed) return;
    if (_bristane_loop_flg) turnGears();
    Main& main = *Main::getInstance();
    switch (pop_stat) {
    case State::opening: {
        const auto& frames = main.bitmapDataMaster->_popup_anim_cash();
        const int entry = frame() - 2;
        if (myBitmap && entry >= 0 && entry < static_cast<int>(frames.size())) {
            myBitmap->setImage(frames[static_cast<std::size_t>(entry)]);
        }
        if (frame() >= openedFrame) {
            stopAt(openFrame);
            if (myBitmap) myBitmap->hide();
            main.myClickManager->addEventListener(toOk, [this](const PointerEvent&) { _toOk(); });
            if (main.adManager->sinsaCheck()) {
                if (main.ad_rectan450) main.ad_rectan450->_start(&child<Node>("_in.ad_450"));
            } else {
                child<Node>("_in.symbol1").hide();
                _bristane_loop_flg = true;
            }
            pop_stat = State::arrows;
        }
        break;
    }
    case State::arrows:
        shitaji.step();
        if (shitaji.frame() >= plateEndFrame) {
            _smoke.playFrom(smokeStartFrame);
            for (int n = 1; n <= 5; ++n) _smoke.clip("_mokumoku" + std::to_string(n)).playAll();
            pop_stat = State::valueChange;
        }
        break;
    case State::valueChange:
        valueText.setText(_next_bonus_str + (now_skill_no == 1 ? byou_str : bai_str));
        pop_stat = State::smoke;
        break;
    case State::smoke:
        if (_smoke.frame() >= smokeEndFrame) {
            toOk.setAlpha(0);
            pop_stat = State::open;
        }
        break;
    case State::open:
        toOk.show();
        if (toOk.alpha() < 1) toOk.fadeBy(okFade);
        break;
    case State::closing:
        if (frame() >= closedFrame) {
            stopAt(closedFrame);
            setPosition({parkedX, y()});
            hide();
            pop_stat = State::closed;
            clip("_in.shitaji._arrow1").stop();
            clip("_in.shitaji._arrow2").stop();
            if (get_close_func) get_close_func();
        }
        break;
    default: break;
    }
}

void Skill_pop::_toOk() {
    if (pop_stat != State::open) return;
    Main& main = *Main::getInstance();
    pop_stat = State::closing;
    playFrom(closingFrame);
    if (main.ad_rectan450) main.ad_rectan450->_stop();
    main.myClickManager->removeEventListener(toOk);
}

void Skill_pop::_remove() {
    if (Main* main = Main::getInstance()) main->myClickManager->removeEventListener(toOk);
    get_close_func = nullptr;
}

} // namespace vellmoor
