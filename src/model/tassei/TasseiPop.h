#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"
#include "runtime/display/TextField.h"
#include "runtime/services/Clock.h"

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

class Main;
class MyScroll;

/// One achievement category in the list: its icon, the goal sentence, progress as counter and goal, a meter from
/// the previous goal to the next, the reward of the next level and a claim button; a clear stamp once its last level
/// is claimed.
class Tassei_shosai final : public Clip {
public:
    using ClaimHandler = std::function<void(const PointerEvent&)>;

    Tassei_shosai();

    void _start_set(int n, std::string first, std::string second, std::string slash);
    void _set(ClaimHandler handler, double counter, double goal, double previousGoal);
    void _update_set(double goal, double previousGoal);
    void _update_set_num(double counter);
    void _get_houshu(const std::string& reward);
    void _clear_set();

    [[nodiscard]] bool cleared() const { return _clear.visible(); }

private:
    enum class Look { none, notClaimable, claimable };
    void _text_and_button(double n, double g);
    void _toOk(const PointerEvent& event);

    Main& main;
    Node& _icon = child<Node>("_icon");
    Node& _mini_icon = child<Node>("_mini_icon");
    Node& _meter = child<Node>("_meter");
    TextField& _setsumei = text("_setsumei");
    TextField& _tassei_text = text("_tassei_text");
    TextField& _houshu_text = text("_houshu_text");
    Clip& toOk = clip("toOk");
    Clip& _clear = clip("_clear");
    Clip& _waku = clip("_waku");

    int myNo = 0;
    double jouken_num = std::numeric_limits<double>::quiet_NaN();
    double now_num = 0;
    double back_jouken = 0;
    std::string get_str1, get_str2, slash_str;
    ClaimHandler kanryo_pop;
    Look button_switch_flg = Look::none;
    std::shared_ptr<Picture> icon, rewardIcon, meter;
};

/// The achievements list: a masked, drag-scrolled column of the ten categories, refreshed once a second, which
/// hands a claim to the scene and applies it once the claim popup has closed.
class TasseiPop final : public Clip {
public:
    static constexpr int max_tassei = 10;

    TasseiPop();
    ~TasseiPop() override;

    void _initialize(Tassei_shosai::ClaimHandler claim, std::function<void()> giftTexts);
    void _play_loop();
    void _kanryou_close(int c);
    void _remove();

    [[nodiscard]] Tassei_shosai& row(int n) const { return *get_shosai[static_cast<std::size_t>(n)]; }

private:
    void fetchGoals();

    Main& main;
    Node& _masker = child<Node>("_masker");
    Clip& _container = clip("_container");
    double startY = 0;
    std::array<Tassei_shosai*, max_tassei + 1> get_shosai{};
    std::vector<double> tassei_jouken, back_tassei_jouken;
    std::unique_ptr<MyScroll> scroll;
    Tassei_shosai::ClaimHandler claimHandler;
    std::function<void()> giftTexts;
    Milliseconds now_timer = 0;
};

} // namespace vellmoor
