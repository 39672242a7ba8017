#include "ads/AdManager.h"

#include "ads/Ad.h"
#include "ads/InterAdMC.h"
#include "ads/KoreaAD.h"
#include "runtime/Platform.h"
#include "runtime/services/Device.h"
#include "system/Main.h"

namespace vellmoor {

AdManager::AdManager(Main& main, std::string domain, int appID, std::string appPrefix, std::string vNo)
    : domain(std::move(domain)), appID(appID), appPrefix(std::move(appPrefix)), vNo(std::move(vNo)), main(main) {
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

AdManager::~AdManager() = default;

void AdManager::useInterAdMC() {
    interAdMC = std::make_shared<InterAdMC>(main, *this);
    main.addChild(interAdMC);
}

Ad& AdManager::addFotter() {
    auto slot = std::make_unique<Ad>(*koreaAD, Ad::Kind::Banner);
    auto& made = *slot;
    adArr.push_back(std::move(slot));
    return made;
}

Ad& AdManager::addRectangle(int width) {
    auto slot = std::make_unique<Ad>(*koreaAD, Ad::Kind::Rectangle, width);
    auto& made = *slot;
    adArr.push_back(std::move(slot));
    return made;
}

void AdManager::_start_jishaZengamen() {
    // The full-screen promotion is built by the house-promotion screens; without one there is nothing to start.
}

bool AdManager::_is_disp_interAdMC() const {
    return interAdMC && interAdMC->dispFlg == 1;
}

bool AdManager::_start_interAdMC() {
    if (!interAdMC) return false;
    if (!interAdMC->_start()) return false;
    _stop_jishaWall();
    _stop_jishaZengamen();
    return true;
}

void AdManager::_stop_interAdMC() {
    if (interAdMC) interAdMC->_stop();
}

void AdManager::_adChudanAll() {
    for (std::size_t i = 0, n = adArr.size(); i < n; ++i) adArr[i]->_chudan();
}

void AdManager::_adActiveAll() {
    for (std::size_t i = 0, n = adArr.size(); i < n; ++i) adArr[i]->_onActive();
}

void AdManager::_adStopAll() {
    for (std::size_t i = 0, n = adArr.size(); i < n; ++i) adArr[i]->_stop();
}

} // namespace vellmoor
