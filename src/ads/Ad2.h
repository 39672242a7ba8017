#pragma once

#include "ads/AdSlot.h"
#include "runtime/Signal.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vellmoor {

class AdManager;
class Main;
class Node;
class Stage;
class WebView;
struct LocationChange;

/// An advert slot that shows an advert page of the app server in a web view. The page is reloaded on a period while
/// the slot is started, retried every few seconds after a failure, hidden while a full-screen surface shows, and a
/// link tapped in it goes to the system browser. Shown, the view fills the slot's rectangle; hidden, the same
/// rectangle waits above the stage.
class Ad2 final : public AdSlot {
public:
    static constexpr const char* DISPLAY_OK = "DISPLAY_OK";
    static constexpr const char* DISPLAY_NG = "DISPLAY_NG";
    static constexpr const char* CLICK = "CLICK";

    using Listener = std::function<void()>;

    /// Throws std::invalid_argument for a reload period below 30 seconds.
    Ad2(Main& main, Stage& target_stage, AdManager& adManager, std::string url, int reload_sec, int url_width,
        int url_height);
    ~Ad2() override;
    Ad2(const Ad2&) = delete;
    Ad2& operator=(const Ad2&) = delete;

    /// Takes the anchor's place on the stage and its size.
    void _set_position(const Node& obj);
    void _set_position_old(int x, int y, int width, int height);

    void _setOnlyStageHeader();
    void _setOnlyStageFotter();
    void _setOnlyDisplayHeader();
    void _setOnlyDisplayFotter();
    void _setOnlyDisplayBanner(int v);
    /// As their "Only" twins, then a reload when it is due.
    void _setStageHeader();
    void _setStageFotter();
    void _setDisplayHeader();
    void _setDisplayFotter();
    void _setDisplayBanner(int v);

    /// Starts the slot, placed at the anchor when one is given; a slot parked off the stage does not start.
    void _start(const Node* obj = nullptr);
    /// Starts without timed reloads of a good page; a failed page is still retried.
    void _start_no_reload(const Node* obj);
    void _stop() override;
    void _chudan() override;
    void _onActive() override;
    /// Loads again when the page failed, never loaded, or has been shown for the reload period.
    void _reload_sec_over();
    void _reload();
    [[nodiscard]] bool is_conmplete() const;
    [[nodiscard]] bool is_start() const;

    /// The slot's own events: DISPLAY_OK, DISPLAY_NG and CLICK. A listener is known by the number it was given.
    int addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, int id);
    bool dispatchEvent(const std::string& type);
    [[nodiscard]] bool hasEventListener(const std::string& type) const;
    [[nodiscard]] bool willTrigger(const std::string& type) const { return hasEventListener(type); }

    [[nodiscard]] WebView* webView() const { return webView_.get(); }
    [[nodiscard]] const std::string& url() const { return adUrl; }
    [[nodiscard]] const std::string& lastLoad() const { return adUrl_ram; }
    [[nodiscard]] int pageState() const { return ngFlg; }
    [[nodiscard]] bool timerRuns() const { return timerFlg == 1; }
    [[nodiscard]] bool started() const { return StartFlg == 1; }
    [[nodiscard]] int x() const { return adX; }
    [[nodiscard]] int y() const { return adY; }
    [[nodiscard]] int width() const { return adW; }
    [[nodiscard]] int height() const { return adH; }

    int chudanFlg = 0;
    /// 0 hides under the interstitial; another kind may show over it.
    int shurui = 0;
    /// When the last good page came, in Unix seconds.
    long long timeStamp = 0;

private:
    void show();
    void hide();
    void hideWithEvent();
    /// Loads the page with a new cache-buster; false, with the page failed and the slot hidden, when it cannot.
    bool load();
    void startTimer();
    void tick();
    void onComplete();
    void onError(const std::string& why);
    void onLocationChanging(LocationChange& change);
    [[nodiscard]] bool surfaceShows() const;
    /// Shows the good page, or suspends the slot while a full-screen surface covers it.
    void showUnlessCovered();
    [[nodiscard]] bool good() const { return ngFlg == 0 && compFlg == 1; }

    Main& main;
    Stage& stage;
    AdManager& adManager;
    std::unique_ptr<WebView> webView_;
    std::string adUrl;
    std::string adUrl_ram;
    int adX = -1000;
    int adY = -1000;
    int adW = 0;
    int adH = 0;
    int url_width;
    int url_height;
    int reload_sec;
    int reload_sec_ng = 10;
    int timerCnt = 0;
    int timerFlg = 0;
    int ngFlg = 99;
    int compFlg = 0;
    int StartFlg = 0;
    int start_reload_flg = 1;
    bool timerMade = false;

    std::map<std::string, std::vector<std::pair<int, std::shared_ptr<Listener>>>> listeners;
    int nextListener = 1;
    std::vector<Connection> viewEvents;
    Connection timer;
};

} // namespace vellmoor
