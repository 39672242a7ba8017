/*
 * Plays the gift level-up popup on top of the shared opening and closing of Popup. _set fills in
 * the old value and the gain and opens it, onOpened hooks up the OK button and the advert, and
 * _play_loop then walks through the stages until OK is ready. The new value is kept as text in
 * _set and shown only once the smoke has started. _toOk begins the closing, which stops the advert
 * and then the arrows.
 */
#include "powerroom/Skill_pop.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "model/economy/Pro.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"

#include <cstdlib>

namespace vellmoor {
namespace {

const SymbolClass<Skill_pop> binding("Skill_pop");

/// The opening's steam stands lower on this popup than on the plain pattern.
constexpr double skillOverlayDrop = 50;

} // namespace

Skill_pop::Skill_pop() : Popup("Skill_pop", skillOverlayDrop) {
    _in.setTakesInput(false);
    for (const char* name : {"_in.symbol1", "_in.shitaji", "_in._name_space", "_in._setumei", "_in._bristanes"}) {
        clip(name).setInputEnabled(false);
    }
    clip("_in.shitaji._arrow1").stop();
    clip("_in.shitaji._arrow2").stop();
    // Parked at its last frame until stepOpen plays it.
    _smoke.stopAt(smokeEndFrame);
    _smoke.stopAll();
    if (Main* app = Main::getInstance()) {
        placePanel(app->displayHeight);
        bai_str = app->pro->textUIstr[42];
        byou_str = app->pro->textUIstr[43];
        plus_str = app->pro->textUIstr[44];
    }
}

void Skill_pop::placePanel(int displayHeight) {
    // The panel never covers the header, whose power the purchase has just spent.
    placeBetweenBars(child<Node>("_in._plate").bounds(), displayHeight);
}

// Resets the stages as well, so the popup can be opened again after closing.
void Skill_pop::_set(int skill, int back_bonus, int now_bonus) {
    Main& app = main();
    clip("_in._name_space._icon").stopAt(skill);
    clip("_in._setumei").stopAt(skill);
    now_skill_no = skill;
    // The power gift's name in this popup has an entry of its own.
    text("_in._name_space._name_text").setText(app.pro->textSkillstr[skill == 1 ? 4 : skill]);
    valueText.setText(std::to_string(back_bonus) + (skill == 1 ? byou_str : bai_str));
    _next_bonus_str = std::to_string(now_bonus);
    // The gain is shown without a sign, so a change from 30 to 25 reads as 5. Widening to long
    // long first keeps the subtraction from overflowing.
    const long long gain = std::llabs(static_cast<long long>(now_bonus) - back_bonus);
    text("_in.shitaji._plus_num._text").setText(plus_str + std::to_string(gain));
    shitaji.stopAt(1);
    clip("_in.shitaji._arrow1").play();
    clip("_in.shitaji._arrow2").play();
    toOk.hide();
    openStage = Stage::arrows;
    _bristane_loop_flg = false;
    open();
    if (app.ad_rectan450) app.ad_rectan450->_reload_sec_over();
}

void Skill_pop::onOpened() {
    Main& app = main();
    // Hooked up only after the opening, so taps during it do nothing.
    listen(toOk, [this] { _toOk(); });
    if (app.adManager->sinsaCheck()) {
        if (app.ad_rectan450) app.ad_rectan450->_start(&child<Node>("_in.ad_450"));
    } else {
        // Without an advert the symbol is hidden and the gears turn instead.
        child<Node>("_in.symbol1").hide();
        _bristane_loop_flg = true;
    }
}

void Skill_pop::turnGears() {
    for (int n = 1; n <= 5; ++n) {
        // Neighbouring gears turn in opposite directions.
        clip("_in._bristanes.bristane" + std::to_string(n)).rotateBy(n % 2 == 1 ? gearTurn : -gearTurn);
    }
}

void Skill_pop::_play_loop() {
    if (state() == State::closed) return;
    if (_bristane_loop_flg) turnGears();
    // Read before the base class moves on, so the call that completes the opening doesn't already
    // run a stage.
    const bool wasOpen = state() == State::open;
    Popup::_play_loop();
    if (wasOpen) stepOpen();
}

// Runs at most one stage per call. The value therefore changes one call after the smoke starts,
// hidden by the puff.
void Skill_pop::stepOpen() {
    switch (openStage) {
    case Stage::arrows:
        shitaji.step();
        if (shitaji.frame() >= plateEndFrame) {
            _smoke.playFrom(smokeStartFrame);
            for (int n = 1; n <= 5; ++n) _smoke.clip("_mokumoku" + std::to_string(n)).playAll();
            openStage = Stage::valueChange;
        }
        break;
    case Stage::valueChange:
        valueText.setText(_next_bonus_str + (now_skill_no == 1 ? byou_str : bai_str));
        openStage = Stage::smoke;
        break;
    case Stage::smoke:
        if (_smoke.frame() >= smokeEndFrame) {
            // Made transparent before it is first shown, then faded in by 0.1 per call, about ten
            // calls in all.
            toOk.setAlpha(0);
            openStage = Stage::ready;
        }
        break;
    case Stage::ready:
        toOk.show();
        if (toOk.alpha() < 1) toOk.fadeBy(okFade);
        break;
    }
}

void Skill_pop::_toOk() {
    // Taps count from the ready stage on, even while the button is still fading in. Forgetting the
    // button keeps a second tap from starting the closing again.
    if (state() != State::open || openStage != Stage::ready) return;
    forget(toOk);
    startClosing();
}

void Skill_pop::onClosing() {
    // The advert stops as the closing starts, not when it ends.
    if (main().ad_rectan450) main().ad_rectan450->_stop();
}

void Skill_pop::onClosed() {
    clip("_in.shitaji._arrow1").stop();
    clip("_in.shitaji._arrow2").stop();
}

} // namespace vellmoor
