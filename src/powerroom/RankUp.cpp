/*
 * Plays the steam curtain on two cloud layers stepped together, with the first layer's frame
 * deciding the phase. _start_set prepares the puffs, _set starts a run and _play_loop carries it
 * on. Halfway it waits, closed, until the room sets update_okFlg.
 */
#include "powerroom/RankUp.h"

#include "runtime/display/Picture.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/sound/SoundMaster.h"

namespace vellmoor {
namespace {

const SymbolClass<RankUp> binding("RankUp");

/// Which of the two cached smoke pictures each puff shows.
int smokeOf(int puff) {
    return puff == 3 || puff == 5 || puff == 9 ? 2 : 1;
}

} // namespace

RankUp::RankUp() : Clip("RankUp") {
    setInputEnabled(false);
    park();
}

void RankUp::_start_set() {
    BitmapDataMaster& cache = *Main::getInstance()->bitmapDataMaster;
    for (Clip* layer : {&_in1, &_in2}) {
        layer->stopAt(restFrame);
        for (int n = 1; n <= puffs; ++n) {
            Clip& puff = layer->clip("mokumoku" + std::to_string(n));
            puff.stopAll();
            Clip& in = puff.clip("_in");
            // The placeholder gives way to the cached picture. Call this once only, as another
            // call would add a second picture to each puff.
            if (Node* placeholder = in.findChild("_inin")) placeholder->removeFromParent();
            auto& picture = in.add<Picture>(cache.smokeBitmapdata(smokeOf(n)));
            picture.centreOn();
        }
    }
    park();
}

void RankUp::park() {
    setPosition({parkedX, 0});
    hide();
    runFlg = false;
}

void RankUp::_set() {
    if (runFlg) return;
    setPosition({0, 0});
    runFlg = true;
    update_okFlg = false;
    soundFlg = false;
    rankLength = get_rank_vec ? get_rank_vec->size() : 0;
    for (Clip* layer : {&_in1, &_in2}) {
        for (int n = 1; n <= puffs; ++n) layer->clip("mokumoku" + std::to_string(n)).playAll();
        layer->stopAt(firstFrame);
    }
    show();
}

void RankUp::advance() {
    _in1.step();
    _in2.step();
}

RankUp::Report RankUp::_play_loop() {
    if (!runFlg) return Report::nothing;
    const int frame = _in1.frame();
    if (frame < closedFrame) {
        advance();
        // The frame stays past 16 for the rest of the closing, so soundFlg keeps the sound to one
        // per run.
        if (!soundFlg && _in1.frame() >= soundFrame) {
            Main::getInstance()->soundMaster->playSE("jouki");
            soundFlg = true;
        }
        return Report::nothing;
    }
    if (frame < endFrame) {
        // The step that reaches frame 33 still reports nothing; the next one reports covered, and
        // so does each after it until the flag is set.
        if (!update_okFlg) return Report::covered;
        advance();
        return Report::nothing;
    }
    for (Clip* layer : {&_in1, &_in2}) {
        for (int n = 1; n <= puffs; ++n) layer->clip("mokumoku" + std::to_string(n)).stopAll();
    }
    park();
    bool pending = false;
    for (std::size_t slot = 1; get_rank_vec && slot < rankLength && slot < get_rank_vec->size(); ++slot) {
        pending = pending || (*get_rank_vec)[slot] > 0;
    }
    // park has cleared runFlg, without which _set would return at once. A rank left above 0 starts
    // another run, so finished can be reported while running() is true again.
    if (pending) _set();
    return Report::finished;
}

} // namespace vellmoor
