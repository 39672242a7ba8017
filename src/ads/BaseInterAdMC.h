#pragma once

#include "runtime/display/Clip.h"

#include <cstdint>

namespace vellmoor {

class AdManager;
class Main;

/// The app's own full-screen advert and the counters and switches of its three rules: at the end of a scene switch
/// (applied by the scene controller), after a minute without a touch (applied here, frame by frame) and on return
/// from the background (applied by the resume procedure).
class BaseInterAdMC : public Clip {
public:
    BaseInterAdMC(std::string_view symbolName, Main& main, AdManager& adManager);
    ~BaseInterAdMC() override;

    void setSceneChangeOn(bool on);
    [[nodiscard]] bool getSceneChangeOn() const { return sceneChangeOn; }
    void setHouchiOn(bool on);
    [[nodiscard]] bool getHouchiOn() const { return houchiOn; }
    void setChudanFukkiOn(bool on) { chudanFukkiOn = on; }
    [[nodiscard]] bool getChudanFukkiOn() const { return chudanFukkiOn; }
    void setSceneChangeDispCnt(int count) { kirikaeCntMax = count; }
    void setSceneChangeDispSec(int seconds) { dispSec = seconds; }
    void setHouchiDispSec(int seconds);

    void clear();
    void interAdCntAdd() { ++kirikaeCntNow; }
    /// Where an advert would be fetched ahead of its showing; ours are at hand.
    void ad_reload() {}

    /// Shows the look for a scene switch or a return. Always true.
    bool _start();
    /// Shows the look for a player who has not touched the screen for a while. Always true.
    bool _start_houchi();
    void _stop();

    /// 1 while it shows; 1 in `houtiDisp` while the idle look shows.
    int dispFlg = 0;
    int houtiDisp = 0;
    /// Whole seconds of the wall clock at the last close or reset.
    std::int64_t lastCMTime = 0;
    int dispSec = 30;
    int kirikaeCntNow = 5;
    int kirikaeCntMax = 5;

protected:
    /// Keeps the anchor of the rectangle advert and the close button, and starts watching for touches.
    void _ini(Node& adAnchor, Clip& closeButton);
    /// The close button.
    void _tap();

    /// What the look does on showing, after the controller's own steps.
    virtual void onShown(bool idleLook) = 0;

    Main& main;
    AdManager& adManager;

private:
    void play_loop2();
    void _sawatta() { houchiFPSCntNow = 0; }
    void watchTouches(bool on);
    void registerClose();
    void showAbove();
    [[nodiscard]] std::int64_t now() const;

    Node* ad_dummyddd = nullptr;
    Clip* close_btn_dd = nullptr;
    bool sceneChangeOn = true;
    bool houchiOn = true;
    bool chudanFukkiOn = true;
    int houchiFPSCntNow = 0;
    int houchiFPSCntMax = 0;
    Connection frameStep;
    Connection pressWatch;
    Connection moveWatch;
};

} // namespace vellmoor
