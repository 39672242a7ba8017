#pragma once

#include "model/popups/Popup.h"

#include <functional>
#include <string>

namespace vellmoor {

class TextField;

/// The popup that offers the rewarded video: it shows what a watched video pays, lets the player start it, says when
/// no video is ready, and after a watched video shows the reward with sparks. Its scene talks to the video service;
/// the popup only calls the scene's watch handler and close callback.
class DougaPop final : public Popup {
public:
    DougaPop();

    /// The scene's close callback and its handler of the watch button.
    void _initialize(Callback closeCallback, std::function<void()> watch);
    /// Opens the offer: the amount of a watched video at the present production.
    void _set();
    /// Opens the look that says no video is ready; the watch button does not react.
    void _ng_set();
    /// Reopens in the done look with the amount of the last offer.
    void _douga_kanryo();
    /// Closes it, only while it rests open.
    void _chudan();
    void _remove() override;

    /// Seconds of production that the last offer pays.
    [[nodiscard]] double _get_douga_byou() const { return shutoku_byousu; }

private:
    enum class Look { offer, noVideo, done };

    /// Opens the offer or the look without a video: the same panel, with the buttons live or greyed.
    void openAsking(Look asked);
    /// The close button, and in the offer the watch button; registering again changes nothing.
    void registerButtons();
    void onOpened() override { registerButtons(); }
    void onClosing() override;
    void onClosed() override;

    Clip& symbol1 = clip("_in.symbol1");
    Clip& _mizo = clip("_in._mizo");
    Clip& toDouga = clip("_in.toDouga");
    Clip& toShicho = clip("_in.toShicho");
    Clip& toClose = clip("_in.toClose");
    Clip& closeLook = clip("_in.toClose._in");
    TextField& _message = text("_in._message");
    TextField& _get_money = text("_in._mizo._get_money");
    Clip& bachibachi = clip("_in._mizo.bachibachi"); // the sparks

    std::function<void()> get_douga_func;
    std::string saisei_ok_str;
    std::string saisei_ng_str;
    std::string _get_money_str;
    double shutoku_byousu = 0;
    Look look = Look::offer;
};

} // namespace vellmoor
