/*
 * Switches one popup panel between three looks: an offer, a notice that no video is ready, and a
 * reward. The scene passes its handlers to _initialize, then opens a look; _set works out the
 * amount and stores its text, which _douga_kanryo shows again later. The look field decides which
 * buttons registerButtons connects, so it is set before the popup opens.
 */
#include "ads/DougaPop.h"

#include "model/economy/Pro.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/util/KUtil.h"

#include <algorithm>

namespace vellmoor {

namespace {
const SymbolClass<DougaPop> binding("DougaPop");
constexpr int liveLook = 1;
constexpr int secondLook = 2;

/// The texts mark a line break with a carriage return.
std::string withLineBreaks(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}
} // namespace

DougaPop::DougaPop() : Popup("DougaPop") {
    saisei_ok_str = withLineBreaks(main().pro->textUIstr[11]);
    saisei_ng_str = withLineBreaks(main().pro->textUIstr[36]);
    for (Node* decor :
         {static_cast<Node*>(&symbol1), static_cast<Node*>(&clip("_in.symbol2")),
          static_cast<Node*>(&clip("_in.symbol3")), static_cast<Node*>(&_mizo), static_cast<Node*>(&toDouga)}) {
        decor->setTakesInput(false);
    }
    _message.setText(saisei_ok_str);
    bachibachi.stop();
    bachibachi.hide();
}

void DougaPop::_initialize(Callback closeCallback, std::function<void()> watch) {
    Popup::_initialize(std::move(closeCallback));
    get_douga_func = std::move(watch);
}

void DougaPop::openAsking(Look asked) {
    look = asked;
    const int buttonLook = asked == Look::offer ? liveLook : secondLook;
    symbol1.stopAt(liveLook);
    toDouga.stopAt(buttonLook);
    toDouga.show();
    toShicho.stopAt(buttonLook);
    toShicho.show();
    _message.show();
    _message.setText(asked == Look::offer ? saisei_ok_str : saisei_ng_str);
    _mizo.setVisible(asked == Look::offer);
    _mizo.stopAt(liveLook);
    closeLook.stopAt(liveLook);
    open();
    bachibachi.stop();
    bachibachi.hide();
}

void DougaPop::_set() {
    openAsking(Look::offer);
    // The offer's buttons answer from the first frame of the opening; the close button acts only once it rests open.
    registerButtons();
    Pro& pro = *main().pro;
    shutoku_byousu = pro._douga_byou(pro.unlockedMachines());
    // The text is kept so that the reward shows the amount that was offered, even if production
    // has changed while the video ran.
    _get_money_str = KUtil::getMoneyString(pro._douga_point_keisan(shutoku_byousu)); // capped by the model
    _get_money.setMarkup(_get_money_str);
}

void DougaPop::_ng_set() {
    openAsking(Look::noVideo);
}

void DougaPop::_douga_kanryo() {
    // onOpened calls registerButtons after the opening; with this look set, it connects the close
    // button alone.
    look = Look::done;
    forget(toShicho);
    forget(toClose);
    symbol1.stopAt(secondLook);
    toShicho.hide();
    toDouga.hide();
    _message.hide();
    _mizo.show();
    _mizo.stopAt(secondLook);
    closeLook.stopAt(secondLook);
    open();
    // The close handler was forgotten above, so it is connected anew for the reopened panel.
    closeOnTap(toClose);
    bachibachi.show();
    bachibachi.playFrom(1);
    _get_money.setMarkup(_get_money_str);
}

void DougaPop::registerButtons() {
    closeOnTap(toClose);
    if (look == Look::offer) {
        listen(toShicho, [this] {
            if (get_douga_func) get_douga_func();
        });
    }
}

void DougaPop::_chudan() {
    startClosing();
}

void DougaPop::onClosing() {
    _in.stop();
    // From here on a tap on a panel that is already closing cannot start a video.
    forget(toShicho);
    bachibachi.stop();
}

void DougaPop::onClosed() {
    bachibachi.stop();
}

void DougaPop::_remove() {
    Popup::_remove();
    // Lets go of whatever the scene's handler captured; the button's own handler tests for an
    // empty function before calling it.
    get_douga_func = {};
    bachibachi.stop();
}

} // namespace vellmoor
