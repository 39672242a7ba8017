#pragma once

#include "model/scene/MainSceneBase.h"
#include "town/ChargeInjection.h"

#include <memory>

namespace vellmoor {

class ChargeEnergy;
class Fukei;
class MachiKyouka;
class NextTown;
class Zoominout;

/// The town view: the dark town on its scenery pages, the charge button that injects the power held into the
/// gauge, and the restoration that each full gauge plays once the button is let go, with its town bonus and, after
/// every third restoration up to the twelfth, the notice of a farther page. The sixteenth leads to the ending.
class ZentaiScene final : public MainSceneBase {
public:
    static constexpr int newPagePopup = 5;
    static constexpr Milliseconds closingMessageMs = 6000;

    ZentaiScene();

    void _start() override;
    void play_loop() override;
    void _remove() override;

    /// The header and footer slide away: the last restoration has begun.
    void _end_header_footer();

    /// Restoration state: 0 at rest, 1 the page plays it, 3 the bonus popup is open, 4 one idle step, 5 finished.
    [[nodiscard]] int restorationState() const { return chargeStat; }

private:
    bool stepOwnPopup(int number) override;
    /// From the start of a restoration's film until its new-page notice is up, and while the pager changes pages, the
    /// scene's own backdrop is up: the time away is still credited, but its popup stays away, as it does over any other
    /// popup.
    [[nodiscard]] bool mayOfferIdle() const override {
        return !pageChanging && (chargeStat == 0 || (chargeStat == 5 && !new_page_flg));
    }
    void _toCharge();
    void _charge_out();
    /// A restoration plays where the charger stands: on the newest page, with no page change on its way.
    [[nodiscard]] bool atRestorationsPlace() const;
    /// The charger's button is in its place and stays there: no page change is taking it away.
    [[nodiscard]] bool chargerReady() const;
    /// A zoom waits while the charge button is held and while a restoration is due or plays.
    [[nodiscard]] bool zoomRefused() const;
    void injectionStep();
    void _fukkou_up_effect();
    void _zoom_change_once();
    void _fukei_zoom_in();
    void _fukei_zoom_out();
    void _zoom_checker(bool enabled);
    void _next_machi_set();
    void tutorialStep();
    [[nodiscard]] Milliseconds clockNow() const;

    Fukei& _fukei;
    ChargeEnergy& _charge;
    Zoominout& _zoomin;
    MachiKyouka& bonus_kyouka;
    NextTown& next_machi;
    Clip& _under;
    Clip& chargeButton;
    Clip* _tuto_light;
    std::unique_ptr<ChargeInjection> injection;

    int chargeStat = 0;
    bool new_page_flg = false;
    /// From the zoom press that the pager took until its pages are swapped.
    bool pageChanging = false;
    int shinkoudo = 1;
    int _tutorial_flg = 0;
    Milliseconds _tuto_time = 0;
    Milliseconds now_timer = 0;
    bool zoom1_button_flg = false;
    bool zoom2_button_flg = false;
};

} // namespace vellmoor
