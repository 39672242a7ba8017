#pragma once

#include "model/popups/Popup.h"

namespace vellmoor {

/// The settings popup: sound on or off, the store-review page, sharing, the privacy page, and a close button.
/// The four links answer from the start of the opening; the close button only once the popup rests open.
class OptionPop final : public Popup {
public:
    /// The sound switch's faces.
    static constexpr int soundOnFace = 1;
    static constexpr int soundOffFace = 2;

    OptionPop();

    void _set();

private:
    void onOpened() override { closeOnTap(toClose); }
    void toggleSound();
    void openPrivacy();

    Clip& toSound = clip("_in.toSound");
    Clip& toReview = clip("_in.toReview");
    Clip& toTwitter = clip("_in.toTwitter");
    Clip& priBtn = clip("_in.priBtn");
    Clip& toClose = clip("_in.toClose");
};

} // namespace vellmoor
