/*
 * Fills the claim popup with one category's reward text and icon and hands the timeline to the
 * base class. The advert starts when the popup comes to rest open and stops when the closing
 * begins.
 */
#include "model/popups/TasseiKanryo.h"

#include "ads/Ad.h"
#include "model/economy/Pro.h"
#include "model/tassei/TasseiIcons.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"

namespace vellmoor {

namespace {
const SymbolClass<TasseiKanryo> binding("TasseiKanryo");
constexpr double lowerPanel = 50;
} // namespace

TasseiKanryo::TasseiKanryo() : Popup("TasseiKanryo", lowerPanel) {
    for (const char* decor : {"_in", "symbol1", "symbol2", "symbol3", "_shousai"}) {
        if (auto* node = _in.findChild(decor)) node->setTakesInput(false);
    }
    _shousai.setChildrenTakeInput(false);
    toOk.setChildrenTakeInput(false);
}

void TasseiKanryo::_set(int n, int r) {
    _myNo = n;
    _myRank = r;
    _houshu_text.setMarkup(main().pro->_check_tassei_reward(n, 1));
    auto picture = Stage::current().image(tasseiRewardIcon(n));
    // The picture is built on the first opening and kept; later openings only change its image, so
    // icons do not pile up in `_shousai`.
    if (!rewardIcon) {
        rewardIcon = std::make_shared<Picture>();
        rewardIcon->setTakesInput(false);
        _shousai.addChild(rewardIcon);
    }
    rewardIcon->setImage(picture);
    rewardIcon->centreOn(_shousai.child<Node>("_mini_icon").position());
    open();
    if (main().ad_rectan450) main().ad_rectan450->_reload_sec_over();
}

bool TasseiKanryo::_play_loop_closed() {
    // The state is read before and after the base step. Only a step that goes from closing to
    // closed gives true; the next one starts from closed and gives false.
    const bool wasClosing = state() == State::closing;
    Popup::_play_loop();
    return wasClosing && state() == State::closed;
}

void TasseiKanryo::onOpened() {
    closeOnTap(toOk);
    if (main().ad_rectan450) main().ad_rectan450->_start(&ad_450);
}

void TasseiKanryo::onClosing() {
    if (main().ad_rectan450) main().ad_rectan450->_stop();
}

} // namespace vellmoor
