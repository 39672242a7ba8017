// The zoom between the town's pages as the player sees it: the whole town built, every page zoomed into and out of
// again, the screen compared from frame to frame where the zoom leaves a page and where it reaches one.

#include "platform/graphics/Renderer.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Stage.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "town/ZentaiScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

/// The share of the screen's pixels that differ between two frames by more than a trace in any channel.
double changed(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>((before[i] >> shift) & 0xFF) - static_cast<int>((after[i] >> shift) & 0xFF)) >
                12) {
                ++count;
                break;
            }
        }
    }
    return static_cast<double>(count) / static_cast<double>(before.size());
}

class TownZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.dataDir = data.path;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry([](SceneController& controller) {
                                                controller.registScence(Scene::ZentaiScene,
                                                                        [] { return std::make_shared<ZentaiScene>(); });
                                            }));
        std::vector<std::int64_t> levels(16, 200), unlocked(16, 1);
        levels[0] = unlocked[0] = 0;
        harness->preset({{"fukkou_lv", SaveValue(std::int64_t{16})},
                         {"max_machi_page", SaveValue(std::int64_t{5})},
                         {"lv", SaveValue(levels)},
                         {"kaihouFlg", SaveValue(unlocked)},
                         {"tutorial_flg", SaveValue(std::int64_t{2})}});
        harness->launch();
        harness->frames(5);
        Main::getInstance()->sceneController->toScene(Scene::ZentaiScene, false);
        harness->frames(60);
        ASSERT_EQ(harness->state().scene, "ZentaiScene");
    }

    /// One more frame, and the screen it shows.
    std::vector<std::uint32_t> frame() {
        harness->frames(1);
        renderer.render(harness->stage()->drawList(), 640, 960);
        const Bitmap& screen = renderer.screen();
        std::vector<std::uint32_t> pixels;
        pixels.reserve(640 * 960);
        for (int y = 0; y < screen.height(); ++y) pixels.insert(pixels.end(), screen.row(y), screen.row(y) + 640);
        return pixels;
    }

    [[nodiscard]] int shownPage() { return *harness->describe("_zoomin._in._kyori").frame; }

    TempFolder data;
    std::unique_ptr<Harness> harness;
    Renderer renderer;
};

TEST_F(TownZoomTest, TheZoomLeavesAndReachesEachPageAsItStandsOnScreen) {
    // From the whole town in to the cellar and out again, a while on each page. The yardstick is an ordinary frame's
    // change: where the zoom leaves a page, that of the frame before the press; where it reaches one, the most that a
    // frame changes over the ten after the change has ended. The frame after the press, which shows the zoom over
    // the page that it leaves, and the frames in which the zoom hands over to the page that it reaches, from the
    // swap to the end of the change, may change no more than such a frame does, give or take.
    ASSERT_EQ(shownPage(), 5);
    const auto allowed = [](double yardstick) { return std::max(2 * yardstick, yardstick + 0.01); };
    for (const int toward : {-1, -1, -1, -1, 1, 1, 1, 1}) {
        const int from = shownPage();
        SCOPED_TRACE("from page " + std::to_string(from) + " to " + std::to_string(from + toward));
        harness->frames(118);
        std::vector<std::uint32_t> last = frame();
        std::vector<std::uint32_t> shown = frame();
        const double ordinary = changed(last, shown);
        harness->tap(harness->pointOf(toward < 0 ? "_zoomin._zoom1" : "_zoomin._zoom2"));
        const auto next = [&] {
            last = std::move(shown);
            shown = frame();
            return changed(last, shown);
        };
        const double leaving = next();
        EXPECT_LE(leaving, allowed(ordinary)) << "the zoom's first frame changes " << leaving * 100
                                              << " % of the screen, an ordinary frame " << ordinary * 100 << " %";
        // The swap comes 30 frames after the press, and the change ends ten frames later.
        double handOver = 0, after = 0;
        for (int step = 2; step <= 50; ++step) {
            const double change = next();
            if (step >= 30 && step <= 40) handOver = std::max(handOver, change);
            if (step > 40) after = std::max(after, change);
        }
        ASSERT_EQ(shownPage(), from + toward);
        EXPECT_LE(handOver, allowed(after))
            << "the hand-over changes " << handOver * 100 << " % of the screen in a frame, an ordinary frame there "
            << after * 100 << " %";
    }
}

} // namespace
} // namespace vellmoor
