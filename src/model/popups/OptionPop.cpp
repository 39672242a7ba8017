/*
 * Connects the settings buttons to their actions on top of the opening and closing that Popup
 * provides. Handlers are registered through listen at each _set, because Popup drops them all when
 * a closing ends. The sound setting lives in the save keys, and the switch's face is set from it
 * at construction and again at each toggle.
 */
#include "model/popups/OptionPop.h"

#include "ads/MyTweet.h"
#include "runtime/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/services/Device.h"
#include "system/Main.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/MyUtil.h"

namespace vellmoor {

namespace {
const SymbolClass<OptionPop> binding("OptionPop");
/// The settings popup's panel stands lower than the others, and so does its puff of steam.
constexpr double lowerPanel = 50;
constexpr const char* privacyPath = "/app_p/privacy.html";
} // namespace

OptionPop::OptionPop() : Popup("OptionPop", lowerPanel) {
    for (const char* decor : {"symbol1", "symbol2", "symbol3", "symbol5"}) {
        // A decoration that the symbol lacks is skipped.
        if (auto* node = _in.findChild(decor)) node->setTakesInput(false);
    }
    for (Clip* button : {&toSound, &toReview, &toTwitter, &priBtn, &toClose}) button->setChildrenTakeInput(false);
    toSound.stopAt(main().so->keys().get(IntKey::soundNg) == 0 ? soundOnFace : soundOffFace);
}

void OptionPop::_set() {
    listen(toSound, [this] { toggleSound(); });
    listen(toReview, [this] { MyUtil::_review(main().platform.device, main().domain, Main::appID); });
    // The shared text is empty: the sharing service puts the app's name and the store line around it.
    listen(toTwitter, [this] { main().myTW->_send_for_image("", Stage::current().image("TwitterBitmap")); });
    listen(priBtn, [this] { openPrivacy(); });
    open();
}

// The saved flag, both volumes and the face change together, so the switch keeps showing what is
// stored. The flag is inverted: 0 means sound on, 1 means sound off.
void OptionPop::toggleSound() {
    auto& keys = main().so->keys();
    auto& sound = *main().soundMaster;
    if (keys.get(IntKey::soundNg) == 0) {
        keys.set(IntKey::soundNg, 1);
        sound.volOffBGM();
        sound.volOffSE();
        toSound.stopAt(soundOffFace);
    } else {
        keys.set(IntKey::soundNg, 0);
        sound.volOnBGM();
        sound.volOnSE();
        toSound.stopAt(soundOnFace);
    }
}

void OptionPop::openPrivacy() {
    auto& device = main().platform.device;
    const std::string site = device.setting("makerSite");
    // Without a configured site there is no address to build, and the tap does nothing.
    if (site.empty()) return;
    MyUtil::webOpen(device, site + privacyPath);
}

} // namespace vellmoor
