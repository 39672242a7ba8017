#pragma once

#include "runtime/display/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace vellmoor {

class Ad;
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
    Ad& addRectangle(int width = 600);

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
};

} // namespace vellmoor
