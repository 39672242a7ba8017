#pragma once

#include "model/popups/Popup.h"
#include "runtime/display/TextField.h"

namespace vellmoor {

/// Shows the power earned while the player was away. The model has already credited it.
class HouchiPop final : public Popup {
public:
    HouchiPop();

    /// Opens the popup, unless there is nothing to show.
    [[nodiscard]] bool _set(double amount);

private:
    void onOpened() override { closeOnTap(toOk); }
    void onClosed() override { bachibachi.stop(); }

    Clip& toOk = clip("_in.toOk");
    Clip& bachibachi = clip("_in.bachibachi"); // the sparks
    TextField& _get_money = text("_in._get_money");
};

} // namespace vellmoor
