#pragma once

#include "runtime/display/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

class Ad;
class Ad2;
class KoreaAD;
class AdSlot;
class BaseInterAdMC;
class Main;
class Zengamen;
class Appjisha;

/// The app's one door to its adverts and house promotions. It makes the advert slots, builds the interstitial and the
/// promotions, keeps those full-screen surfaces from showing together, and suspends, resumes or stops every slot at
/// once.
class AdManager {
public:
    AdManager(Main& main, std::string domain, int appID, std::string appPrefix, std::string vNo);
    ~AdManager();

    void useJishaZengamen(double haikei_alpha = 0.6);
    void useJishaWall(ImagePtr haikei, ImagePtr colse_btn, ImagePtr title);
    void useInterAdMC();

    Ad& addFotter();
    /// A second banner slot, made as the footer's is. The game places no header banner.
    Ad& addHeader() { return addFotter(); }
    Ad& addRectangle(int width = 600);
    /// Web-view slots on pages of the app server, parked until placed. The icon is not in the slot list: the walks
    /// that suspend, resume and stop every slot pass it by.
    Ad2& addInFeed(int all_width = 420, int icon_width = 100, const std::string& bgcolor = "FFFFFF",
                   const std::string& textcolor = "000000");
    Ad2& addNativeWide(int width = 150, const std::string& bgcolor = "000000", const std::string& textcolor = "FFFFFF");
    Ad2& addIcon(int width = 100, const std::string& bgcolor = "000000");

    [[nodiscard]] bool sinsaCheck() const { return true; }

    [[nodiscard]] bool _is_disp_jishaZengamen() const;
    void _start_jishaZengamen();
    void _stop_jishaZengamen();
    [[nodiscard]] bool _is_disp_jishaWall() const;
    void _start_jishaWall();
    void _stop_jishaWall();

    [[nodiscard]] bool _is_disp_interAdMC() const;
    bool _start_interAdMC();
    void _stop_interAdMC();

    void _adChudanAll();
    void _adActiveAll();
    void _adStopAll();

    /// Reload period of the web-view slots, in seconds.
    int reload_sec = 60;
    /// 1 once any web-view slot has shown a good page.
    int checkOKFlg = 0;
    /// Full-screen promotions started in this run.
    int zengamenCnt = 0;
    /// The native banner and rectangle.
    std::unique_ptr<KoreaAD> koreaAD;
    std::shared_ptr<BaseInterAdMC> interAdMC;
    std::shared_ptr<Zengamen> jishaZengamen;
    std::shared_ptr<Appjisha> jishaWall;

    const std::string domain;
    const int appID;
    const std::string appPrefix;
    const std::string vNo;

private:
    Main& main;
    std::vector<std::unique_ptr<AdSlot>> adArr;
    /// Slots the hub keeps alive but does not walk.
    std::vector<std::unique_ptr<Ad2>> unlisted;

    Ad2& makeWebSlot(const std::string& path, const std::string& query, int width, int height, bool listed);
};

} // namespace vellmoor
