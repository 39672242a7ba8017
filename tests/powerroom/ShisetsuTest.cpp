// The machine base and the machines of the diorama on the real art: how a visual rank shows, how taps speed the
// machines up and wear off, and the rotation frames.

#include "powerroom/DioramaFixture.h"
#include "powerroom/shise/Shisetsu1.h"
#include "powerroom/shise/Shisetsu13.h"
#include "powerroom/shise/Shisetsu15.h"
#include "powerroom/shise/Shisetsu7.h"
#include "runtime/display/Picture.h"

#include <algorithm>

namespace vellmoor {
namespace {

using testing::DioramaTest;

/// The counters' wrap, reached from outside.
struct Counters : Shisetsu {
    using Shisetsu::spunBackward;
    using Shisetsu::spunForward;
};

using ShisetsuTest = DioramaTest;

// The path may lead through nested clips, as in _in2._in_rank2_2.
bool shown(const Clip& machine, std::string_view path) {
    return machine.child<Node>(path).visible();
}

TEST_F(ShisetsuTest, ARankShowsItsPartsAndThoseBelowAndIsFinalFromThree) {
    // The list starts at machine 1, so this puts the lever, machine 2, at rank 2 and the
    // compressor, machine 7, at rank 1.
    build({0, 2, 0, 0, 0, 0, 1});
    Shisetsu& lever = machine(2);
    EXPECT_TRUE(shown(lever, "_in_rank1_1") && shown(lever, "_in_rank2_1"));
    EXPECT_FALSE(shown(lever, "_in_rank3_1") || shown(lever, "_in1"));
    EXPECT_TRUE(shown(lever, "_in2._in_rank2_2")) << "the counterweight belongs to the look of rank 2";
    EXPECT_EQ(lever.child<Node>("get_rec").parent(), &lever) << "the crate stands until rank 3";

    Shisetsu& gear = machine(1);
    EXPECT_FALSE(shown(gear, "_in_rank1_1") || shown(gear, "_rat")) << "locked: every part and the mouse hidden";
    EXPECT_EQ(gear.max_kaihou, 0);

    // Ranks 2 and 3 of the compressor have no parts of their own: only its hooks change the press.
    Shisetsu& compressor = machine(7);
    EXPECT_TRUE(shown(compressor, "_in_rank1_1"));
    EXPECT_FALSE(shown(compressor, "_in._in_rank2_1") || shown(compressor, "_in._in_rank3_1"));
    // Going from 1 straight to 3 must also show the parts of the skipped rank 2.
    EXPECT_TRUE(compressor._set(3));
    EXPECT_TRUE(shown(compressor, "_in._in_rank2_1") && shown(compressor, "_in._in_rank3_1"));

    // A picture still below 3 accepts any higher rank, here 2 to 5. That makes it final, so the
    // calls with 6 and with 1 below are both refused and max_kaihou stays 5.
    EXPECT_TRUE(lever._set(5));
    EXPECT_EQ(lever.child<Node>("get_rec").parent(), nullptr);
    EXPECT_TRUE(shown(lever, "_in1") && shown(lever, "_in2._in_rank3_7") && shown(lever, "_in2._in_rank2_2"));
    EXPECT_EQ(lever.max_kaihou, 5);
    EXPECT_FALSE(lever._set(6));
    EXPECT_FALSE(lever._set(1)) << "a picture at rank 3 never changes back";
    EXPECT_EQ(lever.max_kaihou, 5);
    EXPECT_TRUE(shown(lever, "_in_rank3_1"));
}

TEST_F(ShisetsuTest, TapsRaiseTheBoostToItsCapAndItWearsOffStepByStep) {
    allAt(3);
    Shisetsu& gear = machine(1);  // fast, stepped every frame
    Shisetsu& lever = machine(2); // slow
    // The second argument adds a tap to each step. Thirty taps are more than either cap needs, so
    // the surplus must be dropped: 20 for the fast gear and 7.5 for the slow lever, which is 0.75
    // a tap.
    for (int i = 0; i < 30; ++i) steps(1, true);
    EXPECT_EQ(gear.plusSpinSpeed, 20);
    EXPECT_EQ(lever.plusSpinSpeed, 7.5) << "ten slow taps make exactly 7.5, and more hold it";
    steps(10);
    EXPECT_EQ(gear.plusSpinSpeed, 19);
    // The boost loses 1 every 10 steps. With the 10 steps above this makes 199, one short of the
    // 200 that wear off all 20, so 1 is left until the next step.
    steps(189);
    EXPECT_EQ(gear.plusSpinSpeed, 1);
    steps(1);
    EXPECT_EQ(gear.plusSpinSpeed, 0);

    // A winged gear below rank 2 stores the taps: nothing turns and nothing wears off.
    build({0, 0, 0, 1});
    Shisetsu& winged = machine(4);
    const double before = winged.clip("_in_rank1_2").rotation();
    for (int i = 0; i < 20; ++i) steps(1, true);
    // Long enough to take 10 off a running machine's boost, yet the stored 20 must stay whole.
    steps(100);
    EXPECT_EQ(winged.plusSpinSpeed, 20);
    EXPECT_EQ(winged.clip("_in_rank1_2").rotation(), before);
}

TEST_F(ShisetsuTest, TheBoostTurnsFastMachinesFasterAndSpeedsTheSpinGearsOrbitOnly) {
    allAt(3);
    auto& gear = static_cast<Shisetsu1&>(machine(1));
    Clip& driven = gear.clip("_in_rank2_1");
    const double drivenAt = driven.rotation();
    steps(1);
    EXPECT_DOUBLE_EQ(gear.wheelAngle(), 355);
    EXPECT_DOUBLE_EQ(driven.rotation() - drivenAt, 5) << "meshing gears turn opposite ways";
    for (int i = 0; i < 20; ++i) steps(1, true);
    const double start = gear.wheelAngle();
    steps(1);
    // The remainder brings the difference into the range from -180 to 180, so a turn past 0 does
    // not matter: from 5 to 350 the plain difference is 345, and the result is -15. Boost 20 adds
    // 10 degrees, half a degree for each unit.
    EXPECT_DOUBLE_EQ(std::remainder(gear.wheelAngle() - start, 360), -15) << "5 and 10 extra degrees at boost 20";

    auto& spin = static_cast<Shisetsu13&>(machine(13));
    // Fills the boost to its cap again, since the angles expected below hold for a boost of 20.
    for (int i = 0; i < 20; ++i) steps(1, true);
    const double angle = spin.radian_vec[1];
    const double centre = spin.clip("_in_rank2_1").rotation();
    steps(2);
    // The orbit is measured in radians and the centre gear in degrees, both over the same two
    // steps.
    EXPECT_NEAR(spin.radian_vec[1] - angle, 0.1, 1e-9);
    EXPECT_NEAR(std::remainder(spin.clip("_in_rank2_1").rotation() - centre, 360), 20, 1e-9);
    const Clip& satellite = spin.clip("_in_rank3_1");
    // However fast the satellite travels, it must stay on the circle: its distance from the centre
    // point equals the set radius.
    EXPECT_NEAR(std::hypot(satellite.x() - spin.chushin_tenX, satellite.y() - spin.chushin_tenY), spin.distance, 1e-9);
}

// Forward carries the excess past 72 over, so 71 + 3 gives 2. Backward does not: whatever reaches
// 0 or less becomes 72, so 1 - 2 and 2 - 2 both give 72. A counter may start at 0, but no case
// here returns to it.
TEST_F(ShisetsuTest, RotationCountersWrapRoundTheTurn) {
    struct Case {
        int counter, step, forward, backward;
    };
    for (const Case c :
         {Case{0, 1, 1, 72}, Case{72, 1, 1, 71}, Case{71, 3, 2, 68}, Case{1, 2, 3, 72}, Case{2, 2, 4, 72}}) {
        EXPECT_EQ(Counters::spunForward(c.counter, c.step), c.forward) << c.counter << "+" << c.step;
        EXPECT_EQ(Counters::spunBackward(c.counter, c.step), c.backward) << c.counter << "-" << c.step;
    }
}

TEST_F(ShisetsuTest, TurningPartsShowSharedRotationFramesAboutTheirOrigin) {
    allAt(3);
    // Relies on the first child of the part being its picture; the cast does not check it.
    auto picture = [this](int no, std::string_view part) {
        return static_cast<const Picture*>(machine(no).clip(part).children().front().get());
    };
    // Keeps the image itself for the later comparison, while left and middle are pointers to the
    // pictures and show whichever frame is current when asked.
    const auto wheelImage = picture(1, "_in_rank1_1")->image();
    const Picture* left = picture(6, "_in_rank2_1");
    const Picture* middle = picture(6, "_in_rank2_2");
    ASSERT_TRUE(left->image());
    EXPECT_EQ(left->image(), middle->image()) << "the three propellers share one set of frames";
    // Half the width to the left puts the middle of the image on the clip's origin, so a change of
    // frame does not shift the part sideways.
    EXPECT_NEAR(left->x(), -left->image()->width() / 2, 1e-9);

    steps(1);
    // Both started on the same frame; one step in opposite directions is enough to part them.
    EXPECT_NE(left->image(), middle->image()) << "the outer propellers turn against the middle one";
    EXPECT_NE(picture(1, "_in_rank1_1")->image(), wheelImage) << "the great wheel turns by its frames";
    const auto wheel = picture(15, "_in_rank1_1")->image();
    steps(1); // the pulley's first running step: its one counter goes backward from 0 to 72
    EXPECT_EQ(machine(15).front_spin_cnt, 72);
    EXPECT_NE(picture(15, "_in_rank1_1")->image(), wheel);
    // Both wheels of the pulley take their frame from the one counter, so they can never differ.
    EXPECT_EQ(picture(15, "_in_rank1_1")->image(), picture(15, "_in_rank1_2")->image());
}

TEST_F(ShisetsuTest, TheGearsSmokeRunsWhileTheBoostLastsAndThenFades) {
    allAt(3);
    auto& gear = static_cast<Shisetsu1&>(machine(1));
    // The smoke visible at the start has to be gone first, or the fade at the end could not be
    // told from it.
    steps(25);
    EXPECT_EQ(gear.smoke().alpha(), 0) << "the smoke of the first frame fades out";

    diorama->_tap();
    EXPECT_EQ(gear.smoke_anim_frame, 1);
    // One tap lasts 10 steps, in each of which the smoke moves on by one image: 1 + 10 = 11. The
    // three steps after that only fade it.
    steps(10);
    EXPECT_EQ(gear.smoke_anim_frame, 11) << "it also moves on in the step in which the boost runs out";
    steps(3);
    EXPECT_EQ(gear.smoke_anim_frame, 11);
    EXPECT_LT(gear.smoke().alpha(), 1);
    (void)harness->events();

    // With a tap in every step, as under the cheese gift, the smoke loops and chuffs at the start of every pass.
    steps(100, true);
    int chuffs = 0;
    for (const auto& call : harness->events())
        chuffs += call.kind == "sound" && call.name.find("TapSmoke") != std::string::npos;
    EXPECT_EQ(chuffs, 3) << "once at image 23 of every pass, a pass every 40 steps";
    EXPECT_EQ(gear.smoke().alpha(), 1);
}

TEST_F(ShisetsuTest, ACompressorRunsOnlyWithTheConveyorAtRankThree) {
    // The compressor has rank 3 but the conveyor, machine 8, only rank 2, so no route may start.
    build({0, 0, 0, 0, 0, 0, 3, 2});
    auto& compressor = static_cast<Shisetsu7&>(machine(7));
    steps(80);
    EXPECT_EQ(compressor._get_rank, 2);
    EXPECT_FALSE(diorama->_junk_move_all_flg);
    for (int route = 1; route <= 3; ++route) EXPECT_EQ(diorama->junk(route, 1).stage, 0);
    EXPECT_TRUE(compressor.clip("_in").playing()) << "the press plays freely while it waits";
}

TEST_F(ShisetsuTest, ALargeCompressorBelowRankThreePlaysItsStrokeOnceAndRests) {
    build({0, 0, 0, 0, 0, 0, 0, 3, 2});
    Shisetsu& crusher = machine(9);
    EXPECT_TRUE(crusher.playing()) << "the conveyor at rank 3 starts its stroke";
    // Looks at the stroke halfway first: frame 1 after 100 steps would otherwise also fit a
    // machine that had never moved.
    steps(40);
    EXPECT_GT(crusher.frame(), 1);
    steps(60);
    EXPECT_EQ(crusher.frame(), 1) << "back at its first frame it stops itself";
    EXPECT_FALSE(crusher.playing());
    // Below rank 3 the stroke is only a movement of the machine and sends no piece along route 3.
    for (int piece = 1; piece <= Setsubi::poolSize; ++piece) EXPECT_EQ(diorama->junk(3, piece).stage, 0);
}

} // namespace
} // namespace vellmoor
