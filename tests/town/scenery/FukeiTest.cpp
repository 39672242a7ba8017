#include "town/scenery/Fukei.h"

#include "platform/art/ArtLibrary.h"
#include "platform/graphics/Renderer.h"
#include "runtime/display/Stage.h"
#include "system/StageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellmoor {
namespace {

/// A page that notes what the pager asks of it, and restores for three frames.
class ProbePage final : public SceneryPage {
public:
    ProbePage(int number, std::vector<std::string>& log) : SceneryPage("KitPlates"), number(number), log(log) {}

    void _set(int level, int first, int end) override {
        note("_set " + std::to_string(level) + " " + std::to_string(first) + " " + std::to_string(end));
    }
    void _play_loop() override { ++steps; }
    void _charge_anim(int stat) override { note("_charge_anim " + std::to_string(stat)); }
    void _charge_set(int level) override {
        note("_charge_set " + std::to_string(level));
        left = 3;
    }
    bool _charge_ok_loop(int /*level*/) override { return left-- > 0; }
    void _stop() override { note("_stop"); }
    void _play() override { note("_play"); }
    void _remove() override { note("_remove"); }

    int steps = 0;

private:
    void note(const std::string& call) { log.push_back(std::to_string(number) + ":" + call); }

    int number;
    std::vector<std::string>& log;
    int left = 0;
};

class FukeiTest : public ::testing::Test {
protected:
    Fukei& pager(int level) {
        auto made = std::make_shared<Fukei>();
        stage.content().addChild(made);
        stage.settle();
        made->setPageMaker([this](int page, int /*level*/) {
            auto probe = std::make_shared<ProbePage>(page, log);
            probes[static_cast<std::size_t>(page)] = probe.get();
            return probe;
        });
        made->_start_set(level, 5, {1, 4, 7, 10, 13, 99});
        return *made;
    }

    /// Steps until the pager answers something other than 0, at most `limit` times; the step count and the answer.
    static std::pair<int, int> until(Fukei& f, int limit = 200) {
        for (int step = 1; step <= limit; ++step) {
            if (const int answer = f._play_loop(); answer != Fukei::nothing) return {step, answer};
        }
        return {limit, Fukei::nothing};
    }
    static void idle(Fukei& f, int steps) {
        for (int step = 0; step < steps; ++step) (void)f._play_loop();
    }

