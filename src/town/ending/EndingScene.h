#pragma once

#include "system/scene/IFScene.h"

namespace vellmoor {

class Main;

/// The film that rewards a fully restored town. It plays by itself with its sounds up to its closing picture, waits
/// there for a tap anywhere, plays out and returns to the main scene that it came from. The first showing cannot be
/// skipped; a replay has a skip button from its first frame.
class EndingScene final : public IFScene {
public:
    EndingScene();

    void _start() override;
    void play_loop() override;
    void _remove() override;
    void _delete() override { main = nullptr; }
    void _taiki() override;
    void _fukki() override { attachLoop(); }
    /// A pause freezes the film and its sounds; a return goes on where it stood.
    void _chudan() override {}
    void _active() override {}

    /// The closing picture, on which the film waits for a tap.
    static constexpr int _in_max_frame = 457;
    /// The second burst of steam, the lift-off and the music.
    static constexpr int secondSteamFrame = 13;
    static constexpr int flightFrame = 14;
    static constexpr int musicFrame = 176;
    static constexpr double musicFadeMs = 1000;

    enum class Phase { playing = 0, waiting = 1, playingOut = 2 };
    [[nodiscard]] Phase phase() const { return _end_flg; }

private:
    void _movie_end();
    void _kyousei_skip();
    void returnToScene();

    Main* main;
    Clip& _in = clip("_in");
    Clip& toSkip = clip("toSkip");
    int _in_end_frame = _in.frameCount();
    Phase _end_flg = Phase::playing;
    int _chokuzen_scene = 0;
    int _jouki_sound_flg = 0;
    bool _tobi_sound_flg = false;
    bool _ed_sound_flg = false;
};

} // namespace vellmoor
