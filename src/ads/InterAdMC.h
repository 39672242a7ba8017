#pragma once

#include "ads/BaseInterAdMC.h"

namespace vellmoor {

/// The interstitial's look: a frame around the rectangle advert with a close button (frame 1), or, for a player who
/// has left the game alone, a little scene that plays around it (frame 2).
class InterAdMC final : public BaseInterAdMC {
public:
    InterAdMC(Main& main, AdManager& adManager);

private:
    void onShown(bool idleLook) override;

    Clip& waku = clip("waku");
    Clip& ad_dummy = clip("ad_dummy");
    Clip& close_btn = clip("close_btn");
    Clip& _in = clip("_in");
    double _waku_under_y = 0;
    double _waku_in_y = 0;
};

} // namespace vellmoor