    ArtLibrary art{"assets/art"};
    testing::FixedClock clock;
    Stage stage{art, clock};
    std::vector<std::string> log;
    std::array<ProbePage*, 6> probes{};
};

TEST_F(FukeiTest, TheNewestPageIsShownAtOnceAndTheCoverOpensOverIt) {
    struct Case {
        int level, page, checker;
    };
    for (const Case c :
         {Case{1, 1, Fukei::onlyPage}, Case{3, 1, Fukei::onlyPage}, Case{4, 2, Fukei::newestPage},
          Case{7, 3, Fukei::newestPage}, Case{13, 5, Fukei::newestPage}, Case{17, 5, Fukei::newestPage}}) {
        SCOPED_TRACE(c.level);
        log.clear();
        Fukei& f = pager(c.level);
        EXPECT_EQ(f._get_now_stage(), c.page);
        EXPECT_EQ(f._get_max_stage(), c.page);
        EXPECT_EQ(f._zoom_checker(), c.checker);
        const int first[] = {0, 1, 4, 7, 10, 13};
        const int end[] = {0, 4, 7, 10, 13, 99};
        EXPECT_EQ(log, (std::vector<std::string>{std::to_string(c.page) + ":_set " + std::to_string(c.level) + " " +
                                                 std::to_string(first[c.page]) + " " + std::to_string(end[c.page])}));
        EXPECT_EQ(f.clip("_page_change_anim").frame(), (c.page - 1) * 20 + 1);
        EXPECT_EQ(f.child<Node>("_page_change_anim._in2").visible(), c.level >= 16);
        EXPECT_FALSE(f._zoom_out()) << "the newest page";
        if (c.page == 1) {
            EXPECT_FALSE(f._zoom_in());
        }
        f.removeFromParent();
    }
}

TEST_F(FukeiTest, AZoomSwapsThePagesThirtyStepsAfterThePressAndIsIdleTenLater) {
    Fukei& f = pager(7);
    Clip& cover = f.clip("_fader");
    EXPECT_FALSE(f._zoom_in()) << "refused while the cover still opens after entering";
    idle(f, 10);
    EXPECT_FALSE(cover.visible());

    ASSERT_TRUE(f._zoom_in());
    EXPECT_FALSE(f._zoom_in()) << "a second press while a change runs";
    EXPECT_FALSE(f._zoom_out());
    EXPECT_EQ(f._play_loop(), Fukei::changeStarted);
    EXPECT_TRUE(f._get_next_change_charger_vis()) << "page 2 is neither shown nor newest";
    const auto [steps, answer] = until(f);
    EXPECT_EQ(steps + 1, 30);
    EXPECT_EQ(answer, Fukei::swapped);
    EXPECT_EQ(f._get_now_stage(), 2);
    EXPECT_EQ(f._zoom_checker(), Fukei::pageBetween);
    EXPECT_EQ(f.clip("_page_change_anim").frame(), 21);
    EXPECT_EQ(probes[3]->parent(), nullptr) << "page 3 is off the pager";
    EXPECT_EQ(probes[2]->parent(), &f);
    idle(f, 9);
    EXPECT_TRUE(cover.visible());
    idle(f, 1);
    EXPECT_FALSE(cover.visible()) << "40 steps in all";
    EXPECT_LE(f.clip("_page_change_anim").alpha(), 0);

    log.clear();
    ASSERT_TRUE(f._zoom_out());
    EXPECT_EQ(f._play_loop(), Fukei::changeStarted);
    EXPECT_FALSE(f._get_next_change_charger_vis()) << "the newest page takes the gauge back";
    EXPECT_EQ(until(f).second, Fukei::swapped);
    EXPECT_EQ(log, (std::vector<std::string>{"2:_stop", "3:_play"})) << "a page shown again is not rebuilt";
    EXPECT_EQ(f.shownPage(), probes[3]);
}

TEST_F(FukeiTest, RestorationsGoToTheShownPageAndTheThirdOpensTheNextPage) {
    Fukei& f = pager(3);
    f._charge_anim(3);
    f.charge_set(3);
    EXPECT_EQ(f.charge_ok(3), Fukei::restoring);
    EXPECT_EQ(f.charge_ok(3), Fukei::restoring);
    EXPECT_EQ(f.charge_ok(3), Fukei::restoring);
    EXPECT_EQ(f.charge_ok(3), Fukei::newPageOpened);
    EXPECT_EQ(log, (std::vector<std::string>{"1:_set 3 1 4", "1:_charge_anim 3", "1:_charge_set 3"}));
    EXPECT_EQ(f._get_max_stage(), 2);
    EXPECT_EQ(f._get_now_stage(), 1);
    EXPECT_EQ(f._zoom_checker(), Fukei::firstPage);

    log.clear();
    f._charge_anim(1);
    EXPECT_TRUE(log.empty()) << "the injection marks move only on the newest page";

    Fukei& later = pager(4);
    later.charge_set(4);
    while (later.charge_ok(4) == Fukei::restoring) {
    }
    EXPECT_EQ(later._get_max_stage(), 2) << "level 5 lies on the same page";
}

TEST_F(FukeiTest, TheLastRestorationsStayOnTheLastPageAndSwitchTheZoomPictures) {
    Fukei& f = pager(15);
    f.charge_set(15);
    int answer = Fukei::restoring;
    while ((answer = f.charge_ok(15)) == Fukei::restoring) {
    }
    EXPECT_EQ(answer, Fukei::restored);
    EXPECT_TRUE(f.child<Node>("_page_change_anim._in2").visible()) << "the town is whole from level 16 on";
    f.charge_set(16);
    while ((answer = f.charge_ok(16)) == Fukei::restoring) {
    }
    EXPECT_EQ(answer, Fukei::restored);
    EXPECT_TRUE(f.child<Node>("_page_change_anim._in2").visible());
    EXPECT_FALSE(f.child<Node>("_page_change_anim._in1").visible());
    EXPECT_EQ(f._get_max_stage(), 5);

    for (int level : {1, 3, 4, 6, 7, 12, 13, 16, 17}) {
        EXPECT_EQ(f._stage_check(level), (level - 1) / 3 + 1 > 5 ? 5 : (level - 1) / 3 + 1) << level;
    }
}

/// How far the nearer page of a zoom covers each point of the screen, from 0 to 1: the zoom drawn with its farther
/// page hidden, transparent where nothing else is drawn.
class Coverage {
public:
    explicit Coverage(const Bitmap& drawn) : drawn(drawn) {}

