#pragma once

#include "ads/HousePage.h"
#include "runtime/Signal.h"
#include "runtime/display/Clip.h"

#include <memory>
#include <string>

namespace vellmoor {

class Main;
class Stage;
class Zengamen;

/// The web view of the full-screen promotion: made at each start and disposed at each close or failure, so every
/// showing loads the page anew.
class AdZengamen final : public HousePage {
public:
    AdZengamen(Main& main, Stage& stage, Zengamen& screen, const std::string& domain, int appID, const std::string& vNo,
               int displayWidth, int displaynHeight);

    /// The page's place on the stage; the view is made here when there is none.
    void _set(int x, int y);

    static constexpr int adW = 480;
    static constexpr int adH = 400;
};

/// The full-screen house promotion over the title: a page of the app server in a frame with a close button over a
/// dimmed background. It gives up after 3 seconds without a page, and after a failed page it stays off for the run.
class Zengamen final : public Clip, public HouseScreen {
public:
    Zengamen(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int kind = 0);
    ~Zengamen() override;

    void set_alpha(double alpha = 0.6);
    void _start();
    void call_zengamen_stop(int flg);
    void _complete() override;
    void _error() override;
    void _chudan() { adZengamen->_chudan(); }
    void _onActive() { adZengamen->_onActive(); }
    void _remove();

    /// 0 not shown yet in this run, 2 a page has been shown, 9 failed: off until the process ends.
    int stat = 0;
    int timerFlg = 0;
    int displayWidth = 640;
    int displaynHeight = 960;
    std::unique_ptr<AdZengamen> adZengamen;

private:
    void _close_btn();

    Main& oya;
    Clip& haikei = clip("haikei");
    Clip& ad_waku = clip("ad_waku");
    Clip& close_btn = clip("ad_waku.close_btn");
    Clip& loading = clip("loading");
    Connection timer;
    Connection closePress;
};

} // namespace vellmoor
