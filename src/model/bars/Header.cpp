/*
 * Lays out the top bar and, on each tick, runs the model's production step, advances the video
 * countdown and repaints the points when the model flags a change. Gift logs take a separate path:
 * the _skill setters bring a log into a free slot, and _skill_text_play_loop counts it down,
 * slides it out and frees the slot. The tutorial box is a small fade machine driven by
 * _tutorial_loop. Call _set before ticking, since it supplies the countdown's start and length.
 */
#include "model/bars/Header.h"

#include "model/economy/Pro.h"
#include "runtime/display/Stage.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"
#include "system/util/Numbers.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {

namespace {
const SymbolClass<Header> binding("Header");

constexpr double tutorialFade = 0.05;
constexpr double dimmed = -0.3;
/// Messages 6 and 7 belong to the town view and stand lower, clear of its scenery.
constexpr double townMessageDrop = 100;
constexpr int townComplete = 17;
constexpr double moveAwayStep = 5;

std::string twoDigits(int value) {
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

// Limits what is displayed; tick stores the points uncapped.
double capped(double amount) {
    return std::min(amount, Header::maxAmount);
}
} // namespace

Header::Header() : Clip("Header"), main(*Main::getInstance()) {
    setTakesInput(false);
    setChildrenTakeInput(true);
    for (Node* decor : {static_cast<Node*>(&shoji_point_text), static_cast<Node*>(&_tutorial)}) {
        decor->setTakesInput(false);
        if (auto* holder = dynamic_cast<Container*>(decor)) holder->setChildrenTakeInput(false);
    }
    for (Clip* button : {&toOption, &toHelp, &toEd, &douga}) button->setChildrenTakeInput(false);
    if (auto* area = douga.findChild("kakudai")) {
        area->hide();
        douga.setHitArea(area);
    }

    skill_log_vec[cheeseLog] = &clip("skill_text_energy");
    skill_log_vec[touchLog] = &clip("skill_text_tap");
    skill_log_vec[powerLog] = &clip("skill_text_esa");

    // Taller screens than the layout push the bar's contents up to the screen's top edge.
    const double shift = (main.displayHeight - Main::stageHeight) / 2.0;
    for (Node* part : {static_cast<Node*>(&plate), static_cast<Node*>(&shoji_point_text), static_cast<Node*>(&toOption),
                       static_cast<Node*>(&douga), static_cast<Node*>(&toHelp), static_cast<Node*>(&toEd),
                       static_cast<Node*>(&_tutorial)}) {
        part->moveBy(0, -shift);
    }
    // Taken after the shift, since _tutorial_mes_change places the box relative to it.
    _tuto_mes_posY = _tutorial.y();

    const auto& ui = main.pro->textUIstr;
    esa_text = ui[6];
    nokoribyou_text1 = ui[8];
    nokoribyou_text2 = ui[9];
    kakutoku_text = ui[10];
    _byoukan_str = ui[29];
    _byoukan.stopAt(1);
    incomeText.setMarkup(KUtil::getMoneyString(0) + _byoukan_str);
    repaint();

    static constexpr std::array<const char*, 4> iconNames{"", "TasseiGet4", "TasseiGet5", "TasseiGet3"};
    auto& stage = Stage::current();
    for (int log = cheeseLog; log <= powerLog; ++log) {
        Clip& clip = logClip(log);
        clip.setTakesInput(false);
        clip.setChildrenTakeInput(false);
        clip.moveBy(0, -shift);
        // Read after the move. The entry is this log's own height here, but from now on the index
        // means a slot, so slot 2 starts where the art puts log 2.
        log_pos_vec[static_cast<std::size_t>(log)] = static_cast<int>(clip.y());
        Clip& inner = clip.clip("_in");
        const Node& marker = inner.child<Node>("_pos");
        auto icon = std::make_shared<Picture>(stage.image(iconNames[static_cast<std::size_t>(log)]));
        icon->setTakesInput(false);
        icon->setScale(0.62);
        icon->centreOn(marker.position());
        inner.addChild(icon);
        icons[static_cast<std::size_t>(log)] = icon;
        // Parked past logOutFrame, so the first bringIn slides the log in.
        clip.stopAt(logGoneFrame);
    }
    light.stopAt(lightParkedFrame);
    light.hide();
    tutorialText.setText("");
    // The box stays out of sight until a tutorial selects its first message.
    _tutorial.setAlpha(0);
}

Header::~Header() = default;

TextField& Header::logText(int log) const {
    return logClip(log).text("_in._in_text");
}

void Header::_set(Handler option, Handler video, Handler help, Handler ending) {
    auto& taps = *main.myClickManager;
    taps.addEventListener(toOption, [option = std::move(option)](const PointerEvent&) { option(); });
    taps.addEventListener(douga, [video = std::move(video)](const PointerEvent&) { video(); });
    taps.addEventListener(toHelp, [help = std::move(help)](const PointerEvent&) { help(); });
    if (main.so->keys().get(IntKey::fukkou_lv) >= townComplete) {
        toEd.show();
        toEd.setTakesInput(true);
        taps.addEventListener(toEd, [ending = std::move(ending)](const PointerEvent&) { ending(); });
    } else {
        toEd.hide();
        toEd.setTakesInput(false);
    }
    registered = true;

    max_hun = Main::douga_minutes;
    mireruFlg = 0;
    back_time = main.so->keys().get(DoubleKey::douga_backTime);
    const double elapsed = main.pro->PlayTimer - back_time;
    if (elapsed < max_hun) {
        dougaFace.stopAt(2);
        writeCountdown(elapsed, true);
    } else {
        dougaFace.stopAt(1);
        mireruFlg = 1;
    }
}

bool Header::_play_loop() {
    return tick(false);
}

bool Header::_bonus_play_loop() {
    return tick(true);
}

// A leaving bar runs neither production nor the countdown. When nothing was paid, the last income
// stays on view. okane_hendouFlg is consumed here: the points are repainted and stored, then the
// flag is cleared, so a later reader learns of the change from the return value alone.
bool Header::tick(bool bonus) {
    if (_end_flg) {
        moveBy(0, -moveAwayStep);
        return false;
    }
    const double paid = bonus ? main.pro->_bonus_play_loop() : main.pro->_play_loop();
    countdownStep();
    if (paid > 0) incomeText.setMarkup(KUtil::getMoneyString(capped(paid)) + _byoukan_str);
    if (!main.pro->okane_hendouFlg) return false;
    repaint();
    main.so->keys().set(DoubleKey::shoji_point, main.pro->shoji_point());
    main.pro->okane_hendouFlg = false;
    return true;
}

void Header::repaint() {
    pointsText.setMarkup(KUtil::getMoneyString(capped(main.pro->shoji_point())));
}

// Times are in milliseconds, hence the 0.001: max_hun 100000 with 35000 elapsed leaves 65 seconds,
// written as 01 and 05. Text is set when the second changes, not on each tick; force writes both
// fields for a countdown just set up, whatever was shown last.
void Header::writeCountdown(double elapsed, bool force) {
    const double remaining = (max_hun - elapsed) * 0.001;
    const int minutes = toInt32(remaining / 60);
    const int seconds = toInt32(std::fmod(remaining, 60));
    if (force || seconds != back_sec) {
        secText.setText(twoDigits(seconds));
        if (force || minutes != back_min) minText.setText(twoDigits(minutes));
        back_sec = seconds;
        back_min = minutes;
    }
}

void Header::countdownStep() {
    if (mireruFlg != 0) return;
    const double elapsed = main.pro->PlayTimer - back_time;
    if (elapsed < max_hun) {
        writeCountdown(elapsed, false);
    } else {
        dougaFace.stopAt(1);
        mireruFlg = 1;
    }
}

void Header::douga_reset() {
    // The model must have stored the new start time before this call, as it is read back from the
    // save keys.
    back_time = main.so->keys().get(DoubleKey::douga_backTime);
    mireruFlg = 0;
    dougaFace.stopAt(2);
    writeCountdown(0, true);
}

// The opening words are what the matching update method stored last, so that method has to run
// before the log is brought in.
std::string Header::timedLine(int log, int seconds) const {
    return (log == cheeseLog ? energy_text : tap_text) + nokoribyou_text1 + std::to_string(seconds) + nokoribyou_text2;
}

void Header::_energy_text_update(double bairitsu) {
    energy_text = main.pro->textUIstr[4] + decimalText(bairitsu) + main.pro->textUIstr[7];
}

void Header::_tap_text_update(double bairitsu) {
    tap_text = main.pro->textUIstr[5] + KUtil::getMoneyStringJP(bairitsu) + main.pro->textUIstr[7];
}

// A log that is leaving or gone slides in again; one still in view just gets the new text. Without
// a slot it takes the lowest free one and that slot's height: with touchLog in slot 1, cheeseLog
// goes to slot 2.
void Header::bringIn(int log, const std::string& line) {
    Clip& clip = logClip(log);
    if (clip.frame() > logOutFrame) clip.playFrom(logInFrame);
    logText(log).setText(line);
    if (skill_flg_vec[static_cast<std::size_t>(log)]) return;
    for (int slot = 1; slot <= 3; ++slot) {
        if (kanri_no[static_cast<std::size_t>(slot)] != 0) continue;
        kanri_no[static_cast<std::size_t>(slot)] = log;
        skill_flg_vec[static_cast<std::size_t>(log)] = true;
        clip.setY(log_pos_vec[static_cast<std::size_t>(slot)]);
        return;
    }
}

// With slots at 100, 140 and 180, a top of 59.6 rounds to 60 and moves all three by -40, to 60,
// 100 and 140. A log without a slot is placed later by bringIn.
void Header::placeLogsFrom(double top) {
    const int shift = static_cast<int>(std::lround(top)) - log_pos_vec[1];
    for (int slot = 1; slot <= 3; ++slot) {
        const auto here = static_cast<std::size_t>(slot);
        log_pos_vec[here] += shift;
        if (kanri_no[here] != 0) logClip(kanri_no[here]).setY(log_pos_vec[here]);
    }
}

void Header::_skill_energy_text_set(int sec) {
    bringIn(cheeseLog, timedLine(cheeseLog, sec));
}

void Header::_skill_tap_text_set(int sec) {
    bringIn(touchLog, timedLine(touchLog, sec));
}

// bringIn writes plain text, so the markup has to be set after it.
void Header::_skill_esa_text_set(const std::string& get_text) {
    bringIn(powerLog, esa_text + get_text + kakutoku_text);
    // The amount carries its coloured unit letter.
    logText(powerLog).setMarkup(esa_text + get_text + kakutoku_text);
}

// While seconds remain the text is rewritten; at zero the log shows 0 and starts sliding out; once
// out of view it gives up its slot. During the slide nothing is done, so it is not restarted, and
// the slot flag keeps parked logs from being freed again.
void Header::_skill_text_play_loop(int energy_time, int tap_time, int esa_time) {
    const auto timed = [this](int log, int seconds) {
        Clip& clip = logClip(log);
        if (seconds > 0) {
            logText(log).setText(timedLine(log, seconds));
        } else if (clip.frame() < logOutFrame) {
            clip.playFrom(logOutFrame);
            logText(log).setText(timedLine(log, 0));
        } else if (skill_flg_vec[static_cast<std::size_t>(log)] && clip.frame() >= logGoneFrame) {
            freeSlot(log);
        }
    };
    timed(cheeseLog, energy_time);
    timed(touchLog, tap_time);
    // The power log shows an amount, not seconds, so its text is left alone. With the default
    // esa_time of 0 it starts to leave on the next call.
    if (esa_time <= 0) {
        Clip& clip = logClip(powerLog);
        if (clip.frame() < logOutFrame) {
            clip.playFrom(logOutFrame);
        } else if (skill_flg_vec[powerLog] && clip.frame() >= logGoneFrame) {
            freeSlot(powerLog);
        }
    }
}

void Header::freeSlot(int log) {
    for (int slot = 1; slot <= 3; ++slot) {
        if (kanri_no[static_cast<std::size_t>(slot)] == log) kanri_no[static_cast<std::size_t>(slot)] = 0;
    }
    skill_flg_vec[static_cast<std::size_t>(log)] = false;
    // Closes the gap: with logs 1, 2 and 3 in their slots, freeing log 1 moves 2 to slot 1 and
    // then 3 to slot 2. The order matters, since each move opens the gap for the next. Held slots
    // thus stay contiguous from slot 1.
    for (int slot = 2; slot <= 3; ++slot) {
        const auto here = static_cast<std::size_t>(slot);
        if (kanri_no[here] != 0 && kanri_no[here - 1] == 0) {
            kanri_no[here - 1] = kanri_no[here];
            kanri_no[here] = 0;
            logClip(kanri_no[here - 1]).setY(log_pos_vec[here - 1]);
        }
    }
}

void Header::_charging_light() {
    // Ignores calls while the light is still playing; lightParkedFrame lies past this limit, so
    // the first call gets through.
    if (light.frame() < lightRestartFrame) return;
    light.show();
    light.playFrom(lightStartFrame);
}

// Asking for the number already selected changes nothing, so a repeated request does not restart
// the fade. A new number during a fade-in turns it back to fading out from the present alpha.
void Header::_tutorial_mes_change(int get_no) {
    if (get_no == _tuto_num) return;
    _tuto_num = get_no;
    _tutorial.setY(_tuto_mes_posY + (get_no >= 6 ? townMessageDrop : 0));
    _mes_change_flg = TutorialBox::fadingOut;
}

void Header::_tutorial_loop(int _stop_flg) {
    switch (_mes_change_flg) {
    case TutorialBox::fadingOut:
        _tutorial.setAlpha(std::max(0.0, _tutorial.alpha() - tutorialFade));
        // A _stop_flg of 1 holds the box at zero alpha until a call without it.
        if (_tutorial.alpha() <= 0 && _stop_flg != 1) _mes_change_flg = TutorialBox::swapping;
        break;
    case TutorialBox::swapping:
        // Looked up once the box is invisible, so of several requests during the fade-out the last
        // one is shown.
        tutorialText.setMarkup(main.pro->_tutorial_mes[_tuto_num]);
        _mes_change_flg = TutorialBox::fadingIn;
        break;
    case TutorialBox::fadingIn:
        _tutorial.setAlpha(std::min(1.0, _tutorial.alpha() + tutorialFade));
        if (_tutorial.alpha() >= 1) _mes_change_flg = TutorialBox::idle;
        break;
    case TutorialBox::idle: break;
    }
}

// The step that reaches zero still answers false; true comes with the next call. _mes_change_flg
// is left alone, so a _tutorial_loop still fading in would work against it.
bool Header::_tutorial_end() {
    if (_tutorial.alpha() > 0) {
        _tutorial.setAlpha(std::max(0.0, _tutorial.alpha() - tutorialFade));
        return false;
    }
    return true;
}

void Header::_tuto_button_off() {
    auto& taps = *main.myClickManager;
    for (Clip* button : {&toOption, &douga, &toHelp}) {
        taps.setClickFlg(*button, false);
        taps.setDefaultMeido(*button, dimmed);
    }
}

void Header::_tuto_button_on() {
    auto& taps = *main.myClickManager;
    for (Clip* button : {&toOption, &douga, &toHelp}) {
        taps.setClickFlg(*button, true);
        taps.setDefaultMeido(*button, 0);
    }
}

void Header::_remove() {
    if (registered && main.myClickManager) {
        for (Clip* button : {&toOption, &douga, &toHelp, &toEd}) main.myClickManager->removeEventListener(*button);
    }
    registered = false;
    for (auto& icon : icons) {
        if (icon) icon->removeFromParent();
        icon.reset();
    }
}

} // namespace vellmoor