    [[nodiscard]] double at(int x, int y) const { return static_cast<double>(drawn.row(y)[x] >> 24) / 255; }

    /// The longest straight run of pixels, along a row or a column, over which the cover changes from one pixel to
    /// the next across the run by more than `step`: the edge of a picture, which shows as a box.
    [[nodiscard]] int longestEdge(double step) const {
        int longest = 0;
        for (int y = 1; y < drawn.height(); ++y) {
            for (int x = 0, run = 0; x < drawn.width(); ++x) {
                run = std::abs(at(x, y) - at(x, y - 1)) > step ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        for (int x = 1; x < drawn.width(); ++x) {
            for (int y = 0, run = 0; y < drawn.height(); ++y) {
                run = std::abs(at(x, y) - at(x - 1, y)) > step ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    [[nodiscard]] double least() const {
        double found = 1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) found = std::min(found, at(x, y));
        return found;
    }

private:
    const Bitmap& drawn;
};

TEST_F(FukeiTest, TheNearerPageOfEachZoomFadesIntoTheFartherWithoutTheEdgesOfItsPicture) {
    // Each zoom lays the nearer page over the farther one. Where the zoom leaves or reaches the nearer page, that page
    // covers the screen whole; on the frames between, it must melt into the farther page with no straight edge of its
    // picture on screen. Seen: the scenery between the header and the footer of the tallest screen.
    const Rect seen{0, 25, 640, 815};
    auto zoom = std::make_shared<Clip>("TownZoom");
    stage.content().addChild(zoom);
    stage.settle();
    Renderer renderer;
    for (const char* pictures : {"_in1", "_in2"}) {
        zoom->child<Node>("_in1").setVisible(pictures == std::string_view("_in1"));
        zoom->child<Node>("_in2").setVisible(pictures == std::string_view("_in2"));
        const auto& pairs = zoom->child<Container>(pictures).children();
        for (int frame = 1; frame <= 81; ++frame) {
            SCOPED_TRACE(std::string(pictures) + " frame " + std::to_string(frame));
            zoom->stopAt(frame);
            stage.settle();
            const auto shown = std::find_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair->shown(); });
            ASSERT_NE(shown, pairs.end());
            // Through the groups that only hold the zoom, down to its layers: the farther page first.
            const Container* layers = dynamic_cast<const Container*>(shown->get());
            while (layers && layers->children().size() == 1)
                layers = dynamic_cast<const Container*>(layers->children().front().get());
            ASSERT_TRUE(layers && layers->children().size() >= 2);
            // Frames 1, 21, 41, 61 and 81 are the pages as the pager shows them, where a zoom leaves or reaches one.
            if (frame % 20 == 1) {
                EXPECT_GT(Coverage(renderer.picture(stage.drawList(), seen)).least(), 0.99)
                    << "the page covers the screen whole";
            }
            Node& farther = *layers->children().front();
            farther.hide();
            const Bitmap drawn = renderer.picture(stage.drawList(), seen);
            farther.show();
            const Coverage nearer(drawn);
            EXPECT_LT(nearer.longestEdge(0.1), 48)
                << "a soft edge changes by far less than a tenth from pixel to pixel";
        }
    }
}

} // namespace
} // namespace vellmoor
