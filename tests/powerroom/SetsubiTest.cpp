// The diorama on the real art: its step schedule, the junk routes, the cart and pulley hand-over, and the ranks that
// it applies behind the steam curtain.

#include "powerroom/DioramaFixture.h"
#include "powerroom/shise/Shisetsu1.h"
#include "powerroom/shise/Shisetsu12.h"
#include "powerroom/shise/Shisetsu14.h"
#include "powerroom/shise/Shisetsu15.h"

#include <array>
#include <cmath>

namespace vellmoor {
namespace {

using SetsubiTest = testing::DioramaTest;

double turned(const Clip& part) {
    return part.rotation();
}

// Two steps are enough to tell the three schedules apart, as each move is 5 degrees backward. Step
// 1 takes the gear from 0 to 355 and the winged part to -5; step 2 takes the gear to 350 and the
// large machine to 355 while the winged part rests. The angles of the gear and the large machine
// are read within one turn, the clip's rotation with its sign.
TEST_F(SetsubiTest, MachinesStepOnTheTwoFrameSchedule) {
    allAt(3);
    const auto& gear = static_cast<const Shisetsu1&>(machine(1));    // every step
    const Clip& winged = machine(4).clip("_in_rank1_2");             // odd steps
    const auto& large = static_cast<const Shisetsu12&>(machine(12)); // even steps
    steps(1);
    EXPECT_EQ(gear.wheelAngle(), 355);
    EXPECT_EQ(turned(winged), -5);
    EXPECT_EQ(large.greatAngle(), 0);
    steps(1);
    EXPECT_EQ(gear.wheelAngle(), 350);
    EXPECT_EQ(turned(winged), -5);
    EXPECT_EQ(large.greatAngle(), 355);
}

/// Follows every piece of junk: how many finished each route, and where the last one landed.
struct JunkWatch {
    std::array<int, 3> finished{};
    // An entry stays 0 until a piece has finished that route, so a comparison with a landing
    // height also needs at least one arrival.
    std::array<double, 3> lastY{};
    // Each piece's stage at the previous look, indexed by route - 1 and piece - 1, while the
    // diorama counts both from 1. All start at 0, so a piece already under way at the first look
    // is followed from there.
    std::array<std::array<int, 5>, 3> stage{};

    // Call it after every single step. An arrival is seen only as a stage above 0 that has become
    // 0 since the last look, so a piece that landed and set out again between two looks would go
    // uncounted.
    void look(const Setsubi& diorama) {
        for (int route = 1; route <= 3; ++route) {
            for (int k = 1; k <= 5; ++k) {
                const auto& junk = diorama.junk(route, k);
                int& seen = stage[static_cast<std::size_t>(route - 1)][static_cast<std::size_t>(k - 1)];
                if (seen > 0 && junk.stage == 0) {
                    ++finished[static_cast<std::size_t>(route - 1)];
                    lastY[static_cast<std::size_t>(route - 1)] = junk.piece->y(); // parked sideways, where it landed
                    EXPECT_FALSE(junk.piece->visible());
                }
                // Written through the reference into the table, and only after the comparison
                // above, which needs the old value.
                seen = junk.stage;
            }
        }
    }
};

TEST_F(SetsubiTest, EverythingAtRankThreeSendsJunkAlongAllThreeRoutesIntoTheBoiler) {
    allAt(3);
    const double boiler = diorama->child<Node>("pos10").y();
    JunkWatch watch;
    for (int i = 0; i < 640; ++i) {
        steps(1);
        watch.look(*diorama);
    }
    // Ten loops of the compressor's press, two pieces a route each; the crusher one a loop.
    for (int route = 1; route <= 3; ++route) {
        // 640 steps in ten loops make 64 steps a loop. That gives at most about 20 arrivals on
        // routes 1 and 2 and 10 on route 3; the bounds of 17 and 8 leave room for the start-up and
        // for pieces still under way at the end.
        EXPECT_GE(watch.finished[static_cast<std::size_t>(route - 1)], route == 3 ? 8 : 17) << "route " << route;
        EXPECT_EQ(watch.lastY[static_cast<std::size_t>(route - 1)], boiler) << "route " << route;
    }
}

TEST_F(SetsubiTest, JunkFallsToTheFloorUntilTheBoilerIsLitThenIntoIt) {
    // The list for the build counts from 0, but pending is indexed by machine number: ranks[9] and
    // pending[10] both mean machine 10.
    std::vector<int> ranks(15, 3);
    ranks[9] = 0; // the boiler
    build(ranks);
    const double floor = diorama->child<Node>("pos12").y();
    JunkWatch watch;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        watch.look(*diorama);
    }
    EXPECT_EQ(watch.lastY[2], floor);

