#pragma once

#include "model/economy/GetEnergy.h"
#include "model/economy/TasseiChecker.h"
#include "runtime/services/Clock.h"
#include "system/util/OneBased.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vellmoor {

class SaveKeys;
class TextManager;

/// The main scene that was built last.
enum class MainScene { none = 0, powerRoom = 1, town = 2, achievements = 3 };

/// A request for the ending movie.
enum class EndingRequest { none = 0, first = 1, replay = 2 };

/// The game's fixed rules that the model applies. The document object holds them and hands them over.
struct GameConstants {
    double max_houchi_time; // seconds of idle earnings at most
    int houchi_minutes;     // seconds away from which the idle-earnings popup is offered
    int max_lv;
    int rank_up;
};

/// What the model is given by the document object that owns it.
struct ProServices {
    SaveKeys& keys;
    /// Writes the save store out.
    std::function<void()> flush;
    const Clock& clock;
    /// The shipped tables, read at start-up.
    const TextManager& texts;
    /// Whether the full-screen interstitial advert is showing.
    std::function<bool()> interstitialShowing;
    GameConstants constants;
};

/// The economy model: the model clock, the power held, the balance tables, production, prices, gifts, town
/// bonuses, rewards and achievements, and the built-in texts. One lives as long as the app.
///
/// Every change of power goes through `shoji_point(double)`, which caps it and raises `okane_hendouFlg` when the
/// amount moved noticeably; the header clears the flag when it repaints.
class Pro {
public:
    static constexpr double maxPower = 9.99999e77;
    static constexpr double loginInterval = 72000000; // 20 hours, in milliseconds
    static constexpr double startingPower = 200;

    explicit Pro(ProServices services);
    Pro(const Pro&) = delete;
    Pro& operator=(const Pro&) = delete;
    ~Pro();

    /// Builds every table from the shipped texts, then counts a login when one is due. Throws a `TextTableError`
    /// naming the faulty file and line before anything is changed when a table cannot be used.
    void onCompleteLoader();

    // Clock, power and production.

    /// Starts production from the saved `timer`.
    void _set();
    /// A production step: pays the whole seconds since the last payment, only a tenth of it while the interstitial
    /// shows. Returns the whole payment, 0 when nothing was paid.
    double _play_loop();
    /// The production step while the cheese gift runs: the payment times its factor, always in full.
    double _bonus_play_loop();
    /// Credits the time since the saved `timer`, up to three hours, at the current production. True when at least a
    /// minute was away; the amount is in `_houchi_get_energy`.
    bool houchi_get_money();
    /// Credits `seconds` of production and returns the amount, for showing only.
    double _kyousei_get(double seconds);
    void _hasseiryou_bonus_update();
    /// The production bonus: town production bonus times the achievements' production multiplier.
    [[nodiscard]] double _hasseiryou_bonus_check() const;
    /// Machine `no` was unlocked or levelled up; its new level is stored.
    void _g_point_update_shitei(int no);
    /// Writes the clock and the power into the save data, without flushing.
    void _gamen_idou();
    /// What every flush writes first: the power held and, once the time since the saved clock has been credited, the
    /// clock. Before that credit the saved clock stays as it is, so that the absence it measures is still paid.
    void writeRunningState();

    [[nodiscard]] double shoji_point() const { return _shoji_point; }
    void shoji_point(double value);

    // Machines.

    [[nodiscard]] double setsubi_kaihou(int no) const { return setsubi_status[no][1]; }
    [[nodiscard]] double setsubi_exp(int no) const { return setsubi_status[no][2]; }
    [[nodiscard]] double setsubi_exp_bairitsu(int no) const { return setsubi_status[no][3]; }
    [[nodiscard]] double setsubi_point(int no) const { return setsubi_status[no][4]; }
    [[nodiscard]] const std::string& _get_setsubi_name(int no) const { return textNameSetsumei[1][no]; }
    [[nodiscard]] const std::string& _get_setsubi_setsumei(int no) const { return textNameSetsumei[2][no]; }
    /// The price of machine `no`'s level `level` + 1, capped; the largest double when no further level is sold.
    [[nodiscard]] double levelPrice(int no, int level) const;
    /// The rank of a level: 1 below 25, then one more per 25 levels.
    [[nodiscard]] int rankOf(int level) const;
    /// The output that one more level adds within the level's rank, with the production bonus.
    [[nodiscard]] double nextLevelGain(int no, int level) const;

    // Gifts, by skill number k: 1 power, 2 cheese, 3 touch.

    double _esa_bonus_update(int level);
    /// Also kept as the factor of the cheese-gift production step.
    double _energy_bonus_update(int level);
    double _tap_bonus_update(int level);
    [[nodiscard]] double _skill_now_checker(int k, int level) const;
    [[nodiscard]] double _skill_bairitsu_checker(int k, int level) const;
    [[nodiscard]] double _skill_exp(int k, int level) const;
    /// Pays for the next level when the power suffices. The caller stores the level.
    bool _skill_kau(int k, int level);

