// The diorama in the real power room: built from the saved levels, stepped by the room, sped up by its taps, and
// given new ranks behind the steam curtain.

#include "platform/graphics/Renderer.h"
#include "powerroom/PowerRoomRun.h"
#include "powerroom/Setsubi.h"
#include "powerroom/shise/Shisetsu.h"
#include "powerroom/shise/Shisetsu14.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vellmoor {
namespace {

using testing::machines;
using testing::PowerRoomRun;

TEST(DioramaRoomTest, AFullRoomAtRankThreeSpinsUpWhenTappedAndKeepsJunkAndCartMoving) {
    PowerRoomRun run;
    run.start(machines(std::vector<std::int64_t>(15, 50)));
    auto& diorama = run.part<Setsubi>("_setsubi");
    for (int no = 1; no <= Setsubi::machines; ++no) EXPECT_EQ(diorama.visualRanks()[static_cast<std::size_t>(no)], 3);

    const Point field = run.harness.pointOf("tap_field");
    for (int i = 0; i < 5; ++i) {
        run.harness.tap(field);
        run.harness.frames(1);
    }
    EXPECT_EQ(diorama.machine(1).plusSpinSpeed, 5) << "five tapped frames, one step each";
    EXPECT_EQ(diorama.machine(2).plusSpinSpeed, 3.75);

    std::array<int, 3> finished{};
    std::array<std::array<int, 5>, 3> stage{};
    int loads = 0;
    int previous = 0;
    const auto& cart = diorama.machine(14);
    for (int frame = 0; frame < 1200; ++frame) {
        run.harness.frames(1);
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t k = 0; k < 5; ++k) {
                const int now = diorama.junk(static_cast<int>(r) + 1, static_cast<int>(k) + 1).stage;
                finished[r] += stage[r][k] > 0 && now == 0;
                stage[r][k] = now;
            }
        }
        loads += cart.another_shisetsu_set_key == Shisetsu14::loading && previous != Shisetsu14::loading;
        previous = cart.another_shisetsu_set_key;
    }
    EXPECT_GE(finished[0], 30);
    EXPECT_GE(finished[1], 30);
    EXPECT_GE(finished[2], 15);
    EXPECT_GE(loads, 5) << "the pulley keeps loading the cart";
}

TEST(DioramaRoomTest, TheSpinGearsRingAndSatellitesStayOnTheStageAllRoundTheirOrbit) {
    PowerRoomRun run;
    run.start(machines(std::vector<std::int64_t>(15, 50)));
    const auto box = [&](const std::string& part) {
        return run.harness.describe("_setsubi._shisetsu13." + part).bounds;
    };
    const Rect ring = box("_in_rank1_1");
    EXPECT_GE(ring.x, 0);
    EXPECT_LE(ring.x + ring.width, 640);
    // A satellite reaches as far as its centre and its radius. The box of a turned gear is larger than the gear, so
    // the radius is the half of its narrowest box while it turns.
    double leftmost = 640;
    double rightmost = 0;
    double radius = 100;
    // A turn of the orbit takes about 126 of the spin gear's steps, two frames each; a few more than that.
    for (int frame = 0; frame < 300; ++frame) {
        run.harness.frames(1);
        for (const char* satellite : {"_in_rank3_1", "_in_rank3_2", "_in_rank3_3"}) {
            const Rect at = box(satellite);
            leftmost = std::min(leftmost, at.x + at.width / 2);
            rightmost = std::max(rightmost, at.x + at.width / 2);
            radius = std::min(radius, at.width / 2);
        }
    }
    EXPECT_GT(radius, 10);
    EXPECT_GT(rightmost - leftmost, 60) << "the satellites went round";
    EXPECT_GE(leftmost - radius, 0);
    EXPECT_LE(rightmost + radius, 640);
}

