#pragma once

#include "ads/HousePage.h"
#include "runtime/Signal.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

class Appjisha;
class Main;
class Stage;

/// The web view of the app wall: made once and kept, it loads the wall's page at the first opening and keeps a good
/// page for every later one.
class AdAppJisha final : public HousePage {
public:
    AdAppJisha(Main& main, Stage& stage, Appjisha& wall, std::string adUrl, int displayWidth, int displaynHeight);

    /// The page's rectangle on the stage.
    void _set(int x, int y, int width, int height) { place(x, y, width, height); }

    /// Kept as given; nothing reads them.
    int displayWidth = 640;
    int displaynHeight = 960;
};

/// The app wall: the maker's other apps on a near full-screen page of the app server, under a title and beside a
/// close button. It has no time-out: a page that fails leaves it open with its loading animation until it is closed.
class Appjisha final : public Clip, public HouseScreen {
public:
    Appjisha(Main& main, Stage& stage, const std::string& domain, int appID, const std::string& vNo, int kind,
             ImagePtr haikeiBitmap, ImagePtr closeBitmap, ImagePtr titleBitmap);
    ~Appjisha() override;

    void _start();
    void call_stop(int flg);
    void _complete() override;
    void _error() override;
    void _chudan() { adZengamen->_chudan(); }
    void _onActive() { adZengamen->_onActive(); }
    void _remove();

    /// 0 nothing shown yet, 2 a good page is shown or ready, 9 the last load failed.
    int stat = 0;
    int displayWidth = 640;
    int displaynHeight = 960;
    std::string adUrl;
    std::unique_ptr<AdAppJisha> adZengamen;

private:
    Main& oya;
    Clip& haikei = clip("haikei");
    Clip& close_btn = clip("close_btn");
    Clip& moji = clip("moji");
    Node& waku = child<Node>("waku"); // the frame around the page
    Node& _in = child<Node>("_in");
    Clip& loading = clip("loading");
    Connection closePress;
};

} // namespace vellmoor
