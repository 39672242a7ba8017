#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"

#include <string>
#include <vector>

namespace vellmoor {

class Pro;
class TextField;

/// One row of the machine list: the machine's icon, name, level, rank, level gauge, production, the gain of one more
/// level and the price button. While locked the button offers the unlock; once unlocked, the next level. The power
/// room decides taps, affordability and purchases; the row shows its own figures and is the only writer of the
/// machine's saved level.
class GearBoard final : public Clip {
public:
    static constexpr int levelSparkleFrames = 13;
    static constexpr int rankSparkleFrames = 43;

    GearBoard();

    void _set_mi_kaihou(int no, double bonus);
    void _set_kaihou(int no, double bonus);
    /// The machine was paid for: unlocked at level 1, with both sparkles. The level is stored but not flushed: the
    /// unlock saves it together with its flags.
    void kaihou();
    /// One more level, saved and flushed at once. True when the new level starts a new rank.
    bool lvUpJewel();
    /// The price look of a locked row.
    void _mikaihou_text(bool affordable);
    /// The affordability look: dark overlay shown or hidden, or the locked row's price colour.
    void showAffordable(bool affordable, bool unlocked);
    void _play_loop();
    void _remove();

    int myNo = 0;
    int kaihouFlg = 0;
    int now_lv = 0;
    int now_rank = 1;
    double nowExp = 0;
    double nowPoint = 0;
    double openPoint = 0;
    int clickFlgChecker = 1;
    int max_lv_flg = 0;

    Clip& icon_set = clip("icon_set");
    Clip& lvup = clip("lvup");

private:
    /// One more level in the save data and on the row, without a flush. True when the new level starts a new rank.
    bool raiseLevel();
    void setUp(int no, double bonus);
    void next_exp_keisan();
    void open_exp_keisan();
    void showPrice();
    void now_point();
    void seisan_plus_keisan();
    void showCapped();
    void _mikaihou_text_vis(bool unlocked);
    void startRankSparkle();

    Clip& name_set = clip("name_set");
    Clip& lv_set = clip("lv_set");
    Clip& rank_set = clip("rank_set");
    Clip& seisan_set = clip("seisan_set");
    TextField& get_name = text("name_set.get_name");
    TextField& get_lv = text("lv_set.get_lv");
    Node& gauge = child<Node>("lv_set.gauge");
    TextField& rank_text = text("rank_set.rank_text");
    TextField& get_rank = text("rank_set.get_rank");
    TextField& get_seisan = text("seisan_set.get_seisan");
    TextField& seisan_plus = text("lvup.seisan_plus");
    TextField& shouhi_point = text("lvup.shouhi_point");
    Node& tani_seisan = child<Node>("lvup.tani_seisan");
    Node& tani_shouhi = child<Node>("lvup.tani_shouhi");
    Node& _lv_fill = child<Node>("lvup._lv_fill");

    /// Prices, rank, production and gain are the model's; the row keeps what it shows.
    Pro* pro = nullptr;
    double bonus = 1;
    std::string plusText;
    std::vector<ImagePtr> letters;
    int shownPriceUnit = -1;
    Picture* gaugePicture = nullptr;
    Picture* iconPicture = nullptr;
    Picture* gainLetter = nullptr;
    Picture* priceLetter = nullptr;
    Picture* sparkle1 = nullptr;
    Picture* sparkle2 = nullptr;
    Picture* rankSparkle = nullptr;
    int lvupCnt = 1;
    int rankCnt = 1;
    bool lvupRunning = false;
    bool rankRunning = false;
};

} // namespace vellmoor
