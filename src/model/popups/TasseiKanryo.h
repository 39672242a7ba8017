#pragma once

#include "model/popups/Popup.h"
#include "runtime/display/TextField.h"

namespace vellmoor {

/// The claim popup of the achievements scene: the reward of the level being claimed, with its icon, and a rectangle
/// advert while it rests open. Its OK button closes it; the scene applies the claim once it has closed.
class TasseiKanryo final : public Popup {
public:
    TasseiKanryo();

    /// Opens for category `n`; `r` is the claim button's second tag.
    void _set(int n, int r);
    /// True exactly once, in the step in which the popup has closed.
    bool _play_loop_closed();
    void _play_loop() override { (void)_play_loop_closed(); }

    /// The category being claimed; read by the scene when the popup reports that it closed.
    int _myNo = -1;
    int _myRank = -1;

private:
    void onOpened() override;
    void onClosing() override;

    Clip& toOk = clip("_in.toOk");
    Clip& _shousai = clip("_in._shousai");
    TextField& _houshu_text = text("_in._shousai._houshu_text");
    Node& ad_450 = child<Node>("_in.ad_450");
    std::shared_ptr<Picture> rewardIcon;
};

} // namespace vellmoor
