/*
 * Makes the advert slots, owns them, and arbitrates between them and three full-screen surfaces:
 * two house promotions and the interstitial. Each surface is optional: until its "use" method has
 * run, starting or stopping it does nothing and it counts as not showing. Listed slots are walked
 * together through their common interface, so native and web slots are suspended, resumed and
 * stopped alike. Web slots ask this object in turn whether a surface is showing before they come
 * into view.
 */
#include "ads/AdManager.h"

#include "ads/Ad.h"
#include "ads/Ad2.h"
#include "ads/AdText.h"
#include "ads/Appjisha.h"
#include "ads/InterAdMC.h"
#include "ads/KoreaAD.h"
#include "ads/Zengamen.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "system/Main.h"

namespace vellmoor {

AdManager::AdManager(Main& main, std::string domain, int appID, std::string appPrefix, std::string vNo)
    : domain(std::move(domain)), appID(appID), appPrefix(std::move(appPrefix)), vNo(std::move(vNo)), main(main) {
    // The controller is made outside the try block, so it exists even when its set-up throws; the
    // native slots hold a reference to it.
    koreaAD = std::make_unique<KoreaAD>(main);
    // A device without the advert extension still runs the game: the slots then keep only their marks.
    try {
        koreaAD->admob_use_banner(main.platform.device.setting("bannerUnit"));
        koreaAD->admob_use_rectangle(main.platform.device.setting("rectangleUnit"));
        koreaAD->admob_build();
    } catch (const std::exception& error) {
        main.platform.device.log(std::string("adverts: ") + error.what());
    }
}

// Defined here, where the owned types are complete. Members go in reverse order of declaration, so
// the slots are destroyed before the native controller they refer to.
AdManager::~AdManager() = default;

void AdManager::useInterAdMC() {
    interAdMC = std::make_shared<InterAdMC>(main, *this);
    main.addChild(interAdMC);
}

Ad& AdManager::addFotter() {
    auto slot = std::make_unique<Ad>(*koreaAD, Ad::Kind::Banner);
    auto& made = *slot;
    // The list holds pointers, so the reference handed out stays valid when the list grows.
    adArr.push_back(std::move(slot));
    return made;
}

Ad& AdManager::addRectangle(int width) {
    auto slot = std::make_unique<Ad>(*koreaAD, Ad::Kind::Rectangle, width);
    auto& made = *slot;
    adArr.push_back(std::move(slot));
    return made;
}

// The reload period is read when the slot is made: a later change reaches only new slots, and a
// value below 30 makes the slot's constructor throw. The path, app number, query and version are
// joined in that order; an icon for app 7 asks for
// "?app_id=7&width=100&bgcolor=000000&icon_no=1&v_no=" and the version.
Ad2& AdManager::makeWebSlot(const std::string& path, const std::string& query, int width, int height, bool listed) {
    auto slot = std::make_unique<Ad2>(main, Stage::current(), *this,
                                      "http://" + domain + path + "?app_id=" + std::to_string(appID) + query +
                                          "&v_no=" + adtext::queryValue(vNo),
                                      reload_sec, width, height);
    // The size is set but the place is off the stage, so the slot refuses to start until it is
    // placed.
    slot->_set_position_old(-1000, -1000, width, height);
    auto& made = *slot;
    if (listed) {
        adArr.push_back(std::move(slot));
    } else {
        unlisted.push_back(std::move(slot));
    }
    return made;
}

Ad2& AdManager::addInFeed(int all_width, int icon_width, const std::string& bgcolor, const std::string& textcolor) {
    return makeWebSlot("/ad/feed.php",
                       "&icon_width=" + std::to_string(icon_width) + "&all_width=" + std::to_string(all_width) +
                           "&bgcolor=" + adtext::queryValue(bgcolor) + "&textcolor=" + adtext::queryValue(textcolor),
                       all_width, icon_width, true);
}

// The height keeps a 150 to 90 shape, multiplied before dividing because these are whole numbers:
// a width of 200 gives 18000 / 150 = 120.
Ad2& AdManager::addNativeWide(int width, const std::string& bgcolor, const std::string& textcolor) {
    return makeWebSlot("/ad/wide.php",
                       "&width=" + std::to_string(width) + "&bgcolor=" + adtext::queryValue(bgcolor) +
                           "&textcolor=" + adtext::queryValue(textcolor),
                       width, 90 * width / 150, true);
}

Ad2& AdManager::addIcon(int width, const std::string& bgcolor) {
    return makeWebSlot("/ad/icon.php",
                       "&width=" + std::to_string(width) + "&bgcolor=" + adtext::queryValue(bgcolor) + "&icon_no=1",
                       width, width, false);
}

void AdManager::useJishaZengamen(double haikei_alpha) {
    jishaZengamen = std::make_shared<Zengamen>(main, Stage::current(), domain, appID, vNo);
    jishaZengamen->set_alpha(haikei_alpha);
}

void AdManager::useJishaWall(ImagePtr haikei, ImagePtr colse_btn, ImagePtr title) {
    jishaWall = std::make_shared<Appjisha>(main, Stage::current(), domain, appID, vNo, 1, std::move(haikei),
                                           std::move(colse_btn), std::move(title));
    main.addChild(jishaWall);
}

bool AdManager::_is_disp_jishaZengamen() const {
    return jishaZengamen && jishaZengamen->adZengamen->StartFlg == 1;
}

// Each surface closes the other two before suspending the slots: their closing resumes every slot.
void AdManager::_start_jishaZengamen() {
    if (!jishaZengamen) return;
    // Starts are counted, not completed showings, and only once the promotion has been set up.
    ++zengamenCnt;
    jishaZengamen->_start();
    _stop_interAdMC();
    _stop_jishaWall();
    _adChudanAll();
}

void AdManager::_stop_jishaZengamen() {
    // Only an open promotion is closed, since closing resumes the slots and a needless one would
    // undo a suspension.
    if (_is_disp_jishaZengamen()) jishaZengamen->call_zengamen_stop(0);
}

bool AdManager::_is_disp_jishaWall() const {
    return jishaWall && jishaWall->adZengamen->StartFlg == 1;
}

void AdManager::_start_jishaWall() {
    if (!jishaWall) return;
    jishaWall->_start();
    _stop_interAdMC();
    _stop_jishaZengamen();
    _adChudanAll();
}

void AdManager::_stop_jishaWall() {
    if (_is_disp_jishaWall()) jishaWall->call_stop(0);
}

bool AdManager::_is_disp_interAdMC() const {
    return interAdMC && interAdMC->dispFlg == 1;
}

bool AdManager::_start_interAdMC() {
    if (!interAdMC) return false;
    // The interstitial goes first: if it cannot start, an open promotion is left as it is.
    if (!interAdMC->_start()) return false;
    _stop_jishaWall();
    _stop_jishaZengamen();
    return true;
}

void AdManager::_stop_interAdMC() {
    if (interAdMC) interAdMC->_stop();
}

void AdManager::_adChudanAll() {
    // The count is taken once and slots are reached by index, because a slot's events may run
    // listeners that add slots: the list may then move in memory, and the newcomers are not part
    // of this walk.
    for (std::size_t i = 0, n = adArr.size(); i < n; ++i) adArr[i]->_chudan();
}

void AdManager::_adActiveAll() {
    for (std::size_t i = 0, n = adArr.size(); i < n; ++i) adArr[i]->_onActive();
}

void AdManager::_adStopAll() {
    for (std::size_t i = 0, n = adArr.size(); i < n; ++i) adArr[i]->_stop();
}

} // namespace vellmoor
