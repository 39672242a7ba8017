#pragma once

#include "model/popups/Popup.h"

#include <functional>

namespace vellmoor {

/// The notice that a farther page of the town has opened, with a picture of it. While it is open the zoom buttons
/// rest; closing it makes them usable again, so the player can zoom out to where the charger now stands.
class NextTown final : public Popup {
public:
    NextTown();

    /// Close callback, the glow switch (kept, not used) and the zoom guard.
    void _initialize(Callback close, std::function<void(bool)> glow, std::function<void(bool)> zoomGuard);
    void _set(int page);
    void _remove() override;

private:
    void onOpened() override { closeOnTap(toOk); }
    void onClosing() override { _in.stop(); }
    void reportClosed() override;

    Clip& _kaihou = clip("_in._kaihou");
    Clip& toOk = clip("_in.toOk");
    std::function<void(bool)> get_hikari_func;
    std::function<void(bool)> get_zoom_guard_func;
};

} // namespace vellmoor
