#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Node.h"
#include "runtime/display/Picture.h"
#include "runtime/display/TextField.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vellmoor {

class Main;

/// The top bar of the three main scenes: the power held, the income of the latest payment, up to three stacked gift
/// logs, the rewarded-video button with its cool-down, the settings, help and ending buttons, the tutorial box and
/// the charging light.
///
/// Its tick is the game's production clock: every `_play_loop` or `_bonus_play_loop` runs the model's production
/// step, so production is paid only while a scene ticks the bar. Apart from the video cool-down it holds no rule of
/// the game; its buttons call the four handlers that the scene gives `_set`.
class Header final : public Clip {
public:
    using Handler = std::function<void()>;
    /// Gift logs by item number.
    enum Log { cheeseLog = 1, touchLog = 2, powerLog = 3 };

    Header();
    ~Header() override;

    /// Registers the buttons, shows the ending button once the town is whole, and starts the video countdown.
    void _set(Handler option, Handler video, Handler help, Handler ending);
    /// The plain tick; true when the points were repainted.
    bool _play_loop();
    /// The tick while the cheese gift runs; true when the points were repainted.
    bool _bonus_play_loop();
    void _skill_text_play_loop(int energy_time, int tap_time, int esa_time = 0);
    void _skill_energy_text_set(int sec);
    void _skill_tap_text_set(int sec);
    void _skill_esa_text_set(const std::string& get_text);
    /// Stacks the log slots from `top` down, in the bar's coordinates, keeping their spacing: for a host whose own
    /// panel stands where the art stacks them. A log that holds a slot moves with it.
    void placeLogsFrom(double top);
    void _energy_text_update(double bairitsu);
    void _tap_text_update(double bairitsu);
    /// A video was paid: shows the wait that the model started, from its full length.
    void douga_reset();
    void _charging_light();
    void _tutorial_mes_change(int get_no);
    void _tutorial_loop(int _stop_flg = 0);
    /// One fade-out step of the tutorial box; true once it is invisible.
    bool _tutorial_end();
    void _tuto_button_off();
    void _tuto_button_on();
    void _end_on() { _end_flg = true; }
    void _remove();

    /// 1 while a video may be watched, 0 while the cool-down runs.
    int mireruFlg = 0;

    /// Log timeline: sliding in from 2, resting in view before 13, sliding out from 13, out of view at 22.
    static constexpr int logInFrame = 2;
    static constexpr int logOutFrame = 13;
    static constexpr int logGoneFrame = 22;
    static constexpr int lightStartFrame = 1;
    static constexpr int lightRestartFrame = 20;
    static constexpr int lightParkedFrame = 21;
    static constexpr double maxAmount = 9.99999e77;

private:
    bool tick(bool bonus);
    void repaint();
    void countdownStep();
    void writeCountdown(double elapsed, bool force);
    void bringIn(int log, const std::string& line);
    void freeSlot(int log);
    [[nodiscard]] std::string timedLine(int log, int seconds) const;
    [[nodiscard]] Clip& logClip(int log) const { return *skill_log_vec[static_cast<std::size_t>(log)]; }
    [[nodiscard]] TextField& logText(int log) const;

    Main& main;
    Clip& plate = clip("plate");
    Clip& shoji_point_text = clip("shoji_point_text");
    TextField& pointsText = text("shoji_point_text._in");
    Clip& _byoukan = clip("shoji_point_text._byoukan");
    TextField& incomeText = text("shoji_point_text._byoukan._in._text");
    Clip& light = clip("shoji_point_text.light");
    Clip& douga = clip("douga");
    Clip& dougaFace = clip("douga._in");
    TextField& minText = text("douga._in._min");
    TextField& secText = text("douga._in._sec");
    Clip& toOption = clip("toOption");
    Clip& toHelp = clip("toHelp");
    Clip& toEd = clip("toEd");
    Clip& _tutorial = clip("_tutorial");
    TextField& tutorialText = text("_tutorial._in_text");

    std::array<Clip*, 4> skill_log_vec{};
    std::array<int, 4> log_pos_vec{};
    std::array<int, 4> kanri_no{};
    std::array<bool, 4> skill_flg_vec{};
    std::array<std::shared_ptr<Picture>, 4> icons;

    double max_hun = 0;
    double back_time = 0;
    int back_sec = -1;
    int back_min = -1;
    std::string energy_text;
    std::string tap_text;
    std::string esa_text, nokoribyou_text1, nokoribyou_text2, kakutoku_text, _byoukan_str;
    int _tuto_num = 0;
    enum class TutorialBox { idle, fadingOut, swapping, fadingIn };
    TutorialBox _mes_change_flg = TutorialBox::idle;
    double _tuto_mes_posY = 0;
    bool _end_flg = false;
    bool registered = false;
};

} // namespace vellmoor
