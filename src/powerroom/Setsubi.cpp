/*
 * Steps the fifteen machines of the power room and moves junk pieces between them along three
 * fixed routes. A _play_loop call first steps the machines that are due, then turns the keys they
 * raised into new pieces, and last moves the pieces under way. Which routes run and where they end
 * depends on the visual ranks that _set and _rank_up_set store, so _kumiawase_check has to follow
 * a change of rank. _remove nulls the machine and piece pointers, so no _play_loop call may come
 * after it.
 */
#include "powerroom/Setsubi.h"

#include "powerroom/shise/Shisetsu.h"

#include <string>

namespace vellmoor {
namespace {

const SymbolClass<Setsubi> binding("Setsubi");

/// One leg of a junk route: a slide to a marker's x or a fall to a marker's y. Marker 0 is the route's end.
struct Leg {
    bool fall;
    int direction;
    int marker;
};

constexpr int routeEnd = 0;
constexpr int left = -1;
constexpr int right = 1;

constexpr std::array<int, Setsubi::routes> startMarker{1, 5, 8};
// Slides and falls alternate, and a piece's stage minus one is the index into its route. On route
// 1 a piece starts at marker 1, slides right to the x of 2, falls to the y of 3, slides left to
// the x of 3, and so on. Route 2 joins the height of marker 4 from the other side.
const std::array<std::vector<Leg>, Setsubi::routes> legs{{
    {{false, right, 2}, {true, 0, 3}, {false, left, 3}, {true, 0, 4}, {false, left, 4}, {true, 0, routeEnd}},
    {{false, left, 6}, {true, 0, 7}, {false, right, 7}, {true, 0, 4}, {false, left, 11}, {true, 0, routeEnd}},
    {{false, right, 9}, {true, 0, routeEnd}},
}};

constexpr int boilerMarker = 10;
constexpr int floorMarker = 12;
constexpr double parkedX = -3000;

} // namespace

Setsubi::Setsubi() : Clip("Setsubi") {
    setPosition({0, 0});
    setInputEnabled(false);
    for (int no = 1; no <= machines; ++no)
        shisetsu[static_cast<std::size_t>(no)] = &child<Shisetsu>("_shisetsu" + std::to_string(no));
    for (int route = 1; route <= routes; ++route) {
        for (int k = 1; k <= poolSize; ++k) {
            Clip& piece = clip("_junk" + std::to_string(route) + "_" + std::to_string(k));
            piece.hide();
            pools[static_cast<std::size_t>(route - 1)][static_cast<std::size_t>(k - 1)].piece = &piece;
        }
    }
    // Positions are cut to whole pixels and read once, so moving a marker later has no effect on
    // the routes. Slot 0 stays empty because 0 stands for the route's end.
    for (int m = 1; m <= markers; ++m) {
        const Node& marker = child<Node>("pos" + std::to_string(m));
        posX[static_cast<std::size_t>(m)] = static_cast<int>(marker.x());
        posY[static_cast<std::size_t>(m)] = static_cast<int>(marker.y());
    }
    hatten_flash.hide();
}

// Stores the machine's own max_kaihou after the change, not the rank passed in. The combinations
// are not checked here.
void Setsubi::_set(int no, int rank) {
    Shisetsu& m = machine(no);
    m._set(rank);
    ranks[static_cast<std::size_t>(no)] = m.max_kaihou;
}

// Machine 8 gates all three routes. With ranks 3 for machine 7, 3 for machine 8 and 0 for machines
// 9 and 10, routes 1 and 2 run, route 3 stays off and the pieces end at marker 12. The flags are
// only switched on here, so a lower rank later does not stop a route.
void Setsubi::_kumiawase_check() {
    for (int no = 1; no <= machines; ++no) machine(no)._kumiawase_check(ranks);
    if (ranks[8] < 3) return;
    if (ranks[7] >= 3) _junk_move_flg1 = _junk_move_all_flg = true;
    if (ranks[9] >= 3) _junk_move_flg2 = _junk_move_all_flg = true;
    if (ranks[10] >= 1) _junk_move_end_pos_flg = true;
}

void Setsubi::_rank_up_set(bool showFlash) {
    if (!get_rank_vec) return;
    auto& pending = *get_rank_vec;
    int changed = 0;
    for (int no = 1; no <= machines && no < static_cast<int>(pending.size()); ++no) {
        // Taken by reference so that the reset to 0 below reaches the caller's vector and a rank
        // is applied once. A vector shorter than 16 slots just leaves the higher machines alone.
        int& rank = pending[static_cast<std::size_t>(no)];
        if (rank <= 0) continue;
        if (machine(no)._set(rank)) changed = no;
        ranks[static_cast<std::size_t>(no)] = machine(no).max_kaihou;
        rank = 0;
    }
    if (changed == 0) return;
    if (showFlash) {
        // If several machines changed, the flash stands at the one with the highest number.
        hatten_flash.setX(machine(changed).x());
        hatten_flash.stopAt(2);
        hatten_flash.show();
    }
    flashRun = true;
    _kumiawase_check();
}

void Setsubi::_tap() {
    for (int no = 1; no <= machines; ++no) machine(no)._tap_flg();
}

// Machines 1 and 7 to 9 step on every call, 2 to 6 on the first call of each pair and 10 to 15 on
// the second, after which stepCount starts over.
void Setsubi::_play_loop() {
    machine(1)._play_loop();
    ++stepCount;
    if (stepCount == 1) {
        for (int no = 2; no <= 6; ++no) machine(no)._play_loop();
    }
    for (int no = 7; no <= 9; ++no) machine(no)._play_loop();
    if (stepCount == 2) {
        for (const int no : {10, 11, 12, 13, 15, 14}) machine(no)._play_loop();
        stepCount = 0;
    }

    Shisetsu& cart = machine(14);
    Shisetsu& pulley = machine(15);
    // The exchange waits until both machines have raised their key, whichever came first.
    if (cart.another_shisetsu_set_key == 1 && pulley.another_shisetsu_set_key == 1) {
        cart._another_shisetsu_get_key();
        pulley._another_shisetsu_get_key();
    }

    Shisetsu& compressor = machine(7);
    if (compressor.another_shisetsu_set_key == 1) {
        // The key is cleared before the spawn, so one signal releases one piece.
        compressor.another_shisetsu_set_key = 0;
        spawn(1);
    } else if (compressor.another_shisetsu_set_key == 2) {
        compressor.another_shisetsu_set_key = 0;
        spawn(2);
    }
    Shisetsu& crusher = machine(9);
    if (crusher.another_shisetsu_set_key == 1) {
        crusher.another_shisetsu_set_key = 0;
        spawn(3);
    }

    if (_junk_move_all_flg) {
        for (std::size_t k = 0; k < poolSize; ++k) {
            if (_junk_move_flg1) {
                move(1, pools[0][k]);
                move(2, pools[1][k]);
            }
            if (_junk_move_flg2) move(3, pools[2][k]);
        }
    }

    if (flashRun) {
        if (hatten_flash.frame() < flashFrames) {
            hatten_flash.step();
        } else {
            hatten_flash.hide();
            flashRun = false;
        }
    }
}

// The pool is a ring: next runs 1, 2, 3, 4, 5 and then 5 % 5 + 1 = 1 again.
void Setsubi::spawn(int route) {
    const auto r = static_cast<std::size_t>(route - 1);
    int& next = nextPiece[r];
    Junk& junk = pools[r][static_cast<std::size_t>(next - 1)];
    const auto start = static_cast<std::size_t>(startMarker[r]);
    junk.piece->setPosition({static_cast<double>(posX[start]), static_cast<double>(posY[start])});
    junk.piece->show();
    junk.stage = 1;
    next = next % poolSize + 1;
}

void Setsubi::move(int route, Junk& junk) const {
    if (junk.stage <= 0) return;
    const auto& route_legs = legs[static_cast<std::size_t>(route - 1)];
    const Leg& leg = route_legs[static_cast<std::size_t>(junk.stage - 1)];
    if (!leg.fall) {
        if (slide(*junk.piece, posX[static_cast<std::size_t>(leg.marker)], leg.direction)) ++junk.stage;
        return;
    }
    // The end is looked up on every step, so a piece already falling lands at the boiler marker if
    // the flag comes on in time.
    const int marker = leg.marker != routeEnd ? leg.marker : _junk_move_end_pos_flg ? boilerMarker : floorMarker;
    if (!drop(junk, posY[static_cast<std::size_t>(marker)])) return;
    if (leg.marker != routeEnd) {
        ++junk.stage;
        return;
    }
    junk.piece->setX(parkedX);
    junk.piece->hide();
    junk.stage = 0;
    junk.fall = 0;
}

// A piece arrives only once it has gone beyond the target, and is then set back onto it. Sliding
// right from 95 to 100 it stands at 97, 99 and then 101, which becomes 100.
bool Setsubi::slide(Clip& piece, double target, int direction) {
    piece.moveBy(2.0 * direction, 0);
    const bool passed = direction > 0 ? piece.x() > target : piece.x() < target;
    if (passed) piece.setX(target);
    return passed;
}

// The step grows by 0.98 per call: 2, 2.98, 3.96 and so on. Landing resets the counter so that the
// next fall starts slowly again.
bool Setsubi::drop(Junk& junk, double target) {
    junk.piece->moveBy(0, 2 + 0.98 * junk.fall);
    ++junk.fall;
    if (junk.piece->y() <= target) return false;
    junk.piece->setY(target);
    junk.fall = 0;
    return true;
}

void Setsubi::_remove() {
    for (int no = 1; no <= machines; ++no) {
        machine(no)._remove();
        shisetsu[static_cast<std::size_t>(no)] = nullptr;
    }
    for (auto& pool : pools)
        for (Junk& junk : pool) junk.piece = nullptr;
    get_rank_vec = nullptr;
    stop();
}

} // namespace vellmoor
