/*
 * Runs the profile card as a small state machine that moves on only through _play_loop. _set1 must
 * come before _set2, because the icon frame is taken from the machine number it stores. A press on
 * OK merely records the wish to close; the following step starts the closing animation, and a
 * later one parks the card and reports.
 */
#include "powerroom/ProfPop.h"

#include "model/economy/Pro.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"

namespace vellmoor {
namespace {

const SymbolClass<ProfPop> binding("ProfPop");

constexpr double parkedX = -3000;

} // namespace

ProfPop::ProfPop() : Clip("ProfPop") {
    hide();
    setPosition({parkedX, 0});
    _in.setTakesInput(false);
}

void ProfPop::_set1(int no) {
    myNo = no;
    const Pro& pro = *Main::getInstance()->pro;
    text("_in._nameboard._board._name").setText(pro._get_setsubi_name(no));
    text("_in._gear._setsumei").setText(pro._get_setsubi_setsumei(no));
}

void ProfPop::_set2() {
    setPosition({0, 0});
    show();
    Main::getInstance()->myClickManager->addEventListener(toOk, [this](const PointerEvent&) { _toOk(); });
    stat = State::opening;
    toOk.hide();
    _in.playFrom(openingFrame);
    icon.stopAt(myNo);
}

void ProfPop::_toOk() {
    // A press during the opening or the button's fade is ignored, and the listener stays attached
    // so that a later one still counts.
    if (stat != State::open) return;
    stat = State::closeAsked;
    myNo = -1;
    Main::getInstance()->myClickManager->removeEventListener(toOk);
}

bool ProfPop::_play_loop() {
    switch (stat) {
    case State::opening:
        if (_in.frame() >= okFrame) {
            toOk.show();
            Main::getInstance()->soundMaster->playSE("chain");
            stat = State::okAppearing;
        }
        break;
    case State::okAppearing:
        if (_in.frame() >= openFrame) {
            // Each step adds 0.05, so a button at alpha 0.5 needs about ten steps; until the card
            // counts as open, OK has no effect.
            if (toOk.alpha() < 1) {
                toOk.fadeBy(okFade);
            } else {
                stat = State::open;
            }
        }
        break;
    case State::open:
        gear1.rotateBy(gearTurn);
        gear2.rotateBy(-gearTurn);
        break;
    case State::closeAsked:
        _in.playFrom(closingFrame);
        stat = State::closing;
        break;
    case State::closing:
        if (_in.frame() >= closedFrame) {
            hide();
            setPosition({parkedX, 0});
            stat = State::closed;
            // The card is already parked and marked closed when the callback runs, so code called
            // from there sees the final state.
            if (closeCallback) closeCallback();
            return true;
        }
        break;
    default: break;
    }
    return false;
}

void ProfPop::_remove() {
    if (Main* main = Main::getInstance()) main->myClickManager->removeEventListener(toOk);
    closeCallback = nullptr;
}

} // namespace vellmoor
