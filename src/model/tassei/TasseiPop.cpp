/*
 * Shows the achievements as a scrolling list of rows, each with a counter, a goal, a meter and a
 * claim button. The list reads counters, goals and ranks from the model and the save data and
 * pushes them into the rows: all at the start, the counters again once per refresh period, and a
 * single row after a claim. A row keeps the values it last painted and uses them both to skip
 * needless repaints and to judge a tap. Categories count from 1, so slot 0 of the tables stays
 * unused.
 */
#include "model/tassei/TasseiPop.h"

#include <algorithm>

#include "model/economy/Pro.h"
#include "model/tassei/TasseiIcons.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/input/MyClickManager.h"
#include "system/input/MyScroll.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"
#include "system/util/Numbers.h"

namespace vellmoor {

namespace {
const SymbolClass<Tassei_shosai> rowBinding("Tassei_shosai");
const SymbolClass<TasseiPop> listBinding("TasseiPop");

constexpr Milliseconds refreshPeriod = 1000;
constexpr const char* goalColour = "#ea5514";
constexpr int fullMeter = 100;

/// Categories 2 and 4 count power, and show it with its unit letter.
bool countsPower(int category) {
    return category == 2 || category == 4;
}
} // namespace

Tassei_shosai::Tassei_shosai() : Clip("Tassei_shosai"), main(*Main::getInstance()) {
    for (Node* decor : {static_cast<Node*>(&_setsumei), static_cast<Node*>(&_tassei_text),
                        static_cast<Node*>(&_houshu_text), static_cast<Node*>(&_clear), static_cast<Node*>(&_waku)}) {
        decor->setTakesInput(false);
    }
    toOk.setChildrenTakeInput(false);
    _clear.hide();
}

// Must run before `_set`, whose painting needs the meter picture, the sentence parts and the
// category number made here. The markers in the art serve as positions: each picture is centred on
// its marker.
void Tassei_shosai::_start_set(int n, std::string first, std::string second, std::string slash) {
    myNo = n;
    auto& stage = Stage::current();
    const auto place = [this](ImagePtr image, const Node& marker) {
        auto picture = std::make_shared<Picture>(std::move(image));
        picture->setTakesInput(false);
        picture->centreOn(marker.position());
        addChild(picture);
        return picture;
    };
    icon = place(stage.image(tasseiCategoryIcons[static_cast<std::size_t>(n)]), _icon);
    rewardIcon = place(stage.image(tasseiRewardIcon(n)), _mini_icon);
    meter = place(main.bitmapDataMaster->meterTassei_mask(0), _meter);
    get_str1 = std::move(first);
    get_str2 = std::move(second);
    slash_str = std::move(slash);
    // The pictures were added after the art and so lie above it; raising the text and the clear
    // mark brings them back on top of the meter.
    _tassei_text.raise();
    _clear.raise();
}

// `back_jouken` is set before painting because the meter is measured from it, while `jouken_num`
// and `now_num` follow afterwards: `_text_and_button` compares the new goal with the old
// `jouken_num` to decide whether the sentence must be rewritten.
void Tassei_shosai::_set(ClaimHandler handler, double counter, double goal, double previousGoal) {
    auto& taps = *main.myClickManager;
    taps.addEventListener(toOk, [this](const PointerEvent& event) { _toOk(event); });
    taps.setKey(toOk, myNo);
    taps.setKeySUB(toOk, myNo);
    back_jouken = previousGoal;
    kanryo_pop = std::move(handler);
    _text_and_button(counter, goal);
    jouken_num = goal;
    now_num = counter;
}

// Used after a claim. With the goal going from 100 to 500, `jouken_num` is still 100 during the
// painting, so the sentence is rewritten; storing 500 first would leave the old goal standing in
// it.
void Tassei_shosai::_update_set(double goal, double previousGoal) {
    back_jouken = previousGoal;
    _text_and_button(now_num, goal);
    jouken_num = goal;
}

// The goal passed on is the stored one, so only the counter text, the meter and perhaps the button
// change.
void Tassei_shosai::_update_set_num(double counter) {
    if (counter == now_num) return;
    _text_and_button(counter, jouken_num);
    now_num = counter;
}

void Tassei_shosai::_text_and_button(double n, double g) {
    auto& taps = *main.myClickManager;
    const bool reached = n >= g;
    // The meter covers the stretch between the previous goal and the next: from 100 to 500, a
    // counter of 200 gives (200 - 100) / (500 - 100) * 100 = 25. A reached goal takes the full
    // meter without the division, so a counter beyond the goal cannot exceed 100.
    const int step = reached ? fullMeter : toInt32((n - back_jouken) / (g - back_jouken) * 100);
    meter->setImage(main.bitmapDataMaster->meterTassei_mask(step));
    const Look look = reached ? Look::claimable : Look::notClaimable;
    // Brightness is passed to the click manager only when the look flips, not at every counter
    // change. An unclaimable button has the same -0.6 at rest and pressed, so a press shows no
    // reaction.
    if (look != button_switch_flg) {
        taps.setDefaultMeido(toOk, reached ? 0 : -0.6);
        taps.setDownMeido(toOk, reached ? -0.3 : -0.6);
        button_switch_flg = look;
    }
    const bool newGoal = !(g == jouken_num);
    if (countsPower(myNo)) {
        _tassei_text.setMarkup(KUtil::getMoneyStringMarume(n, 0) + slash_str + KUtil::getMoneyStringMarume(g, 0));
        if (newGoal) {
            _setsumei.setMarkup(get_str1 + "<font color = '" + goalColour + "'>" + KUtil::getMoneyStringMarume(g) +
                                "</font>" + get_str2);
        }
    } else {
        _tassei_text.setText(decimalText(n) + slash_str + decimalText(g));
        if (newGoal) {
            _setsumei.setMarkup(get_str1 + "<font color = '" + goalColour + "'>" + decimalText(g) + "</font>" +
                                get_str2);
        }
    }
}

void Tassei_shosai::_get_houshu(const std::string& reward) {
    _houshu_text.setMarkup(reward);
}

void Tassei_shosai::_clear_set() {
    _clear.show();
    _clear.playFrom(1);
    for (Node* gone : {static_cast<Node*>(&toOk), static_cast<Node*>(&_houshu_text), static_cast<Node*>(&_waku)}) {
        gone->hide();
    }
    if (rewardIcon) rewardIcon->hide();
}

// The dimmed button still receives taps, so the claim is checked here against the values last
// painted: goal 100 with counter 99 is ignored, with counter 100 it goes to the handler.
void Tassei_shosai::_toOk(const PointerEvent& event) {
    if (jouken_num > now_num) return;
    if (kanryo_pop) kanryo_pop(event);
}

TasseiPop::TasseiPop() : Clip("TasseiPop"), main(*Main::getInstance()) {
    setTakesInput(false);
    // On a taller screen the bars move apart to its edges, and the list's window fills the room between them.
    const double extra = main.displayHeight - Main::stageHeight;
    // The lower bound of 1 keeps the division below from dividing by zero. With a window 800 high
    // and 100 extra, the scale becomes 900 / 800 = 1.125, and mask and list both move up by 50.
    const double height = std::max(1.0, _masker.height());
    _masker.moveBy(0, -extra / 2);
    _masker.setScaleY((height + extra) / height);
    _container.moveBy(0, -extra / 2);
    startY = _container.y();
    for (const char* name : {"dummy1", "dummy2"}) {
        if (auto* node = _container.findChild(name)) node->setTakesInput(false);
    }
    if (scroll) scroll->_remove();
    _container.setY(startY);
    _container.setMask(&_masker);
    scroll = std::make_unique<MyScroll>(_container, Stage::current());
    scroll->_start();
    now_timer = main.platform.clock.uptime();
}

TasseiPop::~TasseiPop() = default;

// Copies both goal tables with one slot more than there are categories, so a category number is
// its own index. Called again after each claim.
void TasseiPop::fetchGoals() {
    const auto next = main.pro->_tassei_set_jouken();
    const auto previous = main.pro->_tassei_set_back_jouken();
    tassei_jouken.assign(max_tassei + 1, 0);
    back_tassei_jouken.assign(max_tassei + 1, 0);
    for (int k = 1; k <= max_tassei; ++k) {
        tassei_jouken[static_cast<std::size_t>(k)] = next[k];
        back_tassei_jouken[static_cast<std::size_t>(k)] = previous[k];
    }
}

void TasseiPop::_initialize(Tassei_shosai::ClaimHandler claim, std::function<void()> gifts) {
    claimHandler = std::move(claim);
    giftTexts = std::move(gifts);
    fetchGoals();
    const auto sentences = main.pro->_tassei_str();
    const std::string slash = main.pro->textUIstr[20];
    const auto& max = main.pro->_tassei_set_max();
    const auto& rank = main.so->keys().vector(IntVectorKey::tassei_bonus);
    const auto& now = main.pro->_tassei_set_now();
    for (int k = 1; k <= max_tassei; ++k) {
        auto& shosai = _container.child<Tassei_shosai>("_shosai" + std::to_string(k));
        get_shosai[static_cast<std::size_t>(k)] = &shosai;
        shosai._start_set(k, sentences[k][1], sentences[k][2], slash);
        const auto slot = static_cast<std::size_t>(k);
        // Every row is set up in full, finished ones too; `_clear_set` then hides the button and
        // reward of those whose rank has reached the maximum, for example rank 5 of 5.
        shosai._set(claimHandler, now[slot], tassei_jouken[slot], back_tassei_jouken[slot]);
        if (rank[slot] < max[k]) {
            shosai._get_houshu(main.pro->_check_tassei_reward(k));
        } else {
            shosai._clear_set();
        }
    }
}

void TasseiPop::_play_loop() {
    if (scroll) scroll->play_loop();
    const Milliseconds at = main.platform.clock.uptime();
    // Scrolling runs in each step, but the counters wait until a full period has passed since the
    // last refresh.
    if (at - now_timer < refreshPeriod) return;
    const auto& max = main.pro->_tassei_set_max();
    const auto& rank = main.so->keys().vector(IntVectorKey::tassei_bonus);
    const auto& now = main.pro->_tassei_set_now();
    for (int k = 1; k <= max_tassei; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // Finished rows are passed over; they keep the counter painted in `_initialize` or at
        // their last update.
        if (rank[slot] < max[k] && get_shosai[slot]) get_shosai[slot]->_update_set_num(now[slot]);
    }
    now_timer = at;
}

// The claim is booked in the model first, and goals, rank and reward are read after it, so the row
// shows the next level and not the one just claimed. A number outside 1 to `max_tassei` changes
// nothing.
void TasseiPop::_kanryou_close(int c) {
    if (c <= 0 || c > max_tassei) return;
    main.pro->_tassei_clear(c);
    fetchGoals();
    // Categories 7 and 8 reward the cheese and touch gift multipliers, so the texts showing those
    // factors have to be renewed.
    if ((c == 7 || c == 8) && giftTexts) giftTexts();
    const auto slot = static_cast<std::size_t>(c);
    auto& shosai = row(c);
    if (main.so->keys().vector(IntVectorKey::tassei_bonus)[slot] < main.pro->_tassei_set_max()[c]) {
        shosai._update_set(tassei_jouken[slot], back_tassei_jouken[slot]);
        shosai._get_houshu(main.pro->_check_tassei_reward(c));
    } else {
        shosai._clear_set();
    }
}

// Dropping the scroller leaves a null pointer, which `_play_loop` checks for; clearing the
// handlers releases whatever they captured.
void TasseiPop::_remove() {
    if (scroll) scroll->_remove();
    scroll.reset();
    claimHandler = nullptr;
    giftTexts = nullptr;
}

} // namespace vellmoor
