#pragma once

#include "model/popups/Popup.h"
#include "runtime/display/TextField.h"

#include <string>

namespace vellmoor {

/// The popup after each restoration: what came to life, with its picture and sentence, and which town bonus rises by
/// what factor, revealed from a puff of smoke. It chooses the bonus from the level and hands it back when it has
/// closed; after the last restoration it shows nothing and hands back the ending at once.
class MachiKyouka final : public Popup {
public:
    /// What `_play_loop` hands back when the popup has closed.
    static constexpr int giftBonus = 1;
    static constexpr int productionBonus = 2;
    static constexpr int tapBonus = 3;
    static constexpr int ending = 4;
    static constexpr int lastLevel = 16;

    MachiKyouka();

    /// The bonus that restoration `level` raises.
    [[nodiscard]] static int kindOf(int level);
    void _set(int level);
    /// One step; the kind in the step in which the popup has closed, else 0.
    [[nodiscard]] int step();
    void _play_loop() override { (void)step(); }

private:
    enum class Stage { shut, opening, reward, smoke, reveal, closing };

    void reportClosed() override;
    void onClosing() override;
    /// Sends the level's sentence with a picture of the town.
    void _toTweet();

    Clip& _icon = clip("_in._icon");
    Clip& _bonus_num = clip("_in._bonus_num");
    TextField& _text = text("_in._bonus_num._text");
    Clip& toClose = clip("_in.toClose");
    Clip& toTweet = clip("_in.toTweet");
    Node& ad_360 = child<Node>("_in.ad_360");
    Clip& _houshu = clip("_in._houshu");
    TextField& _bonus_text = text("_in._houshu._in._bonus_text");
    TextField& _bairitsu = text("_in._houshu._in._bairitsu");
    Clip& _smoke = clip("_in._houshu._in._smoke");
    Stage popStat = Stage::shut;
    int selectNo = 0;
    bool closed = false;
    bool _mouse_ok_flg = false;
    bool tweetListening = false;
    std::string _tweet_str;
};

} // namespace vellmoor
