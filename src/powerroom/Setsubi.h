#pragma once

#include "runtime/display/Clip.h"

#include <array>
#include <vector>

namespace vellmoor {

class Shisetsu;

/// The machine diorama in the upper part of the power room: fifteen machines that show their visual ranks, step on a
/// two-frame schedule, spin up when the room is tapped, and pass junk from the compressors along the conveyor into
/// the boiler and from the pulley into the mine cart. New ranks are applied only while the steam curtain covers it.
class Setsubi final : public Clip {
public:
    static constexpr int machines = 15;
    static constexpr int routes = 3;
    static constexpr int poolSize = 5;
    static constexpr int markers = 12;
    static constexpr int flashFrames = 36;

    Setsubi();

    /// Sets up one machine from the saved levels: 0 while locked, else its machine rank.
    void _set(int no, int rank);
    /// Hands every machine the visual ranks of all and switches the junk routes on as the machines combine.
    void _kumiawase_check();
    /// Applies and clears the pending ranks, while the curtain covers the diorama.
    void _rank_up_set(bool showFlash);
    void _play_loop();
    /// One tap, however many the frame counted.
    void _tap();
    void _remove();

    /// The scene's pending ranks, slot n for machine n, 0 for none.
    std::vector<int>* get_rank_vec = nullptr;

    /// A piece of junk under way: its stage (0 idle, 1 to 6) and its fall counter.
    struct Junk {
        Clip* piece = nullptr;
        int stage = 0;
        int fall = 0;
    };

    [[nodiscard]] Shisetsu& machine(int no) const { return *shisetsu.at(static_cast<std::size_t>(no)); }
    [[nodiscard]] const std::vector<int>& visualRanks() const { return ranks; }
    [[nodiscard]] const Junk& junk(int route, int piece) const {
        return pools.at(static_cast<std::size_t>(route - 1)).at(static_cast<std::size_t>(piece - 1));
    }
    [[nodiscard]] Clip& flash() const { return hatten_flash; }
    [[nodiscard]] bool flashRuns() const { return flashRun; }

    bool _junk_move_flg1 = false;
    bool _junk_move_flg2 = false;
    bool _junk_move_all_flg = false;
    bool _junk_move_end_pos_flg = false;

private:
    void spawn(int route);
    void move(int route, Junk& junk) const;
    /// Moves a piece sideways towards `target`; true once it has arrived.
    static bool slide(Clip& piece, double target, int direction);
    /// Drops a piece towards `target`; true once it has landed.
    static bool drop(Junk& junk, double target);

    std::array<Shisetsu*, machines + 1> shisetsu{};
    std::vector<int> ranks = std::vector<int>(machines + 1, 0);
    std::array<std::array<Junk, poolSize>, routes> pools{};
    std::array<int, routes> nextPiece{1, 1, 1};
    std::array<int, markers + 1> posX{};
    std::array<int, markers + 1> posY{};
    int stepCount = 0;
    Clip& hatten_flash = clip("hatten_flash");
    bool flashRun = false;
};

} // namespace vellmoor
