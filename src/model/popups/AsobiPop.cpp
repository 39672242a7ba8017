/*
 * Runs the popup through its states: _set fills in the values and starts the fade, _play_loop
 * raises the opacity and then registers the two buttons, and next closes it from the last page.
 * The listeners exist only between the end of the fade and the closing tap, and the handlers also
 * check the state before they act. While out of use the popup is hidden and parked far to the
 * left, with its inner clip stopped.
 */
#include "model/popups/AsobiPop.h"

#include "model/economy/Pro.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/Numbers.h"

namespace vellmoor {

namespace {
const SymbolClass<AsobiPop> binding("AsobiPop");
constexpr double parkedX = -3000;
constexpr const char* valueColour = "#D15620";
constexpr int timesText = 41;
constexpr int secondsText = 45;
constexpr int slashText = 20;
} // namespace

AsobiPop::AsobiPop() : Clip("AsobiPop"), main(*Main::getInstance()) {
    stopAt(1);
    hide();
    setX(parkedX);
    setTakesInput(false);
    for (Node* decor :
         {&_setsumei1, &_setsumei2, &_setsumei3, static_cast<Node*>(&_page), static_cast<Node*>(&_hasseiryou),
          static_cast<Node*>(&_denryoku), static_cast<Node*>(&_tap), static_cast<Node*>(&_in)}) {
        decor->setTakesInput(false);
    }
    toBack.setChildrenTakeInput(false);
    toNext.setChildrenTakeInput(false);
    _in.stopAll();
}

void AsobiPop::writeValue(TextField& field, double value, int unitText) {
    field.setMarkup(" <font color='" + std::string(valueColour) + "'>" + decimalText(value) +
                    main.pro->textUIstr[unitText] + "</font>");
}

void AsobiPop::_set() {
    // Fetched at the first opening and kept, unless the text itself is empty.
    if (page_slash.empty()) page_slash = main.pro->textUIstr[slashText];
    setX(0);
    setAlpha(0);
    show();
    setTakesInput(true);
    showPage(1);
    _in.playAll();

    auto& keys = main.so->keys();
    auto& pro = *main.pro;
    // The bonuses are worked out anew from the saved skill levels at each opening, so levels
    // bought since the last one show up.
    writeValue(_hasseiryou, pro._energy_bonus_update(keys.get(IntKey::skill_lv_energy)), timesText);
    writeValue(_tap, pro._tap_bonus_update(keys.get(IntKey::skill_lv_tap)), timesText);
    writeValue(_denryoku, pro._esa_bonus_update(keys.get(IntKey::skill_lv_esa)), secondsText);
    // The power gift's value is set flush right against its sentence in the art, so the sentence follows it at
    // any width.
    abobi_stat = State::fadingIn;
}

void AsobiPop::showPage(int page) {
    now_page = page;
    stopAt(page);
    toBack.setVisible(page > 1);
    // The button's second frame belongs to the last page, where a tap closes the popup instead of
    // turning the page.
    toNext.stopAt(page == max_page ? 2 : 1);
    _now.setText(std::to_string(page) + page_slash + std::to_string(max_page));
    for (Node* value : {&_setsumei1, &_setsumei2, &_setsumei3, static_cast<Node*>(&_hasseiryou),
                        static_cast<Node*>(&_denryoku), static_cast<Node*>(&_tap)}) {
        value->setVisible(page == 1);
    }
}

void AsobiPop::_play_loop(double get_alpha) {
    // Leaving fadingIn at full opacity means the listeners are added once per opening, however
    // often this is called afterwards.
    if (abobi_stat != State::fadingIn) return;
    if (get_alpha >= 1) {
        setAlpha(1);
        abobi_stat = State::open;
        auto& taps = *main.myClickManager;
        taps.addEventListener(toBack, [this](const PointerEvent&) { back(); });
        taps.addEventListener(toNext, [this](const PointerEvent&) { next(); });
    } else {
        setAlpha(get_alpha);
    }
}

void AsobiPop::back() {
    if (abobi_stat != State::open || now_page != 2) return;
    showPage(1);
    main.soundMaster->playSE("click");
}

void AsobiPop::next() {
    if (abobi_stat != State::open) return;
    if (now_page < max_page) {
        showPage(now_page + 1);
        main.soundMaster->playSE("click");
        return;
    }
    // The state changes before the callback runs, so a callback that asks for state() already gets
    // closed, although the popup is hidden and its listeners removed only after it returns.
    abobi_stat = State::closed;
    if (get_close_func) get_close_func();
    auto& taps = *main.myClickManager;
    taps.removeEventListener(toBack);
    taps.removeEventListener(toNext);
    hide();
    setX(parkedX);
    _in.stopAll();
}

} // namespace vellmoor
