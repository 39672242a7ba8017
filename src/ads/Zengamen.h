#pragma once

#include "runtime/Signal.h"
#include "runtime/display/Clip.h"

#include <memory>
#include <string>

namespace vellmoor {

class Main;
class Stage;
class WebView;
class Zengamen;

/// The web view of the full-screen promotion: its address, its load, the judgement of its page and its links. The
/// view is made at a start and disposed at each close or failure.
class AdZengamen {
public:
    AdZengamen(Main& main, Stage& stage, Zengamen& screen, const std::string& domain, int appID, const std::string& vNo,
               int displayWidth, int displaynHeight);
    ~AdZengamen();

    void _set(int x, int y);
    void _start();
    void _stop();
    void _chudan();
    void _onActive();

    /// 1 while the screen shows.
    int StartFlg = 0;
    /// 1 once a good page has loaded in the present web view.
    int compFlg = 0;
    /// 99 nothing loaded yet, 0 a good page, 1 failed.
    int ngFlg = 99;
    int setFlg = 0;

    const std::string adUrl;
    std::string adUrl_ram;
    [[nodiscard]] WebView* webView() const { return view.get(); }

private:
    void makeView();
    void show();
    void park();
    void onComplete();
    void onFailed(const std::string& why);
    void onLocationChanging(struct LocationChange& change);

    Main& main;
    Stage& stage;
    Zengamen& oya2;
    std::unique_ptr<WebView> view;
    std::vector<Connection> events;
    int adX = 80;
    int adY = 283;
    int adW = 480;
    int adH = 400;
};

/// The full-screen house promotion over the title: a page of the app server in a frame with a close button over a
/// dimmed background. It gives up after 3 seconds without a page, and after a failed page it stays off for the run.
class Zengamen final : public Clip {
public:
    Zengamen(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int kind = 0);
    ~Zengamen() override;

    void set_alpha(double alpha = 0.6);
    void _start();
    void call_zengamen_stop(int flg);
    void _complete();
    void _error();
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
