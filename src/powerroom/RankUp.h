#pragma once

#include "runtime/display/Clip.h"

#include <vector>

namespace vellmoor {

/// The steam curtain: clouds that roll over the machine diorama, hold while its pictures change, and roll away. It
/// reports through its frame step when it covers the room and when it has finished, and runs again by itself when
/// new ranks are still pending at its end. It takes no input, so the room stays usable under it.
class RankUp final : public Clip {
public:
    enum class Report { nothing = 0, covered = 1, finished = 2 };

    static constexpr int restFrame = 1;
    static constexpr int firstFrame = 2;
    static constexpr int soundFrame = 16;
    static constexpr int closedFrame = 33;
    static constexpr int endFrame = 64;
    static constexpr int puffs = 9;
    static constexpr double parkedX = -3000;

    RankUp();

    /// Puts the cached smoke pictures into the puffs and parks the curtain.
    void _start_set();
    /// Starts a run, unless one is under way.
    void _set();
    Report _play_loop();
    void _remove() { get_rank_vec = nullptr; }

    [[nodiscard]] bool running() const { return runFlg; }

    /// Set by the room once the pictures behind the closed curtain have changed.
    bool update_okFlg = false;
    /// The room's pending ranks, slot n for machine n; only read, at the end of a run.
    std::vector<int>* get_rank_vec = nullptr;

private:
    void advance();
    void park();

    Clip& _in1 = clip("_in1");
    Clip& _in2 = clip("_in2");
    bool runFlg = false;
    bool soundFlg = false;
    std::size_t rankLength = 0;
};

} // namespace vellmoor
