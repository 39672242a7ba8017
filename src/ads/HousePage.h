#pragma once

#include "runtime/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {

class Main;
class Stage;
class WebView;
struct LocationChange;

/// What the house promotions share: how a page of the app server is judged and where its links go.
namespace house {

/// An empty title, or one that carries an error marker anywhere: the server's error pages.
[[nodiscard]] bool isFailedTitle(std::string_view title);
/// The start of a title, short enough for one line of the log, cut between characters.
[[nodiscard]] std::string forTheLog(std::string_view title);

/// A navigation to the advert network's click-through host (a setting) stays in the view. The host of the address
/// must be that host; an address that merely contains it does not count, and an empty setting matches nothing.
[[nodiscard]] bool staysInView(const std::string& target, std::string_view clickHost);

/// A tapped link that leaves the page for the system browser: the view still shows exactly the address it loaded
/// (`loaded`, the page's address `base` with its cache-buster), and the target is another address.
[[nodiscard]] bool leavesForBrowser(const std::string& current, const std::string& target, const std::string& base,
                                    const std::string& loaded);

/// The display runtime's major version, from the last slash-separated part of the descriptor's namespace; 0 when it
/// cannot be read.
[[nodiscard]] int airVersion(Main& main);

/// A web view from the device; none when it has none.
[[nodiscard]] std::unique_ptr<WebView> makeWebView(Main& main);

/// The address with a new "&xram=" cache-buster, a whole number from 1 to 1000.
[[nodiscard]] std::string cacheBusted(Main& main, const std::string& address);

/// Removes the "&xram=" cache-buster from an address.
[[nodiscard]] std::string withoutCacheBuster(const std::string& address);

/// The visible screen in stage units: the stage's 640 x 960 widened or lengthened to the screen's shape (whole units,
/// truncated). A Windows desktop always counts as the stage itself.
struct VisibleSize {
    int width = 640;
    int height = 960;
};
[[nodiscard]] VisibleSize visibleSize(Main& main);

} // namespace house

/// What a page holder tells the screen around it.
class HouseScreen {
public:
    /// The page is in view.
    virtual void _complete() = 0;
    /// No page came, or the server sent an error page.
    virtual void _error() = 0;

protected:
    ~HouseScreen() = default;
};

/// Holds the web view of a house page of the app server: each load asks for the page with a new cache-buster, a
/// page is judged by its title, and once the page is in place a tapped link goes to the system browser while the
/// screen stays open. A hidden view waits detached, above the stage. The screen decides how long the view lives: for
/// one showing, made at the start and disposed at the close, or for the app's life, keeping a good page to show again
/// at once.
class HousePage {
public:
    struct Keeping {
        /// Made for each showing and disposed when it closes; otherwise made once, with the holder, and kept.
        bool perShowing = false;
        /// Where a hidden view waits, in stage units.
        double parkedY = -1000;
    };

    HousePage(Main& main, Stage& stage, HouseScreen& screen, std::string adUrl, Keeping keeping,
              std::string_view traceName);
    virtual ~HousePage();
    HousePage(const HousePage&) = delete;
    HousePage& operator=(const HousePage&) = delete;

    /// The screen shows: a good page of this view is shown at once, any other is loaded.
    void _start();
    /// The screen closed: a view for one showing is disposed, a kept one waits hidden with its page.
    void _stop();
    void _chudan();
    /// Loads a failed page again, or shows the good one again while the screen shows.
    void _onActive();
    void _deleteWebView();

    /// 1 while the screen shows.
    int StartFlg = 0;
    /// 1 once a good page has loaded in the present web view.
    int compFlg = 0;
    /// 99 nothing loaded yet, 0 a good page, 1 failed.
    int ngFlg = 99;
    /// 1 once the page's rectangle is set.
    int setFlg = 0;

    /// The page's address without its cache-buster, and the address of the last load.
    const std::string adUrl;
    std::string adUrl_ram;
    [[nodiscard]] WebView* webView() const { return view.get(); }

protected:
    /// The page's rectangle on the stage.
    void place(int x, int y, int width, int height);
    /// Makes the view, hidden, when there is none.
    void makeView();

    Main& main;

private:
    void load();
    void show();
    void park();
    void onComplete();
    void onFailed(const std::string& why);
    void onLocationChanging(LocationChange& change);
    [[nodiscard]] bool goodPage() const { return ngFlg == 0 && compFlg == 1; }

    Stage& stage;
    HouseScreen& screen;
    const Keeping keeping;
    const std::string traceName;
    std::unique_ptr<WebView> view;
    std::vector<Connection> events;
    int adX = 0;
    int adY = 0;
    int adW = 0;
    int adH = 0;
};

} // namespace vellmoor