    /// Power per tap, before the touch gift.
    [[nodiscard]] double tap_point_keisan() const;
    /// The factor that the next town-bonus step of `kind` (1 gift, 2 production, 3 tap) brings from `level`.
    [[nodiscard]] double _machi_bairitsu_checker(int kind, int level) const;

    /// Seconds of production that a completed video pays with `n` machines unlocked.
    [[nodiscard]] double _douga_byou(int n) const;
    /// What `seconds` of production are worth now; nothing is credited.
    [[nodiscard]] double _douga_point_keisan(double seconds);
    /// A video watched to the end: credits `seconds` of production, starts the wait for the next video at `waitStart`
    /// on the model clock and counts the video for the achievements. Whatever scene stands, or none: the caller shows
    /// it. Saved by the next flush, as every reward is. Returns the amount credited.
    double payVideo(double seconds, double waitStart);
    /// The model clock now, in milliseconds, whether or not production has stepped it.
    [[nodiscard]] double clockNow() const;
    /// The number of unlocked machines.
    [[nodiscard]] int unlockedMachines() const;
    /// Stores the unlock of machine `no` in the save data, without flushing: its flag, the store-review request that
    /// the fifth and later machines raise, and the tutorial's step past its first unlock. True when the tutorial moved
    /// on. The unlock's level is the caller's, and one flush saves them together.
    bool recordUnlock(int no);

    /// Counts a login once 20 hours of model clock have passed since the last one.
    void _login_checker();

    // Achievements.

    void _tassei_update_lvup();
    void _tassei_skill_use_update(int k);
    void _tassei_update_tap(double tapCnt, double tapGet);
    void _douga_saisei();
    [[nodiscard]] OneBased<double> _tassei_set_jouken() const;
    [[nodiscard]] OneBased<double> _tassei_set_back_jouken() const;
    [[nodiscard]] std::vector<double>& _tassei_set_now();
    [[nodiscard]] const OneBased<int>& _tassei_set_max() const;
    /// Claims category `c`'s next level: pays an hours reward, applies a production multiplier, and flushes.
    void _tassei_clear(int c);
    /// What claiming category `c`'s next level gives, for the list (`kanryou_pop_flg` 0) or the claim popup (1).
    [[nodiscard]] std::string _check_tassei_reward(int c, int kanryou_pop_flg = 0);
    /// Per category, [1] the words before the goal and [2] those after it.
    [[nodiscard]] OneBased<OneBased<std::string>> _tassei_str() const;

    // State that other classes read, and the scene number and requests that they set.

    std::unique_ptr<TasseiChecker> tassei_checker;
    double PlayTimer = 0;
    double base_timer = 0;
    /// The title asks the power room to open behind the steam curtain once.
    bool once_pushu_flg = false;
    OneBased<OneBased<double>> setsubi_status;
    OneBased<OneBased<double>> machi_bonus;
    OneBased<double> charge_kingaku;
    MainScene now_scene = MainScene::none;
    EndingRequest _ending_flg = EndingRequest::none;
    double _houchi_get_energy = 0;
    /// Milliseconds since launch at the last production step, or at the last credit of a time away.
    Milliseconds instanceGetTimer = 0;
    double _skill_energy_bonus = 1;
    double memento_sp = 0.1;
    bool okane_hendouFlg = false;
    OneBased<OneBased<std::string>> textNameSetsumei;
    const OneBased<std::string>& textSkillstr;
    const OneBased<std::string>& textUIstr;
    const OneBased<std::string>& _machi_setsumei;
    const OneBased<std::string>& tweet_text;
    const OneBased<std::string>& _tutorial_mes;
    const OneBased<std::string>& _tassei_kouka_text;
    /// Extra seconds of a video reward by the number of unlocked machines, 0..18.
    static constexpr std::array<int, 19> douga_points{0,    180,  360,  600,  840,  1080, 1380, 1680, 2040, 2400,
                                                      2760, 3180, 3600, 4140, 4620, 5220, 5820, 6480, 7200};
    OneBased<OneBased<double>> gift_esa, gift_houchi, gift_tap;
    /// The first restoration level of each scenery page, counted from 0; 99 closes the last page.
    static constexpr std::array<int, 6> fukkou_vec{1, 4, 7, 10, 13, 99};
    /// The highest level of each gift: its table's rows.
    OneBased<int> skill_max_lv = OneBased<int>(3);
    GetEnergy g_point;

private:
    void refreshClock();
    void creditProduced(double amount);
    [[nodiscard]] const OneBased<OneBased<double>>& giftTable(int k) const;
    [[nodiscard]] double giftMultiplier(int k) const;
    [[nodiscard]] double giftValue(int k, int level) const;
    [[nodiscard]] double townBonus(int kind) const;
    [[nodiscard]] int townBonusLevel(int kind) const;

    SaveKeys& keys;
    std::function<void()> flush;
    const Clock& clock;
    const TextManager& texts;
    std::function<bool()> interstitialShowing;
    GameConstants constants;
    double _shoji_point = 0;
    /// Whether the time since the saved `timer` has been credited since launch.
    bool absencePaid = false;
};

} // namespace vellmoor
