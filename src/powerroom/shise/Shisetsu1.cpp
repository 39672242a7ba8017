/*
 * Runs a great wheel, two driven gears and a puff of tap smoke. The constructor swaps the wheel's
 * drawing for cached rotation frames and the smoke's placeholder for a picture. Each step turns
 * the gears and, while a boost lasts, advances the smoke; without a boost the smoke fades out.
 */
#include "powerroom/shise/Shisetsu1.h"

#include "runtime/display/Picture.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/sound/SoundMaster.h"
#include "system/util/KUtil.h"

#include <cmath>

namespace vellmoor {

const SymbolClass<Shisetsu1> shisetsu1Binding("Shisetsu1");

Shisetsu1::Shisetsu1() : Shisetsu("Shisetsu1", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2"});
    setParts(3, {"_in_rank3_1"});
    _rat.setInputEnabled(false);
    wheelTurn.frames = showRotation(clip("_in_rank1_1"), wheelSlot);

    // Main, its sound master and its bitmap cache must exist before this machine is built, and the
    // sound master must outlive playSE, which holds a plain pointer to it.
    Main& main = *Main::getInstance();
    playSE = [sound = main.soundMaster.get()](std::string_view name) { sound->playSE(name); };
    BitmapDataMaster& cache = *main.bitmapDataMaster;
    smokeImages = &cache._tap_smoke_cash();

    // The placeholder only marks where the smoke rises; the smoke itself is the cache's pictures.
    Clip& marker = stand.clip("_smoke");
    // The position has to be read before the marker is taken out below.
    const double x = std::trunc(marker.x());
    const double y = std::trunc(marker.y());
    smokePicture = &stand.add<Picture>(smokeImages->size() > 1 ? (*smokeImages)[1] : nullptr);
    smokePicture->setPosition({x + cache._tapsmoke_tiltx, y + cache._tapsmoke_tilty});
    KUtil::mcAllStop(marker);
    marker.removeChildren();
    marker.removeFromParent();
}

void Shisetsu1::_rank1_kaihou_check(bool get_bool) {
    _rat.setVisible(get_bool);
    if (get_bool)
        _rat.play();
    else
        _rat.stop();
}

void Shisetsu1::_tap_flg() {
    Shisetsu::_tap_flg();
    // Smoke faded to half or less starts again from image 1; smoke between half and full is only
    // brightened and keeps its place in the loop.
    if (smokePicture->alpha() <= 0.5) {
        smokePicture->setAlpha(1);
        smoke_sound_flg = false;
        smoke_anim_frame = 1;
        showSmoke();
    } else if (smokePicture->alpha() < 1) {
        smokePicture->setAlpha(1);
    }
}

void Shisetsu1::_play_loop() {
    const int turn = spinSpeed + extraDegrees();
    Shisetsu::turn(wheelTurn, -turn);
    drivenLeft.rotateBy(turn);
    drivenRight.rotateBy(turn);

    if (plusSpinSpeed > 0) {
        decay();
        if (smoke_anim_frame < lastSmokeImage) {
            ++smoke_anim_frame;
            // The sound comes on the step to image 23. Restarting at 22 clears the flag, so under
            // a lasting boost it repeats every 40 steps.
            if (smoke_anim_frame == loopStart + 1 && !smoke_sound_flg) {
                smoke_sound_flg = true;
                playSE("tapSmoke");
            }
        } else {
            smoke_anim_frame = loopStart;
            smokePicture->setAlpha(1);
            smoke_sound_flg = false;
        }
        showSmoke();
    } else if (smokePicture->alpha() > 0) {
        smokePicture->fadeBy(-0.05);
    }
}

void Shisetsu1::showSmoke() {
    if (smoke_anim_frame < static_cast<int>(smokeImages->size()))
        smokePicture->setImage((*smokeImages)[static_cast<std::size_t>(smoke_anim_frame)]);
}

void Shisetsu1::_remove() {
    stand.clip("meter").stop();
    _rat.stop();
    // No step or tap may follow this, since showSmoke reads the list through the pointer.
    smokeImages = nullptr;
    Shisetsu::_remove();
}

} // namespace vellmoor
