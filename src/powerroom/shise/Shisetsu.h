#pragma once

#include "runtime/display/Clip.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vellmoor {

class Picture;

/// A machine of the power room's diorama: a clip whose parts appear rank by rank, that spins up when the room is
/// tapped and that the diorama steps. The tap boost and the rotation-frame stepping live here, once, for all fifteen.
///
/// A machine takes no input. The diorama applies its visual rank with `_set`, hands it every machine's visual rank in
/// `_kumiawase_check`, steps it with `_play_loop` and passes taps with `_tap_flg`.
class Shisetsu : public Clip {
public:
    /// How taps speed a machine up: fast machines gain 1 a tap up to 20 and lose it every 10 steps, slow ones gain
    /// 0.75 up to 7.5 and lose it every 20 steps.
    enum class TapKind { Fast, Slow };

    Shisetsu(std::string_view symbol, TapKind kind);

    /// Shows the parts of ranks 1 up to `get_rank` (at most 3) and hides the rest, running each rank's hook when that
    /// rank's parts change. Once the machine stands at rank 3 or more its picture is final: false, and nothing changes.
    bool _set(int get_rank);

    /// One tap, however many the frame counted: raises the boost one step up to its cap and re-arms its decay.
    virtual void _tap_flg();
    /// `instances_rank_vec[n]` is the visual rank of machine n.
    virtual void _kumiawase_check(const std::vector<int>& /*instances_rank_vec*/) {}
    virtual void _stop() {}
    virtual void _play() {}
    virtual void _play_loop() {}
    virtual void _another_shisetsu_get_key() {}
    virtual void _remove();

    /// What the machine asks of the diorama: junk to spawn (7, 9) or the state of the cart and pulley hand-over.
    int another_shisetsu_set_key = 0;
    /// The visual rank last applied; 0 while locked. It may hold more than 3.
    int max_kaihou = 0;

    int spinSpeed = 5;
    double plusSpinSpeed = 0;
    int speedDownCnt = 0;

    static constexpr int spin_max = 72;
    int front_spin_cnt = 0;
    int back_spin_cnt = 0;

protected:
    virtual void _rank1_kaihou_check(bool /*get_bool*/) {}
    virtual void _rank2_kaihou_check(bool /*get_bool*/) {}
    virtual void _rank3_kaihou_check(bool /*get_bool*/) {}

    /// Fills the part list of a rank from the machine's children of those names.
    void setParts(int rank, std::initializer_list<std::string_view> names);

    /// Takes one tap step off the boost whenever a decay period has passed without a tap. Called at the end of a step.
    void decay();
    /// Degrees that a turning part gains from the boost: 0, 5 or 10.
    [[nodiscard]] int extraDegrees() const { return static_cast<int>(plusSpinSpeed / 10) * 5; }
    /// Rotation frames per step: 1, 2 or 3.
    [[nodiscard]] int frameStep() const { return static_cast<int>(plusSpinSpeed / 10) + 1; }

    /// Replaces what `part` draws with a picture of rotation frame 1 of the cache's `slot`, centred on its origin, so
    /// that the part turns by swapping pictures instead of turning its drawing. Several parts may show one slot.
    struct Spinner {
        Picture* picture = nullptr;
        const std::vector<ImagePtr>* frames = nullptr;
    };
    [[nodiscard]] Spinner showRotation(Clip& part, int slot) const;
    /// Lets another part show the frames of the same slot.
    [[nodiscard]] static Spinner showRotation(Clip& part, const Spinner& same);
    /// Moves a counter on or back by `step` frames round the turn of `spin_max`.
    [[nodiscard]] static int spunForward(int counter, int step);
    [[nodiscard]] static int spunBackward(int counter, int step);
    /// Moves both counters by the boost's frame step.
    void stepSpin();
    /// Shows the frame at `counter`, 1 to `spin_max`.
    static void showFrame(const Spinner& spinner, int counter);

    /// A large part that turns by whole rotation frames, so that the renderer swaps pictures instead of turning one:
    /// `angle` is how far it has turned, clockwise, in degrees from 0 to 360.
    struct Turner {
        Spinner frames;
        double angle = 0;
    };
    /// Turns it by so many degrees, to the nearest of its frames.
    static void turn(Turner& part, double degrees);

    /// Shows or hides a child where the art has it.
    void showIfPresent(std::string_view path, bool shown) const;

private:
    enum class PartState { NeverApplied, Hidden, Shown };

    void applyRank(int rank, bool shown);

    const TapKind tapKind;
    std::array<std::vector<Clip*>, 4> rank_mc; // slot 0 unused, like the ranks
    std::array<PartState, 4> checks{};
};

} // namespace vellmoor
