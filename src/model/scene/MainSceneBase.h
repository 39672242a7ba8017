#pragma once

#include "model/economy/Pro.h"
#include "runtime/services/Clock.h"
#include "system/scene/IFScene.h"

#include <memory>
#include <string_view>

namespace vellmoor {

class AsobiPop;
class ClickFilter;
class DougaPop;
class Footer;
class Header;
class HouchiPop;
class Main;
class OptionPop;
class Popup;

/// What the power room, the town view and the achievements scene share: the header and footer, the popup backdrop,
/// the idle-earnings, settings and how-to-play popups, the rewarded-video button, the idle earnings, the cheese and
/// touch gift timers and saving the running state.
///
/// A scene's art holds `header`, `footer`, `_clickFillter`, `houchi_pop`, `option_pop` and `asobi_pop`. The scene
/// builds its own parts in its constructor and then calls `houchi_get_money()`; its `_start` calls `startBars()`
/// where its order wants the bars; its `play_loop` calls, in its own order, `videoStep()` (the step ends when it
/// returns true), `giftTimerStep()` (the header's production tick), `popupStep()` (the step ends when it returns
/// true) and `endingStep()`; its `_remove` calls `removeShared()`. Its own popups are stepped by overriding
/// `stepOwnPopup`; all of them close through `_close_pop`.
///
/// Gift timers run on the milliseconds-since-start clock: the end moment is held, the remaining milliseconds are
/// saved on leaving and pausing, and restoring starts them again from the current moment, so no gift time passes
/// while the app is away or between scenes. The power room counts them down at the moment of the model's last
/// production step; the town view and the achievements scene at the current moment.
class MainSceneBase : public IFScene {
public:
    /// The idle-earnings and settings popups have other numbers in the power room than in the other two scenes.
    struct PopupNumbers {
        int idle = 4;
        int settings = 3;
    };
    static constexpr int noPopup = -1;
    static constexpr int howToPlayPopup = 2;
    static constexpr int videoPopup = 6;

    MainSceneBase(Scene scene, std::string_view symbolName, MainScene modelScene,
                  PopupNumbers numbers = PopupNumbers{4, 3});
    ~MainSceneBase() override;

    [[nodiscard]] int popupNumber() const override { return pop_flg > 0 ? pop_flg : 0; }

    /// Pause: saves the running state. Until the next resume, saving keeps the gift time that the pause saved.
    void _chudan() override;
    /// Resume: the time away is credited and the gift timers go on.
    void _active() override;
    void _taiki() override {}
    void _fukki() override {}
    void _delete() override {}

    /// Writes the model clock, the power held and the gifts' remaining milliseconds, and flushes.
    virtual void _time_checker();
    /// Writes the gifts' remaining milliseconds into the save data, without flushing; nothing while the app is away.
    void writeGiftTimers();
    /// The footer's power-room tab inside the power room.
    virtual void _toTab() {}
    /// Credits the time away, offers the idle-earnings popup, and restores the gift timers from the save.
    void houchi_get_money();
    /// Hands the header the cheese and touch factors at the saved gift levels.
    void _skill_text();
    /// The close callback of every popup of the scene.
    virtual void _close_pop();

    [[nodiscard]] int giftSeconds(bool cheese) const { return cheese ? skill_energy_sec : skill_tap_sec; }

protected:
    /// Footer with the scene's tab, header with the four handlers, the footer banner.
    void startBars(int footerTab);
    /// True while a rewarded video plays: the frame step ends. Closes the video offer once it has ended.
    bool videoStep();
    /// The gift countdowns at the current moment and the header's production tick; true when the header repainted
    /// the points.
    bool giftTimerStep() { return giftTimerStep(now(), 0, false); }
    /// The same, with the countdowns measured at `at` on the milliseconds-since-start clock.
    bool giftTimerStep(Milliseconds at, int esaSeconds, bool withPowerGift);
    /// True when a popup is open; it has been stepped and the frame step ends.
    bool popupStep();
    /// A popup of the scene's own, by number; true when the number was its.
    virtual bool stepOwnPopup(int /*number*/) { return false; }
    /// Whether the idle-earnings popup may open now, besides no popup and no video.
    [[nodiscard]] virtual bool mayOfferIdle() const { return true; }
    /// Switches to the ending at the end of the frame step when its button was pressed, after saving.
    bool endingStep();

    /// Header handlers.
    virtual void _option_set();
    virtual void _asobi_set();
    /// Opens the video popup once the cool-down is over: the offer when a video is ready, else the no-video look.
    virtual void _douga_set();
    /// The video popup's watch button: one video at a time, and only once the cool-down is over.
    void douga_re();
    /// The end of a video that a scene asked for. It may come when that scene is long gone (a long absence restarts
    /// the game at the title under the video): `asker` is then null. A watched video pays the offer's seconds through
    /// the model, and the main scene that stands then, if any, shows it.
    static void onVideoViewed(const MainSceneBase* asker, double seconds, bool completed);
    /// The header shows the new wait; the scene that asked for the video opens the done look.
    void showVideoPaid(bool asked);
    virtual void _toEd();

    /// Drops every tap registration under the scene, stops the adverts and releases the bars and shared popups.
    void removeShared();

    Main& main;
    Header& header;
    Footer& footer;
    ClickFilter& _clickFillter;
    HouchiPop& houchi_pop;
    OptionPop& option_pop;
    AsobiPop& asobi_pop;
    DougaPop& douga_pop;

    int pop_flg = noPopup;
    int douga_flg = 0;
    bool _ed_flg = false;
    Milliseconds skill_energy_timer = 0;
    Milliseconds skill_tap_timer = 0;
    int skill_energy_sec = 0;
    int skill_tap_sec = 0;

private:
    [[nodiscard]] Milliseconds now() const;
    /// A rewarded film plays, whichever scene asked for it.
    [[nodiscard]] bool filmPlaying() const;

    MainScene modelScene;
    PopupNumbers numbers;
    bool paused = false;
    /// Lives as long as the scene: what outlives it holds it weakly, to know whether the scene is still there.
    std::shared_ptr<const bool> standing = std::make_shared<const bool>(true);
};

} // namespace vellmoor
