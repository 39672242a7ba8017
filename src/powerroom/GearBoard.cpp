/*
 * Fills one machine row from the economy model and the saved level, then keeps its figures, looks
 * and sparkles in step with each purchase. Either set call runs setUp first, which creates the
 * pictures and fetches the model; until then those pointers are null, so no other row method may
 * run earlier. Purchases pass through raiseLevel, which writes the saved level and then derives
 * gauge, rank, price and production from it. Sparkles are only started there; _play_loop moves
 * them on, one picture a step.
 */
#include "powerroom/GearBoard.h"

#include "model/economy/GetEnergyKeisan.h"
#include "model/economy/Pro.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"

#include <cmath>
#include <limits>

namespace vellmoor {
namespace {

const SymbolClass<GearBoard> binding("GearBoard");

constexpr int unlockedFrame = 1;
constexpr int lockedFrame = 2;
// The price button has three looks: frame 1 unlocked, 2 locked but affordable, 3 locked and too
// dear. The other parts of the row know only 1 and 2.
constexpr int lockedAffordableFrame = 2;
constexpr int lockedDearFrame = 3;
constexpr const char* nameColour = "#846b4d";
constexpr const char* normalColour = "#40220F";
constexpr const char* dearColour = "#A0826F";

std::string coloured(const char* colour, const std::string& text) {
    return std::string("<font color='") + colour + "'>" + text + "</font>";
}

Picture& addPicture(Container& parent) {
    auto& picture = parent.add<Picture>();
    picture.setTakesInput(false);
    return picture;
}

} // namespace

GearBoard::GearBoard() : Clip("GearBoard") {
    setTakesInput(false);
    for (Clip* part : {&name_set, &lv_set, &rank_set, &seisan_set}) part->setInputEnabled(false);
    // Each button is the target of a press as a whole.
    for (Clip* button : {&icon_set, &lvup}) {
        button->setTakesInput(true);
        button->setChildrenTakeInput(false);
    }
}

void GearBoard::_set_mi_kaihou(int no, double productionBonus) {
    bonus = productionBonus;
    setUp(no, productionBonus);
    // These steps rely on setUp having created the gauge and letter pictures. The dark overlay
    // belongs to unlocked rows, since a locked one shows a price out of reach by button frame and
    // ink.
    kaihouFlg = 0;
    lvup.stopAt(lockedDearFrame);
    _mikaihou_text_vis(false);
    gaugePicture->hide();
    _lv_fill.hide();
}

void GearBoard::_set_kaihou(int no, double productionBonus) {
    bonus = productionBonus;
    setUp(no, productionBonus);
    kaihouFlg = 1;
    _mikaihou_text_vis(true);
    // A row starts in its not-affordable look; the room's first check lights it if it can be bought.
    _lv_fill.show();
}

// The order matters: level and rank are read before any figure is derived from them, and the unit
// letters are loaded before the price and gain look them up. showCapped follows both, because it
// blanks what they have just written.
void GearBoard::setUp(int no, double productionBonus) {
    Main& main = *Main::getInstance();
    pro = main.pro.get();
    bonus = productionBonus;
    myNo = no;
    openPoint = pro->setsubi_kaihou(no);
    plusText = pro->textUIstr[37];
    now_lv = main.so->keys().vector(IntVectorKey::lv)[static_cast<std::size_t>(no)];
    now_rank = pro->rankOf(now_lv);

    BitmapDataMaster& cache = *main.bitmapDataMaster;
    letters = cache.alphabetBitmapdata_cash();
    gainLetter = &addPicture(lvup);
    priceLetter = &addPicture(lvup);
    // Level 0 means still locked, so the button asks the unlock price; from level 1 on it asks the
    // price of the next level.
    if (now_lv > 0) {
        next_exp_keisan();
    } else {
        open_exp_keisan();
    }
    now_point();
    get_name.setMarkup(" " + coloured(nameColour, pro->_get_setsubi_name(no)));
    rank_text.setText(pro->textUIstr[1]);
    get_rank.setText(std::to_string(now_rank));
    get_lv.setText(std::to_string(now_lv));
    seisan_plus_keisan();
    if (now_lv >= Main::max_lv) showCapped();

    gaugePicture = &addPicture(lv_set);
    // The gauge shows the remainder within the current rank step, so it falls back to picture 0 at
    // each multiple of Main::rank_up.
    gaugePicture->setImage(cache.meter_mask(now_lv % Main::rank_up));
    gaugePicture->setX(gauge.x());
    gaugePicture->setY(gauge.y());

    iconPicture = &addPicture(icon_set);
    iconPicture->setImage(Stage::current().image("KyoukaIcon" + std::to_string(no)));
    iconPicture->centreOn();

    sparkle1 = &addPicture(*this);
    sparkle1->setImage(cache.lvupAnim1_bitmapdata(1));
    sparkle1->centreOn(icon_set.position());
    sparkle2 = &addPicture(*this);
    sparkle2->setImage(cache.lvupAnim2_bitmapdata(1));
    const Rect seisan = seisan_set.bounds();
    sparkle2->centreOn({seisan.x + seisan.width * 0.55, seisan.y + seisan.height / 2});
    rankSparkle = &addPicture(*this);
    rankSparkle->setImage(cache.rankupAnim_bitmapdata(1));
    const Rect whole = localBounds();
    rankSparkle->centreOn({whole.x + whole.width / 2, whole.y + whole.height / 2});
    for (Picture* sparkle : {sparkle1, sparkle2, rankSparkle}) sparkle->hide();
}

void GearBoard::next_exp_keisan() {
    nowExp = pro->levelPrice(myNo, now_lv);
    // At the cap the price text is left alone; both callers go on to showCapped, which clears it
    // and replaces nowExp.
    if (now_lv >= Main::max_lv) {
        max_lv_flg = 1;
        return;
    }
    showPrice();
}

void GearBoard::open_exp_keisan() {
    nowExp = openPoint;
    showPrice();
}

void GearBoard::showPrice() {
    const auto price = KUtil::getMoneyString_gazou(nowExp);
    // A locked row (level 0) shows its price in the colour of its look; an unlocked one in the plain ink.
    if (now_lv > 0) {
        shouhi_point.setText(price[1]);
    } else {
        shouhi_point.setMarkup(coloured(clickFlgChecker == 0 ? normalColour : dearColour, price[1]));
    }
    const int unit = std::stoi(price[2]);
    // The unit picture is swapped only when the unit changes. The starting value of -1 matches no
    // valid index, so the first price sets picture and position.
    if (unit != shownPriceUnit) {
        shownPriceUnit = unit;
        priceLetter->setImage(letters.at(static_cast<std::size_t>(unit)));
        // Letter 1 serves as the measure for whichever unit is shown, so the position does not
        // shift between units. With the marker at x 50 and bounds of x -2 and width 15, the
        // picture goes to 50 - 7 + 2 = 45; trunc keeps the half width whole.
        const Rect a = letters.at(1)->bounds();
        priceLetter->setPosition(
            {tani_shouhi.x() - std::trunc(a.width / 2) - a.x, tani_shouhi.y() - std::trunc(a.height / 2) - a.y});
    }
    priceLetter->show();
}

void GearBoard::now_point() {
    // nowPoint is stored without the bonus, which enters only the displayed text: 100 with a bonus
    // of 1.5 is shown as 150. The limit is applied twice because the bonus can lift a value past
    // it again.
    nowPoint = std::min(GetEnergyKeisan::output(now_lv, pro->setsubi_point(myNo), Main::rank_up), Pro::maxPower);
    get_seisan.setMarkup(KUtil::getMoneyStringMarume(std::min(nowPoint * bonus, Pro::maxPower)));
}

void GearBoard::seisan_plus_keisan() {
    const double gain = std::min(pro->nextLevelGain(myNo, now_lv), Pro::maxPower);
    const auto text = KUtil::getMoneyString_gazou(gain);
    seisan_plus.setText(plusText + text[1]);
    gainLetter->setImage(letters.at(static_cast<std::size_t>(std::stoi(text[2]))));
    const Rect a = letters.at(1)->bounds();
    gainLetter->setPosition(
        {tani_seisan.x() - std::trunc(a.width / 2) - a.x, tani_seisan.y() - std::trunc(a.height / 2) - a.y});
}

void GearBoard::showCapped() {
    seisan_plus.setText("");
    shouhi_point.setText("");
    gainLetter->hide();
    priceLetter->hide();
    max_lv_flg = 1;
    // The largest double as price makes a comparison of money against nowExp fail for any smaller
    // sum.
    nowExp = std::numeric_limits<double>::max();
    // Nothing more can be bought here: the button rests dark.
    if (kaihouFlg != 0 || now_lv > 0) _lv_fill.show();
}

void GearBoard::_mikaihou_text_vis(bool unlocked) {
    const int frame = unlocked ? unlockedFrame : lockedFrame;
    for (Clip* part : {&icon_set, &lv_set, &rank_set, &name_set, &seisan_set}) part->stopAt(frame);
    lvup.stopAt(unlocked ? unlockedFrame : lockedDearFrame);
    for (Node* node :
         std::initializer_list<Node*>{&seisan_plus, &get_seisan, &rank_text, &get_rank, &get_lv, &get_name}) {
        node->setVisible(unlocked);
    }
    // setUp may already have run showCapped; without the flag test, this would bring back the unit
    // letter beside an empty gain text.
    gainLetter->setVisible(unlocked && max_lv_flg == 0);
    // A locked row shows its lock in place of the machine.
    if (iconPicture) iconPicture->setVisible(unlocked);
    if (!unlocked) _mikaihou_text(false);
}

void GearBoard::_mikaihou_text(bool affordable) {
    lvup.stopAt(affordable ? lockedAffordableFrame : lockedDearFrame);
    const auto price = KUtil::getMoneyString_gazou(nowExp);
    shouhi_point.setMarkup(coloured(affordable ? normalColour : dearColour, price[1]));
}

void GearBoard::showAffordable(bool affordable, bool unlocked) {
    if (unlocked) {
        _lv_fill.setVisible(!affordable);
    } else {
        _lv_fill.hide();
        _mikaihou_text(affordable);
    }
}

// The result tells only whether a new rank began; the level rises either way. Neither price nor
// cap is tested here, so the caller has to do that first.
bool GearBoard::lvUpJewel() {
    const bool newRank = raiseLevel();
    Main::getInstance()->so->flush();
    return newRank;
}

bool GearBoard::raiseLevel() {
    Main& main = *Main::getInstance();
    // The level goes up before anything else, as gauge, rank, price and production below are all
    // computed from it.
    ++now_lv;
    main.so->keys().vector(IntVectorKey::lv)[static_cast<std::size_t>(myNo)] = now_lv;
    get_lv.setText(std::to_string(now_lv));
    gaugePicture->setImage(main.bitmapDataMaster->meter_mask(now_lv % Main::rank_up));

    lvupRunning = true;
    sparkle1->show();
    sparkle2->show();
    bool newRank = false;
    if (const int rank = pro->rankOf(now_lv); rank != now_rank) {
        now_rank = rank;
        get_rank.setText(std::to_string(now_rank));
        // The gain text is refreshed only on a new rank, which relies on nextLevelGain staying the
        // same for the levels within one.
        seisan_plus_keisan();
        startRankSparkle();
        newRank = true;
    }
    // A sparkle still under way runs on instead of restarting: a level bought at picture 6
    // continues with 7. Only a counter that has reached 13 goes back to 1.
    if (lvupCnt >= levelSparkleFrames) lvupCnt = 1;
    next_exp_keisan();
    now_point();
    if (now_lv >= Main::max_lv) showCapped();
    return newRank;
}

void GearBoard::startRankSparkle() {
    rankRunning = true;
    if (rankCnt >= rankSparkleFrames) rankCnt = 1;
    rankSparkle->show();
}

void GearBoard::kaihou() {
    // Flag and unlocked look come first; raiseLevel then takes the level from 0 to 1 and replaces
    // the unlock price with that of the next level.
    kaihouFlg = 1;
    _mikaihou_text_vis(true);
    (void)raiseLevel(); // the unlock saves its first level with its flags
    lvup.stopAt(unlockedFrame);
    shouhi_point.setText(KUtil::getMoneyString_gazou(nowExp)[1]);
    seisan_plus.show();
    // _set_mi_kaihou hid the gauge, and _mikaihou_text_vis does not bring it back.
    gaugePicture->show();
    // Level 1 need not start a new rank, so the big sparkle is started here in any case. If
    // raiseLevel has already started it, the second call changes nothing.
    startRankSparkle();
}

void GearBoard::_play_loop() {
    const BitmapDataMaster& cache = *Main::getInstance()->bitmapDataMaster;
    if (lvupRunning) {
        // From 1, twelve steps show pictures 2 to 13 and the thirteenth hides both sparkles. The
        // counter stays at 13 until the next level resets it. The rank sparkle below works the
        // same way up to 43.
        if (lvupCnt < levelSparkleFrames) {
            ++lvupCnt;
            sparkle1->setImage(cache.lvupAnim1_bitmapdata(lvupCnt));
            sparkle2->setImage(cache.lvupAnim2_bitmapdata(lvupCnt));
        } else {
            lvupRunning = false;
            sparkle1->hide();
            sparkle2->hide();
        }
    }
    if (rankRunning) {
        if (rankCnt < rankSparkleFrames) {
            ++rankCnt;
            rankSparkle->setImage(cache.rankupAnim_bitmapdata(rankCnt));
        } else {
            rankRunning = false;
            rankSparkle->hide();
        }
    }
}

void GearBoard::_remove() {
    for (Picture* picture : {gaugePicture, gainLetter, priceLetter, sparkle1, sparkle2, rankSparkle}) {
        // The pictures are still null if the row was never set up. Afterwards the model pointer is
        // null and the letters are gone, so no figure may be recalculated.
        if (picture) picture->setImage(nullptr);
    }
    letters.clear();
    pro = nullptr;
}

} // namespace vellmoor
