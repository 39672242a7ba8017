#pragma once

#include "system/scene/IFScene.h"

namespace vellmoor {

class Main;

/// The opening of every launch: the intro and the lettered logo play by themselves, a gear sound comes in, steam
/// bursts over the whole screen, and behind it the game switches to the power room. The title takes no tap; it
/// waits, frozen, while the house promotion or the interstitial covers it.
class TitleScene final : public IFScene {
public:
    TitleScene();

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override { main = nullptr; }
    void _taiki() override;
    void _fukki() override { attachLoop(); }
    /// A pause freezes the title where it stands, and it goes on from there.
    void _chudan() override {}
    void _active() override {}

    /// The gear sound comes in once the intro has passed this frame.
    static constexpr int bristaneFrame = 40;
    /// The steam starts over the intro's last frames.
    static constexpr int smokeLeadFrames = 10;
    /// Where the steam waits, off the stage, until it starts.
    static constexpr double parkedX = -3000;

    /// 1 once the steam runs.
    [[nodiscard]] int state() const { return gameStat; }

private:
    void startSmoke(bool withGearSound);

    Main* main;
    Clip& _in = clip("_in");
    Clip& _in1 = clip("_in1");
    Clip& _smoke = clip("_smoke");
    int _in_end_frame = _in.frameCount();
    int _smoke_end_frame = _smoke.frameCount();
    double smoke_posX = _smoke.x();
    int gameStat = 0;
    bool _bristane_sound_flg = false;
    bool _jouki_sound_flg = false;
};

} // namespace vellmoor