/// The power room's screen in a few frames after it opened, with machine `no` at `rank` and every other one at
/// `others` (0: locked).
std::vector<std::vector<std::uint32_t>> roomLook(int no, int rank, int others) {
    std::vector<std::int64_t> levels(Setsubi::machines, others == 0 ? 0 : (others - 1) * 25 + 1);
    levels[static_cast<std::size_t>(no - 1)] = (rank - 1) * 25 + 1;
    PowerRoomRun run;
    run.start(machines(levels));
    Renderer renderer;
    std::vector<std::vector<std::uint32_t>> frames;
    for (int wait : {0, 15, 15}) {
        run.harness.frames(wait);
        renderer.render(run.harness.stage()->drawList(), 640, 960);
        const Bitmap& screen = renderer.screen();
        auto& pixels = frames.emplace_back();
        for (int y = 0; y < screen.height(); ++y)
            pixels.insert(pixels.end(), screen.row(y), screen.row(y) + screen.width());
    }
    return frames;
}

/// The pixels of `area` that differ between two looks in any of their frames.
int changed(const std::vector<std::vector<std::uint32_t>>& before, const std::vector<std::vector<std::uint32_t>>& after,
            const Rect& area) {
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    int count = 0;
    for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(960, static_cast<int>(area.bottom())); ++y) {
        for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(640, static_cast<int>(area.right())); ++x) {
            const auto at = static_cast<std::size_t>(y * 640 + x);
            bool differs = false;
            for (std::size_t k = 0; k < before.size() && !differs; ++k) {
                int distance = 0;
                for (const int shift : {0, 8, 16})
                    distance += std::abs(channel(before[k][at], shift) - channel(after[k][at], shift));
                differs = distance > 48;
            }
            count += differs ? 1 : 0;
        }
    }
    return count;
}

TEST(DioramaRoomTest, EveryRankUpOfEveryMachineChangesWhatThePlayerSees) {
    // Something a player can point at, with the machine alone in the room and among the other fourteen at rank 3:
    // a few hundred pixels of its own area, as much as a cage of the lift or the caps on three axles. Parts hidden
    // behind a placeholder or behind the machines in front change far fewer, or none.
    constexpr int noticeable = 250;
    std::vector<Rect> areas;
    {
        PowerRoomRun run;
        run.start(machines(std::vector<std::int64_t>(15, 50)));
        for (int no = 1; no <= Setsubi::machines; ++no)
            areas.push_back(run.harness.describe("_setsubi._shisetsu" + std::to_string(no)).bounds);
    }
    for (int no = 1; no <= Setsubi::machines; ++no) {
        for (const int others : {0, 3}) {
            const auto rank1 = roomLook(no, 1, others);
            const auto rank2 = roomLook(no, 2, others);
            const auto rank3 = roomLook(no, 3, others);
            const Rect& area = areas[static_cast<std::size_t>(no - 1)];
            const int up2 = changed(rank1, rank2, area);
            const int up3 = changed(rank2, rank3, area);
            EXPECT_GE(up2, noticeable) << "machine " << no << " to rank 2, the others at " << others;
            EXPECT_GE(up3, noticeable) << "machine " << no << " to rank 3, the others at " << others;
        }
    }
}

TEST(DioramaRoomTest, ANewRankAppearsBehindTheCurtain) {
    PowerRoomRun run;
    auto save = machines({24, 0});
    save["shoji_point"] = 1e30;
    run.start(save);
    auto& diorama = run.part<Setsubi>("_setsubi");
    EXPECT_EQ(diorama.visualRanks()[1], 1);
    EXPECT_EQ(diorama.visualRanks()[2], 0);

    run.tap("_bar1.lvup"); // level 25: rank 2
    const int covered = run.until([&] { return diorama.visualRanks()[1] == 2; }, 200);
    EXPECT_GT(covered, 1) << "the picture changes only once the curtain covers it";
    EXPECT_EQ(run.room().pendingRanks()[1], 0);
}

} // namespace
} // namespace vellmoor
