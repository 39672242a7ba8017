/*
 * Runs the bonus popup as a chain of stages. `_set` picks the bonus kind, fills in the texts and
 * opens the popup; `step` then waits in each stage for an animation frame or an alpha before it
 * moves on to the next. Closing comes back through `onClosing` and `reportClosed`, and the latter
 * leaves a flag that `step` turns into its answer. The owner has to keep calling `step` until it
 * gets a kind other than 0.
 */
#include "town/MachiKyouka.h"

#include "ads/Ad.h"
#include "ads/MyTweet.h"
#include "model/economy/Pro.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"
#include "system/util/Numbers.h"

#include <algorithm>

namespace vellmoor {
namespace {

const SymbolClass<MachiKyouka> binding("MachiKyouka");

std::string emphasised(const std::string& value, const std::string& unit) {
    return " <font color='#D15620'>" + value + unit + "</font>";
}

} // namespace

MachiKyouka::MachiKyouka() : Popup("MachiKyouka", 50) {
    _smoke.stopAt(17);
    for (const char* arrow : {"_in._houshu._arrow1", "_in._houshu._arrow2"}) clip(arrow).stop();
    // The plate and the rectangle advert below it stand together between the bars: the header keeps its power, whose
    // restoration has just been paid, in sight, and the banner stays clear of the advert.
    if (const Main* app = Main::getInstance()) {
        placeBetweenBars(child<Node>("_in.symbol1").bounds().united(ad_360.bounds()), app->displayHeight);
    }
}

// The level's remainder by 3 picks the kind: 4 gives production, 5 gives tap and 6 gives gift. The
// ending is tested first, since 16 % 3 is 1 and would otherwise count as production.
int MachiKyouka::kindOf(int level) {
    if (level >= lastLevel) return ending;
    switch (level % 3) {
    case 1: return productionBonus;
    case 2: return tapBonus;
    default: return giftBonus;
    }
}

void MachiKyouka::_set(int level) {
    closed = false;
    _mouse_ok_flg = false;
    tweetListening = false;
    selectNo = kindOf(level);
    if (selectNo == ending) {
        // `open()` is not called on this path, so `step` finds the popup closed and answers with
        // the ending.
        popStat = Stage::closing; // nothing to show: it closes in the next step
        return;
    }
    Pro& pro = *main().pro;
    toClose.hide();
    _bairitsu.hide();
    _houshu.stopAt(2);
    _icon.stopAt(level);
    _text.setMarkup(pro._machi_setsumei[level]);
    _bonus_num.setAlpha(0);
    toTweet.setAlpha(0);
    _tweet_str = pro.tweet_text[level];
    const auto& bonus = main().so->keys().vector(IntVectorKey::fukkou_bonus);
    // The saved level is the one before this restoration's rise, which the town scene adds after
    // the popup has closed. A vector too short for the kind counts as level 1.
    const int bonusLevel =
        static_cast<std::size_t>(selectNo) < bonus.size() ? bonus[static_cast<std::size_t>(selectNo)] : 1;
    const double factor = pro._machi_bairitsu_checker(selectNo, bonusLevel);
    switch (selectNo) {
    case productionBonus:
        _bonus_text.setText(pro._tassei_kouka_text[13]);
        _bairitsu.setMarkup(emphasised(decimalText(factor), pro.textUIstr[33]));
        break;
    case tapBonus:
        _bonus_text.setText(pro._tassei_kouka_text[14]);
        _bairitsu.setMarkup(emphasised(KUtil::getMoneyStringJP(factor), pro.textUIstr[35]));
        break;
    default: {
        // The gift wording comes in two lines; the label has the room of one, as the other two kinds' labels.
        std::string label = pro.textUIstr[30];
        std::replace(label.begin(), label.end(), '\r', ' ');
        _bonus_text.setText(label);
        _bairitsu.setMarkup(emphasised(decimalText(factor), pro.textUIstr[31]));
        break;
    }
    }
    for (const char* arrow : {"_in._houshu._arrow1", "_in._houshu._arrow2"}) clip(arrow).play();
    popStat = Stage::opening;
    open();
    if (main().ad_rectan360) main().ad_rectan360->_reload_sec_over();
}

int MachiKyouka::step() {
    if (popStat == Stage::shut) return 0;
    if (selectNo == ending && state() == State::closed) {
        popStat = Stage::shut;
        // The base version is called directly: the override would set `closed`, and the ending is
        // already handed back here.
        Popup::reportClosed();
        return ending;
    }
    Popup::_play_loop();
    // `closed` can be set during the base loop just above, so it is tested after it. Clearing it
    // and shutting the stage makes the kind come back once; later steps return 0.
    if (closed) {
        closed = false;
        popStat = Stage::shut;
        for (const char* arrow : {"_in._houshu._arrow1", "_in._houshu._arrow2"}) clip(arrow).stop();
        return selectNo;
    }
    switch (popStat) {
    case Stage::opening:
        if (state() == State::open) {
            // The advert starts once the popup stands fully open, and `onClosing` stops it before
            // the popup has gone.
            if (main().ad_rectan360) main().ad_rectan360->_start(&ad_360);
            popStat = Stage::reward;
        }
        break;
    case Stage::reward:
        // The reward clip was stopped at frame 2 and is moved by hand, one frame a step, so it
        // needs 19 steps to reach 21 before the smoke starts.
        if (_houshu.frame() < 21) {
            _houshu.step();
        } else {
            _smoke.playFrom(2);
            popStat = Stage::smoke;
        }
        break;
    case Stage::smoke:
        // The factor appears from smoke frame 8 on, while the puff still plays towards frame 17.
        // The close button is shown with alpha 0, so that the next stage can fade it in.
        if (_smoke.frame() >= 8) {
            _bairitsu.show();
            toClose.setAlpha(0);
            toClose.show();
            popStat = Stage::reveal;
        }
        break;
    case Stage::reveal:
        if (_smoke.frame() < 17) break;
        if (_bonus_num.alpha() < 1) {
            _bonus_num.fadeBy(0.2);
            toTweet.fadeBy(0.2);
            // Five additions of 0.2 may end a hair under 1, hence the tolerance. The flag keeps
            // the listener from being added twice.
            if (!tweetListening && toTweet.alpha() >= 1 - 1e-9) {
                tweetListening = true;
                listen(toTweet, [this] { _toTweet(); });
            }
        } else if (toClose.alpha() < 1) {
            toClose.fadeBy(0.2);
        }
        // The close button fades in after the sentence and takes taps from 0.8, one fade step
        // before it is fully opaque.
        if (!_mouse_ok_flg && toClose.alpha() >= 0.8) {
            _mouse_ok_flg = true;
            closeOnTap(toClose);
        }
        break;
    default: break;
    }
    return 0;
}

void MachiKyouka::onClosing() {
    popStat = Stage::closing;
    if (main().ad_rectan360) main().ad_rectan360->_stop();
}

void MachiKyouka::_toTweet() {
    // The listener stays on the button, so a tap that comes while the popup is closing is dropped
    // here.
    if (state() != State::open) return;
    main().myTW->_send_for_image(_tweet_str, vellmoor::Stage::current().image("TwitterBitmap"));
}

void MachiKyouka::reportClosed() {
    closed = true;
    Popup::reportClosed();
}

} // namespace vellmoor
