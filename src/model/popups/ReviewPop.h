#pragma once

#include "model/popups/Popup.h"

namespace vellmoor {

/// Asks the player, once, to review the game in the store. OK opens the store's review page and closes the popup;
/// the close button only closes it. Either way the scene hears that the request is over before it hears the close.
class ReviewPop final : public Popup {
public:
    ReviewPop();

    void _initialize(Callback closeCallback, Callback reviewEnd);
    void _set() { open(); }

private:
    void onOpened() override;
    void onClosing() override { _in.stopAll(); }
    void reportClosed() override;

    Clip& toOk = clip("_in.toOk");
    Clip& toClose = clip("_in.toClose");
    Callback get_review_close_func;
};

} // namespace vellmoor