    // The curtain covers the boiler's unlock; a piece already on its last fall now ends in the boiler.
    const Setsubi::Junk* falling = nullptr;
    // Steps on until a piece of route 3 is in stage 2 and its y has passed the mark 20 before
    // pos10, so that the unlock below happens in the middle of a fall.
    while (!falling) {
        steps(1);
        for (int k = 1; k <= 5 && !falling; ++k)
            if (diorama->junk(3, k).stage == 2 &&
                diorama->junk(3, k).piece->y() > diorama->child<Node>("pos10").y() - 20)
                falling = &diorama->junk(3, k);
    }
    pending[10] = 1;
    diorama->_rank_up_set(false);
    EXPECT_TRUE(diorama->_junk_move_end_pos_flg);
    while (falling->stage != 0) steps(1);
    // A fresh watch forgets the landings on the floor. Its lastY can equal the boiler's height
    // only through a piece that finished after the unlock.
    JunkWatch after;
    for (int i = 0; i < 200; ++i) {
        steps(1);
        after.look(*diorama);
    }
    EXPECT_EQ(after.lastY[2], diorama->child<Node>("pos10").y());
    EXPECT_EQ(after.lastY[0], diorama->child<Node>("pos10").y());
}

// The conveyor already stands at rank 3, so the compressor's rank is the one thing missing. 100
// steps at rank 2 must leave route 1 idle before the pending rank 3 is applied.
TEST_F(SetsubiTest, TheRoutesStartOnlyWhenTheCurtainBringsTheCompressorToRankThree) {
    std::vector<int> ranks(15, 0);
    ranks[7] = 3; // the conveyor
    ranks[6] = 2; // the compressor
    build(ranks);
    steps(100);
    EXPECT_FALSE(diorama->_junk_move_flg1);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(diorama->junk(1, k).stage, 0);

    pending[7] = 3;
    diorama->_rank_up_set(false);
    EXPECT_EQ(pending[7], 0);
    // Only the first flag may change: the machines behind route 3 and the boiler are still at rank
    // 0.
    EXPECT_TRUE(diorama->_junk_move_flg1 && !diorama->_junk_move_flg2 && !diorama->_junk_move_end_pos_flg);
    steps(70);
    int moving = 0;
    // Adds at most 1 for each piece number, even when that piece moves on both routes, so the
    // bound below asks for two different numbers under way.
    for (int k = 1; k <= 5; ++k) moving += diorama->junk(1, k).stage > 0 || diorama->junk(2, k).stage > 0;
    EXPECT_GE(moving, 2);
}

TEST_F(SetsubiTest, PendingRanksChangeOnlyPicturesThatAreNotFinalAndFlashAtTheHighest) {
    build({5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    pending[1] = 6;
    diorama->_rank_up_set(true);
    // The pending entry is used up even though the picture stays at 5.
    EXPECT_EQ(pending[1], 0);
    EXPECT_FALSE(diorama->flashRuns()) << "a machine past rank 3 changes no picture";
    EXPECT_EQ(diorama->visualRanks()[1], 5);

    pending[2] = 2;
    // Machine 13 has both the higher number and the higher rank of the two, so the single flash is
    // expected at its place and not at machine 2.
    pending[13] = 3;
    diorama->_rank_up_set(true);
    EXPECT_EQ(diorama->visualRanks()[2], 2);
    EXPECT_EQ(diorama->visualRanks()[13], 3);
    EXPECT_TRUE(diorama->flashRuns() && diorama->flash().visible());
    EXPECT_EQ(diorama->flash().x(), machine(13).x());
    // The flash reaches its last frame after 34 steps and is still visible there; the 35th step
    // ends and hides it.
    steps(34);
    EXPECT_EQ(diorama->flash().frame(), Setsubi::flashFrames);
    steps(1);
    EXPECT_FALSE(diorama->flashRuns() || diorama->flash().visible());
}

TEST_F(SetsubiTest, TheCartAndThePulleyHandOverAgainAndAgain) {
    allAt(3);
    auto& cart = static_cast<Shisetsu14&>(machine(14));
    auto& pulley = static_cast<Shisetsu15&>(machine(15));
    int handovers = 0;
    int longestWait = 0;
    int waiting = 0;
    int previous = 0;
    for (int i = 0; i < 3000; ++i) {
        steps(1);
        // Counts only the step in which the key turns to loading. The key may hold that value for
        // many steps, and each of them would otherwise count as a hand-over.
        if (cart.another_shisetsu_set_key == Shisetsu14::loading && previous != Shisetsu14::loading) {
            ++handovers;
            EXPECT_TRUE(cart.cart().child<Node>("_garakuta").visible());
        }
        // The length of the current unbroken wait, set back to 0 by any other key, so that
        // longestWait is one stretch and not a sum.
        waiting = cart.another_shisetsu_set_key == Shisetsu14::ready ? waiting + 1 : 0;
        longestWait = std::max(longestWait, waiting);
        previous = cart.another_shisetsu_set_key;
    }
    // A pulley cycle is about 105 of its steps, 210 frames: the pair hands over every cycle and never stalls.
    EXPECT_GE(handovers, 13);
    EXPECT_LT(longestWait, 220);
    EXPECT_EQ(pulley.tokushu_check, 3);
}

TEST_F(SetsubiTest, ACartWithoutItsPulleyWaitsUnderItAndAPulleyWithoutItsCartStandsStill) {
    std::vector<int> ranks(15, 0);
    ranks[13] = 3;
    build(ranks);
    steps(400);
    auto& cart = static_cast<Shisetsu14&>(machine(14));
    EXPECT_EQ(cart.another_shisetsu_set_key, Shisetsu14::ready);
    EXPECT_GE(cart.cart().x(), cart._stop_pos);
    EXPECT_TRUE(machine(15).clip("_utsuwa").visible()) << "the bin shows with the cart, whatever the pulley's rank";

    ranks.assign(15, 0);
    ranks[14] = 3;
    // Rank 1 for the cart is enough to show the bin but not to set the pulley running, which the
    // frame and the wheel counter below confirm.
    ranks[13] = 1;
    build(ranks);
    steps(200);
    auto& pulley = static_cast<Shisetsu15&>(machine(15));
    EXPECT_TRUE(pulley.clip("_utsuwa").visible());
    EXPECT_EQ(pulley.frame(), 1);
    EXPECT_EQ(pulley.front_spin_cnt, 0) << "its wheels stand still";

    build({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
    EXPECT_FALSE(machine(15).clip("_utsuwa").visible()) << "no bin without the cart";
}

TEST_F(SetsubiTest, ThePulleyWaitsTwentyOneCallsAtTheTopForItsLoad) {
    allAt(3);
    auto& pulley = static_cast<Shisetsu15&>(machine(15));
    while (pulley.frame() < Shisetsu15::loadFrame) steps(2);
    // The pulley moves once in two steps, so each steps(2) is one call of it. Counting starts when
    // the frame has just been reached: 21 rounds leave it unchanged, and round 22 changes it and
    // is counted before the loop ends.
    int calls = 0;
    while (pulley.frame() == Shisetsu15::loadFrame) {
        steps(2);
        ++calls;
    }
    EXPECT_EQ(calls, 22) << "21 calls held, and the 22nd moves on";
    EXPECT_TRUE(pulley.clip("_in_rank2_1._garakuta").visible());
}

} // namespace
} // namespace vellmoor
