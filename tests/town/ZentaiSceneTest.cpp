// The town view on a headless host: holding the charge button injects the power held, and letting go of a full
// gauge plays the restoration, its bonus, and the level after it.

#include "town/ZentaiScene.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "ads/KoreaAD.h"
#include "model/bars/Header.h"
#include "model/economy/Pro.h"
#include "platform/graphics/Renderer.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Stage.h"
#include "support/Layout.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/display/ClickFilter.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "town/ChargeEnergy.h"
#include "town/MachiKyouka.h"
#include "town/scenery/Fukei.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vellmoor {
namespace {

// Each test saves a state, starts the whole game on a Harness, enters the town, and then
// alternates input with counted frames. Results are read from the save keys, the restoration
// state, the popup number and the bounds of named display objects. The restoration state links
// most of the tests: 0 while none runs, 1 while its film plays, 3 while the bonus popup is up,
// with the level rising once that popup has closed. Film and popup lengths are not fixed here, so
// the tests poll under a step limit, and a stuck animation ends in a failed check instead of a
// hang.
void registerTown(SceneController& controller) {
    controller.registScence(Scene::ZentaiScene, [] { return std::make_shared<ZentaiScene>(); });
}

// Holds one running game at a time. The harness pointer is null until enter has run, so the
// helpers that reach the game can be used only after it. They look up Main and the scene anew on
// each call, because a further enter in the same test replaces both.
class ZentaiSceneTest : public ::testing::Test {
protected:
    // Takes the test to a resting town page: the save is preset before launch so that the game
    // starts from it, and the scene is switched once the first five frames have run. The tutorial
    // flag is saved as 2, and further saved values come in through the last parameter. The ASSERT
    // lines leave only this helper, not the calling test, so a failed entry is recorded while the
    // test body still goes on.
    void enter(int level, double power, double injected = 0, ScreenSize screen = {}, SaveValues more = {}) {
        HarnessOptions options;
        options.dataDir = data.path;
        // The bundle is looked up in the working directory, so the tests have to be run from the
        // folder that holds it.
        options.bundle = std::filesystem::current_path();
        options.screen = screen;
        harness = std::make_unique<Harness>(options, gameEntry(registerTown));
        SaveValues save{{"fukkou_lv", SaveValue(std::int64_t{level})},
                        {"shoji_point", SaveValue(power)},
                        {"charge_point", SaveValue(injected)},
                        {"tutorial_flg", SaveValue(std::int64_t{2})}};
        save.merge(more);
        harness->preset(save);
        harness->launch();
        harness->frames(5);
        Main::getInstance()->sceneController->toScene(Scene::ZentaiScene, false);
        harness->frames(60); // behind the loading cover, then the page's own cover opens
        ASSERT_EQ(harness->state().scene, "ZentaiScene");
        ASSERT_TRUE(harness->state().started);
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] ZentaiScene& scene() const { return dynamic_cast<ZentaiScene&>(harness->find("/ZentaiScene")); }
    [[nodiscard]] double held() const { return main().pro->shoji_point(); }
    [[nodiscard]] double injected() const { return main().so->keys().get(DoubleKey::charge_point); }
    [[nodiscard]] int level() const { return main().so->keys().get(IntKey::fukkou_lv); }

    // The pictures go to the system's temporary folder for a person to look at; no check reads
    // them back.
    void shot(const std::string& name) {
        std::ofstream(std::filesystem::temp_directory_path() / name, std::ios::binary) << harness->screenshot();
    }

    // Declared before the harness, so it is destroyed after it: the game goes first and the folder
    // with its save last.
    TempFolder data;
    std::unique_ptr<Harness> harness;
};

// The comparisons are strict, so rectangles that merely share an edge do not overlap. One spanning
// x 0 to 10 and one spanning 10 to 20 are apart, since 10 < 10 is false.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST_F(ZentaiSceneTest, HoldingInjectsAndAFullGaugeRestoresOnceLetGo) {
    enter(1, 1e12);
    const Point button = harness->pointOf("_charge._in1.charger.toCharge._in");
    // Power held and power injected are added up because holding the button moves an amount from
    // one to the other; the sum should stay the same.
    const double before = held() + injected();
    shot("town-enter.png");
    harness->press(button);
    harness->frames(3);
    int steps = 0;
    // Runs until the saved charge reaches the requirement of level 1. The limit of 2000 steps ends
    // the loop if the gauge does not fill, and the state check after the release then fails.
    while (main().so->keys().get(DoubleKey::charge_point) < main().pro->charge_kingaku[1] && steps < 2000) {
        harness->frames(1);
        ++steps;
    }
    // The tolerance is relative: with 1e12 at the start it comes to about 1 unit of power, enough
    // for rounding over many small transfers.
    EXPECT_NEAR(held() + injected(), before, before * 1e-12) << "only production may add";
    shot("town-full.png");
    // The button stays down on a full gauge for ten more frames, which shows that the release
    // starts the restoration, not the filling.
    harness->frames(10);
    EXPECT_EQ(scene().restorationState(), 0) << "nothing starts while the button is held";
    harness->release(button);
    harness->frames(1);
    EXPECT_EQ(scene().restorationState(), 1);
    harness->frames(40);
    shot("town-restoring.png");
    // Leaves the loop as soon as the film is over, so the state seen next is the one that follows
    // it directly.
    for (int step = 0; step < 200 && scene().restorationState() == 1; ++step) harness->frames(1);
    ASSERT_EQ(scene().restorationState(), 3) << "the bonus popup is open";
    harness->frames(60);
    shot("town-bonus.png");
    const KoreaAD& adverts = *main().adManager->koreaAD;
    EXPECT_TRUE(main().ad_rectan360->started()) << "the open bonus popup shows its rectangle advert";
    EXPECT_EQ(adverts.rectanAd, main().ad_rectan360);
    EXPECT_TRUE(adverts.admob_rectan_start_flg);
    // The advert is checked straight after this tap, with no frame in between, so it has to go
    // with the tap itself and not with the end of the closing animation.
    harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
    EXPECT_FALSE(main().ad_rectan360->started()) << "closing takes the rectangle away at once";
    EXPECT_FALSE(adverts.admob_rectan_start_flg);
    // The state stays 3 while the popup closes. The level goes up and the charge returns to zero
    // after that, which is why both are read behind this loop.
    for (int step = 0; step < 40 && scene().restorationState() == 3; ++step) harness->frames(1);
    EXPECT_EQ(level(), 2);
    EXPECT_EQ(injected(), 0);
    EXPECT_EQ(main().so->keys().vector(IntVectorKey::fukkou_bonus)[2], 2) << "level 1 raises production";
    harness->frames(60);
    shot("town-after.png");
}

TEST_F(ZentaiSceneTest, TheGiftLogsLeaveTheGaugesFiguresInSightOnEveryScreen) {
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{720, 960}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        // Both skill timers are saved as still running, which brings the two logs into view
        // together, the case in which they have the least room.
        enter(6, 1e12, 0, screen,
              {{"skill_energy_timer", SaveValue(std::int64_t{10000})},
               {"skill_tap_timer", SaveValue(std::int64_t{30000})}});
        const ObjectInfo gauge = harness->describe("_charge._in2.enargy_checker");
        const ObjectInfo header = harness->describe("header.shoji_point_text");
        const ObjectInfo cheese = harness->describe("header.skill_text_energy");
        const ObjectInfo touch = harness->describe("header.skill_text_tap");
        ASSERT_TRUE(gauge.visible);
        ASSERT_LT(cheese.frame.value_or(0), Header::logOutFrame) << "the cheese log is in view";
        ASSERT_LT(touch.frame.value_or(0), Header::logOutFrame) << "the touch log is in view";
        for (const ObjectInfo* log : {&cheese, &touch}) {
            EXPECT_FALSE(overlaps(log->bounds, gauge.bounds));
            EXPECT_FALSE(overlaps(log->bounds, header.bounds));
            // The layout is 960 high and centred on a taller screen, so the visible top lies at a
            // negative y. A height of 1160 gives (1160 - 960) / 2 = 100, a top edge at -100; a
            // height of 960 gives 0.
            EXPECT_GT(log->bounds.y, 0 - (screen.height - 960) / 2.0) << "on the screen";
        }
        EXPECT_FALSE(overlaps(cheese.bounds, touch.bounds));
        // This is an upper limit alone; that the log does not lie over the gauge follows from the
        // overlap check in the loop above.
        EXPECT_LT(cheese.bounds.y - gauge.bounds.bottom(), 20) << "close under the gauge";
        // Drops this game before the next one is built. The assignment in enter would otherwise
        // construct the new Harness first and destroy the old one afterwards.
        harness.reset();
    }
}

TEST_F(ZentaiSceneTest, TheNewestPagesStandClearOfTheButtonsOverThem) {
    // What a page draws near the bottom corners and the middle, where the zoom and charge buttons of every page sit.
    struct Case {
        int level;
        std::vector<std::string> parts;
    };
    for (const Case& c : {Case{6, {"_fukei.machine3"}},
                          Case{13, {"_fukei._foot1", "_fukei._foot2", "_fukei._foot3", "_fukei._foot4"}}}) {
        SCOPED_TRACE(c.level);
        enter(c.level, 1e12);
        // The button itself is measured here, not the whole charger, whose gears and lamps take up
        // more room.
        const Rect charge = harness->describe("_charge._in1.charger.toCharge._in.button").bounds;
        const Rect zoomIn = harness->describe("_zoomin._zoom1").bounds;
        for (const std::string& part : c.parts) {
            SCOPED_TRACE(part);
            const ObjectInfo drawn = harness->describe(part);
            ASSERT_TRUE(drawn.visible);
            EXPECT_FALSE(overlaps(drawn.bounds, charge));
            EXPECT_FALSE(overlaps(drawn.bounds, zoomIn));
        }
        harness.reset();
    }
}

TEST_F(ZentaiSceneTest, EachPagesRestorationsStandClearOfTheControlsOnTheShortestScreen) {
    // On 640 x 960 the charger (its button, gears and lamps), the page lamps and the zoom buttons stand at the foot
    // of every page. Each page is seen as the newest one, with only the zoom-in button, and from the page after it,
    // with the zoom-out button too. The train is taken along its whole track, since it crosses the screen.
    struct Part {
        // The first field is wording for the failure message, the second the object's path in the
        // scene.
        const char* what;
        const char* path;
        bool underMeter; // its top stands below the meter
    };
    const std::vector<Part> cellar{{"the bulbs", "_fukei.machine1.mikaihou", false},
                                   {"the boiler", "_fukei.machine2.mikaihou", false},
                                   {"the magnet arm and its belt", "_fukei.machine3.mikaihou", false}};
    const std::vector<Part> hall{{"the projector", "_fukei.machine1.mikaihou", false},
                                 {"the furnace", "_fukei.machine2.mikaihou", false},
                                 {"the television", "_fukei.machine3.mikaihou", false}};
    const std::vector<Part> street{{"the station", "_fukei.machine2.mikaihou", false},
                                   {"the fountain", "_fukei.machine3.mikaihou", false},
                                   {"the waterway", "_fukei.machine4.mikaihou", false},
                                   {"the chimney", "_fukei.machine5.mikaihou", true}};
    const std::vector<Part> square{{"the clock tower", "_fukei.machine1.mikaihou", true},
                                   {"the windmill", "_fukei.machine2.mikaihou", true},
                                   {"the great gear", "_fukei.machine3.mikaihou", true}};
    struct Case {
        int level;
        bool zoomIn; // the next page is the newest: look back at this one
        int page;
        // Points at one of the lists above, which outlive the loop. Several levels share a page
        // and so a list.
        const std::vector<Part>* parts;
    };
    // At levels 4, 7, 10 and 13 the newest page is 2, 3, 4 and 5, so one step back from there
    // shows the page before it. Level 7 therefore stands here twice: looking back it shows page 2,
    // and without that page 3.
    for (const Case& c :
         {Case{2, false, 1, &cellar}, Case{4, true, 1, &cellar}, Case{5, false, 2, &hall}, Case{7, true, 2, &hall},
          Case{7, false, 3, &street}, Case{8, false, 3, &street}, Case{9, false, 3, &street},
          Case{10, true, 3, &street}, Case{11, false, 4, &square}, Case{13, true, 4, &square}}) {
        SCOPED_TRACE(c.level);
        enter(c.level, 1e12);
        if (c.zoomIn) {
            // This button steps to the page before; its counterpart _zoom2 steps to the page
            // after. Fifty frames let the change finish before anything is measured.
            harness->tap(harness->pointOf("_zoomin._zoom1"));
            harness->frames(50);
        }
        // The frame of this clip is the number of the page shown, so a change that did not go
        // through is caught before the wrong page is measured.
        ASSERT_EQ(harness->describe("_zoomin._in._kyori").frame, c.page);
        std::vector<std::pair<std::string, Rect>> controls;
        for (const char* control : {"_charge._in1.charger", "_zoomin._in", "_zoomin._zoom1", "_zoomin._zoom2"}) {
            // A hidden control covers nothing and is left out. The count below then makes sure
            // that the list has not become so short that the overlap checks prove nothing.
            const ObjectInfo info = harness->describe(control);
            if (info.visible) controls.emplace_back(control, info.bounds);
        }
        // The charger and the page lamps make two. On the first page at level 2 there is no other
        // page to go to, so no more than these can be asked for.
        ASSERT_GE(controls.size(), c.zoomIn ? 3U : 2U) << "the zoom-out button among them when looking back";
        std::vector<std::pair<std::string, Rect>> parts;
        if (c.page == 3) {
            const Rect train = harness->describe("_fukei.machine1.mikaihou").bounds;
            // The train's bounds hold for one moment. Keeping its y and height but stretching x
            // from -1000 to 2000 covers each place it can pass on a screen 640 wide.
            parts.emplace_back("the train's track", Rect{-1000, train.y, 3000, train.height});
        }
        for (const Part& part : *c.parts) parts.emplace_back(part.what, harness->describe(part.path).bounds);
        for (const auto& [part, drawn] : parts) {
            for (const auto& [control, covering] : controls)
                EXPECT_FALSE(overlaps(drawn, covering)) << part << " under " << control;
        }
        if (!c.zoomIn) {
            const Rect meter = harness->describe("_charge._in2.enargy_checker").bounds;
            for (const Part& part : *c.parts) {
                if (part.underMeter) {
                    // Stricter than the overlap check: a part that stands to the side of the
                    // meter, but reaches higher than its lower edge, fails here too.
                    EXPECT_GE(harness->describe(part.path).bounds.y, meter.bottom())
                        << part.what << "'s top under the meter";
                }
            }
        }
        harness.reset();
    }
}

TEST_F(ZentaiSceneTest, AHiddenZoomButtonLeavesNothingOfItselfOnScreen) {
    enter(1, 1e12); // one page only: both zoom buttons hidden
    // The children are walked directly instead of being asked for by name, so a stray piece of a
    // button is noticed whatever it is called.
    const auto& overlay = dynamic_cast<const Container&>(harness->find("_zoomin"));
    for (const auto& part : overlay.children()) {
        if (!part->visible()) continue;
        EXPECT_EQ(part->name(), "_in") << "only the page lamps show; a button's sign hides with its button";
    }
}

TEST_F(ZentaiSceneTest, AFullGaugeFoundOnEntryReplaysItsRestorationAndTheThirdOpensTheNextPage) {
    // The saved charge is far above what restoration 3 needs, so the town finds a full gauge on
    // entry and starts the film with no press or release.
    enter(3, 1e12, 1e30); // left in the middle of restoration 3: the saved amount covers the requirement
    EXPECT_EQ(scene().restorationState(), 1) << "replayed on the first step";
    for (int step = 0; step < 300 && scene().restorationState() == 1; ++step) harness->frames(1);
    ASSERT_EQ(scene().restorationState(), 3);
    // Waits until the popup has opened far enough for its close button to take the tap.
    harness->frames(80);
    harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
    // The notice of the new page follows the closing of the bonus popup, so it is awaited by its
    // popup number, not by a fixed count of frames.
    for (int step = 0; step < 40 && harness->state().popup != ZentaiScene::newPagePopup; ++step) harness->frames(1);
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(main().so->keys().vector(IntVectorKey::fukkou_bonus)[1], 2) << "level 3 raises the gift bonus";
    ASSERT_EQ(harness->state().popup, ZentaiScene::newPagePopup);
    harness->frames(20);
    shot("town-notice.png");
    harness->tap(harness->pointOf("next_machi._in.toOk"));
    harness->frames(20);
    EXPECT_EQ(harness->state().popup, 0);
    // The notice does not change the page: the first one is still shown, with a way to the later
    // page and none to an earlier one.
    EXPECT_TRUE(harness->describe("_zoomin._zoom2").visible);
    EXPECT_FALSE(harness->describe("_zoomin._zoom1").visible);

    harness->tap(harness->pointOf("_zoomin._zoom2"));
    harness->frames(15);
    shot("town-zoom.png");
    // Together with the 15 frames before the picture this gives the change 45 frames, after which
    // the buttons have swapped and the charger has come back.
    harness->frames(30);
    EXPECT_EQ(*harness->describe("_zoomin._in._kyori").frame, 2) << "page 2 shown";
    EXPECT_FALSE(harness->describe("_zoomin._zoom2").visible);
    EXPECT_TRUE(harness->describe("_zoomin._zoom1").visible);
    EXPECT_EQ(*harness->describe("_charge._in1").frame, ChargeEnergy::panelShown) << "the charger is back";
    shot("town-page2.png");
}

/// The average difference of two pictures of one area, per channel, from 0 (alike) to 255.
double unlike(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    double sum = 0;
    // Stops at the end of the shorter picture, while the division below uses the size of the
    // first, so both should cover the same area.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Compares the three low bytes of a pixel and leaves the top one out. For single pixels
        // 0x102030 and 0x102036 the sum is 6 and the result 6 / 3 = 2.
        for (const int shift : {0, 8, 16})
            sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
    }
    // Two empty pictures count as alike; without this case the division would be by zero.
    return a.empty() ? 0 : sum / (3.0 * static_cast<double>(a.size()));
}

TEST_F(ZentaiSceneTest, TheZoomShowsTheNewestPageWithItsUnrestoredPartsAsDarkAsThePageDoes) {
    // While the newest page is still being restored, the zoom's picture of it, where the zoom leaves it and where
    // it arrives just before the page takes its place, shows the parts not yet restored as dark as the page at rest
    // does, the injection marks over them left out.
    struct Case {
        // The restoration still to be done, the page it belongs to, and areas of the screen filled
        // by parts that are not yet restored.
        int restoring;
        int page;
        std::vector<Rect> dark;
    };
    const std::vector<Case> cases{
        {5, 2, {{530, 386, 100, 120}, {30, 420, 120, 110}}}, // the furnace and the television
        {8, 3, {{149, 452, 12, 21}, {391, 217, 43, 58}}},    // the fountain's column and the chimney
        {11, 4, {{464, 338, 80, 96}, {272, 242, 96, 80}}},   // the windmill and the great gear
        {13, 5, {{240, 220, 160, 80}, {540, 390, 60, 100}}}, // the empty balloon and a folded wing
        {14, 5, {{240, 220, 160, 80}, {540, 390, 60, 100}}},
    };
    Renderer renderer;
    // Draws the current frame afresh on each call and copies one area out of it, row by row. The
    // rows are read through plain pointers, so an area has to lie inside the 640 x 960 picture.
    const auto pixels = [&](const Rect& area) {
        renderer.render(harness->stage()->drawList(), 640, 960);
        const Bitmap& screen = renderer.screen();
        std::vector<std::uint32_t> seen;
        for (auto y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
            seen.insert(seen.end(), screen.row(y) + static_cast<int>(area.x),
                        screen.row(y) + static_cast<int>(area.right()));
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restoring);
        enter(c.restoring, 1e12);
        harness->find("_fukei._chunyu2").hide(); // the first part of each page is restored and its mark gone
        harness->find("_fukei._chunyu3").hide();
        std::vector<std::vector<std::uint32_t>> rest;
        // The yardstick is taken from the page at rest, before the first zoom, and serves both for
        // leaving and for arriving.
        for (const Rect& area : c.dark) rest.push_back(pixels(area));
        const auto likeTheRest = [&](const char* where) {
            SCOPED_TRACE(where);
            // Each area is judged by itself, so one part drawn too bright cannot be evened out by
            // another. An average difference below 6 of 255 still passes as equal.
            for (std::size_t i = 0; i < c.dark.size(); ++i) EXPECT_LT(unlike(pixels(c.dark[i]), rest[i]), 6) << i;
        };
        // The zoom clip has twenty frames for each page, and this is the first of them: page 2
        // begins at frame 21, page 5 at frame 81.
        const int pageFrame = (c.page - 1) * 20 + 1;

        harness->tap(harness->pointOf("_zoomin._zoom1"));
        harness->frames(1); // the zoom shows over the page at once, before its cover has closed
        ASSERT_EQ(*harness->describe("_fukei._page_change_anim").frame, pageFrame);
        likeTheRest("leaving");
        // With the single frame above, fifty have now passed and the earlier page is in place,
        // ready for the way back.
        harness->frames(49);
        ASSERT_EQ(*harness->describe("_zoomin._in._kyori").frame, c.page - 1);
        harness->tap(harness->pointOf("_zoomin._zoom2"));
        harness->frames(29); // the cover closed, then twenty frames of the zoom: the page at its full size
        ASSERT_EQ(*harness->describe("_fukei._page_change_anim").frame, pageFrame);
        ASSERT_EQ(*harness->describe("_zoomin._in._kyori").frame, c.page - 1) << "not yet swapped";
        likeTheRest("arriving");
        harness.reset();
    }
}

TEST_F(ZentaiSceneTest, ATimeAwayDuringARestorationOrAPageChangeIsPaidWithoutAPopupOverTheirBackdrops) {
    std::vector<std::int64_t> lv(16, 0);
    std::vector<std::int64_t> open(16, 0);
    // Entry 1 is open at level 10, so that something produces while the game is away and the
    // payment can be seen in the power held.
    lv[1] = 10;
    open[1] = 1;
    enter(3, 1e12, 1e30, {}, {{"lv", SaveValue(lv)}, {"kaihouFlg", SaveValue(open)}});
    // Leaves the game and comes back in the middle of a restoration. An interstitial may open on
    // return and is closed first. The expected popup number is 0 even while the bonus popup is up,
    // since that number does not count it.
    const auto awayAndBack = [&] {
        const double before = held();
        harness->away(120);
        harness->frames(5);
        if (harness->state().interstitial) harness->tap(harness->pointOf("/InterAdMC.close_btn"));
        harness->frames(20);
        EXPECT_EQ(harness->state().popup, 0) << "no idle-earnings popup over the restoration's own";
        EXPECT_GT(held(), before) << "the time away is paid all the same";
        EXPECT_EQ(*harness->describe("_clickFillter.anim").frame, ClickFilter::shownFrame) << "its backdrop stays";
    };
    awayAndBack(); // the restoration's film, behind the invisible blocker
    EXPECT_EQ(scene().restorationState(), 1);
    for (int step = 0; step < 300 && scene().restorationState() != 3; ++step) harness->frames(1);
    ASSERT_EQ(scene().restorationState(), 3);
    harness->frames(80);
    awayAndBack(); // the bonus popup
    shot("town-bonus-after-away.png");
    harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
    for (int step = 0; step < 60 && harness->state().popup != ZentaiScene::newPagePopup; ++step) harness->frames(1);
    EXPECT_EQ(level(), 4) << "the bonus popup closes and the level goes on";
    ASSERT_EQ(harness->state().popup, ZentaiScene::newPagePopup);
    harness->frames(20);
    harness->tap(harness->pointOf("next_machi._in.toOk"));
    harness->frames(30);
    ASSERT_EQ(harness->state().popup, 0);

    // A shorter form without checks, used both during a page change and at rest. It runs few
    // frames, so that the change is still under way when the popup number is read.
    const auto back = [&] {
        harness->away(120);
        harness->frames(5);
        if (harness->state().interstitial) harness->tap(harness->pointOf("/InterAdMC.close_btn"));
        harness->frames(5);
    };
    harness->tap(harness->pointOf("_zoomin._zoom2")); // out to the first page, behind the pager's blocker
    harness->frames(2);
    back();
    EXPECT_EQ(harness->state().popup, 0) << "no idle-earnings popup over a page change";
    harness->frames(40);
    EXPECT_EQ(*harness->describe("_zoomin._in._kyori").frame, 2) << "the change went through";

    back();
    // The counterpart to the checks above: the same absence does open the popup once nothing else
    // is going on, so the earlier zeros were not due to too short a time away.
    EXPECT_EQ(harness->state().popup, 4) << "at rest again, the idle-earnings popup opens";
}

// Two fingers, or two taps in one frame step: a zoom and the charge button. Restoration 4 plays on page 2, the newest.
TEST_F(ZentaiSceneTest, AZoomAndAChargeInOneFrameLeaveTheRestorationOnTheNewestPage) {
    const double requirement = 1e11; // restoration 4
    // Looked up on each use, because the two blocks below each enter a new game and a kept
    // reference would point into the old one.
    const auto pager = [&]() -> Fukei& { return dynamic_cast<Fukei&>(harness->find("_fukei")); };
    const auto sounds = [&] {
        std::vector<std::string> names;
        for (const auto& call : harness->events()) {
            if (call.kind == "sound") names.push_back(call.name);
        }
        return names;
    };
    const auto heard = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const std::string button = "_charge._in1.charger.toCharge._in";

    {
        SCOPED_TRACE("a full gauge let go, and a zoom before the next step");
        // The charge starts at 9.95e10 of 1e11, so only 5e8 is missing and two frames of pressing
        // are enough.
        enter(4, 1e13, 0.995 * requirement);
        ASSERT_EQ(pager()._get_now_stage(), 2);
        const Point charger = harness->pointOf(button);
        harness->press(charger);
        harness->frames(2);
        ASSERT_GE(injected(), requirement) << "the first chunk fills it";
        harness->release(charger);
        (void)sounds();
        // No frame is run between the release and this tap. The film has not started yet, but the
        // zoom already has to be refused, or the restoration would play on the wrong page.
        harness->tap(harness->pointOf("_zoomin._zoom1"));
        EXPECT_TRUE(heard(sounds(), "NoClickSound")) << "the zoom is refused";
        harness->frames(1);
        EXPECT_EQ(scene().restorationState(), 1);
        for (int step = 0; step < 300 && scene().restorationState() == 1; ++step) {
            harness->frames(1);
            // Checked after each frame, so a page change that starts late or turns back again is
            // caught as well.
            ASSERT_EQ(pager()._get_now_stage(), 2) << "the restoration plays on where it began";
        }
        EXPECT_EQ(scene().restorationState(), 3);
        harness->frames(100);
        harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
        for (int step = 0; step < 40 && level() != 5; ++step) harness->frames(1);
        EXPECT_EQ(level(), 5);
        EXPECT_EQ(pager()._get_now_stage(), 2);
        harness->frames(30); // the backdrop fades out
        // The same tap as before, now accepted: the refusal lasts only as long as the restoration.
        harness->tap(harness->pointOf("_zoomin._zoom1"));
        harness->frames(40);
        EXPECT_EQ(pager()._get_now_stage(), 1) << "once it is over, the zoom goes";
    }
    {
        SCOPED_TRACE("a zoom and a press in the same step");
        // At nine tenths the gauge is not full, so any change of the charge would come from the
        // press and not from a restoration.
        enter(4, 1e13, 0.9 * requirement);
        // Tap and press follow each other with no frame between them, so the game meets both in
        // its next step.
        harness->tap(harness->pointOf("_zoomin._zoom1"));
        const Point charger = harness->pointOf(button);
        harness->press(charger);
        for (int step = 0; step < 60; ++step) {
            harness->frames(1);
            // The doubles are compared exactly, since a value that nothing adds to keeps each of
            // its bits.
            ASSERT_EQ(injected(), 0.9 * requirement) << "nothing flows into a charger that is leaving, step " << step;
        }
        harness->release(charger);
        harness->frames(20);
        EXPECT_EQ(pager()._get_now_stage(), 1);
        EXPECT_EQ(scene().restorationState(), 0);
        // Back on the newest page the charger works again.
        harness->tap(harness->pointOf("_zoomin._zoom2"));
        harness->frames(70);
        ASSERT_EQ(pager()._get_now_stage(), 2);
        // The point was taken before the page change and still fits, as the charger returns to the
        // same place.
        harness->press(charger);
        harness->frames(3);
        harness->release(charger);
        EXPECT_GT(injected(), 0.9 * requirement);
    }
}

TEST_F(ZentaiSceneTest, APauseLetsGoOfTheChargeButton) {
    enter(4, 1e13); // a requirement of 1e11, far from full after a few steps
    const Point charger = harness->pointOf("_charge._in1.charger.toCharge._in");
    harness->press(charger);
    harness->frames(5);
    ASSERT_GT(injected(), 0);
    harness->away(30);
    // Read after the return and not before leaving, so that what flowed in up to the pause does
    // not count as a fault.
    const double atReturn = injected();
    harness->frames(5);
    if (harness->state().interstitial) harness->tap(harness->pointOf("/InterAdMC.close_btn"));
    // No release has been sent, so the harness still has the finger down during these frames; a
    // press that outlived the pause would show as a growing charge.
    harness->frames(40);
    EXPECT_EQ(injected(), atReturn) << "the press ended with the pause";
    harness->release(charger); // the finger that comes up later lets go of nothing
    harness->frames(5);
    EXPECT_EQ(injected(), atReturn);
    harness->press(charger);
    harness->frames(3);
    EXPECT_GT(injected(), atReturn) << "a new press injects";
}

TEST_F(ZentaiSceneTest, LeavingFreezesTheTownUnderTheLoadingCover) {
    enter(4, 1e6);
    // Keeps the old scene alive after the switch. A search by path could then find the new scene,
    // which has the same name.
    const std::shared_ptr<Node> leaving = scene().shared_from_this();
    // Searches the clips below the given one, not that clip itself, and goes down only through
    // children that are clips. A lambda cannot name itself, so it is handed in as its own first
    // argument, and the return type has to be written out for the recursion to compile.
    const auto anyPlaying = [](const auto& self, const Clip& mc) -> bool {
        for (const auto& child : mc.children()) {
            const auto* clip = dynamic_cast<const Clip*>(child.get());
            if (clip && (clip->playing() || self(self, *clip))) return true;
        }
        return false;
    };
    // Without this the check after the switch would also pass for a town in which nothing had ever
    // moved.
    ASSERT_TRUE(anyPlaying(anyPlaying, scene())) << "the town animates while it is shown";

    main().sceneController->toScene(Scene::ZentaiScene, false);
    // No frame has run since the switch, so the clips must have been stopped by the call itself.
    EXPECT_FALSE(anyPlaying(anyPlaying, dynamic_cast<const Clip&>(*leaving)));
}

TEST_F(ZentaiSceneTest, TheBonusPopupShowsItsAdvertClearOfItsButtonsAndSharesTheLevelsSentence) {
    enter(2, 1e12, 1e30); // restoration 2 replays on entry
    const Ad& advert = *main().ad_rectan360;
    int step = 0;
    for (; step < 300 && scene().restorationState() != 3; ++step) harness->frames(1);
    ASSERT_EQ(scene().restorationState(), 3);
    // State 3 begins while the popup is still opening; the advert waits until it has come to rest,
    // or it would lie over a moving popup.
    EXPECT_FALSE(advert.started()) << "not while the popup is still opening";
    for (step = 0; step < 30 && !advert.started(); ++step) harness->frames(1);
    ASSERT_TRUE(advert.started()) << "it starts once the popup rests open";
    const Rect anchor = harness->describe("bonus_kyouka._in.ad_360").bounds;
    // The advert is placed by the bounds of an object inside the popup; the tolerance of 1 leaves
    // room for rounding to whole units.
    EXPECT_NEAR(advert.adX, anchor.x, 1);
    EXPECT_NEAR(advert.adY, anchor.y, 1);
    EXPECT_NEAR(advert.adW, 360, 1);
    // Only the width is taken from the advert. The height follows from the 1.2 to 1 shape: 360 /
    // 1.2 = 300.
    const Rect shown{static_cast<double>(advert.adX), static_cast<double>(advert.adY), static_cast<double>(advert.adW),
                     advert.adW / 1.2};
    EXPECT_LE(shown.bottom(), Main::stageHeight) << "the whole rectangle is on the screen";
    for (const char* button : {"bonus_kyouka._in.toClose", "bonus_kyouka._in.toTweet"}) {
        EXPECT_FALSE(overlaps(shown, harness->describe(button).bounds)) << button << " is covered";
    }

    harness->tap(harness->pointOf("bonus_kyouka._in.toTweet"));
    EXPECT_FALSE(harness->standIns().lastShare()) << "not before the button has faded in";
    harness->frames(60);
    harness->tap(harness->pointOf("bonus_kyouka._in.toTweet"));
    const auto& share = harness->standIns().lastShare();
    ASSERT_TRUE(share);
    // The shared text has to contain the sentence of the level being restored, here entry 2,
    // though other words may stand around it.
    EXPECT_NE(share->text.find(main().pro->tweet_text[2]), std::string::npos) << share->text;
    EXPECT_GT(share->png.size(), 1000U);
    EXPECT_EQ(scene().restorationState(), 3) << "sharing leaves the popup open";
    EXPECT_TRUE(advert.started());

    harness->tap(harness->pointOf("bonus_kyouka._in.toClose"));
    EXPECT_FALSE(advert.started()) << "it goes as the popup starts closing";
    for (step = 0; step < 40 && level() != 3; ++step) harness->frames(1);
    EXPECT_EQ(level(), 3);
    EXPECT_FALSE(advert.started());
}

// The bonus popup fully open with its advert, on each screen shape, for each kind of bonus and the longest and the
// shortest sentence: every part stands inside the paper with room around it, no two parts meet, the plate and its
// gears stand below the whole header, and the advert below the plate and above the banner.
TEST_F(ZentaiSceneTest, TheBonusPopupStandsClearOfTheHeaderAndItsAdvertOfTheBannerOnEveryScreen) {
    constexpr double room = 8;
    for (const ScreenSize screen : {ScreenSize{640, 960}, ScreenSize{640, 1160}, ScreenSize{1080, 1920}}) {
        for (const int restoration : {3, 8, 13}) {
            SCOPED_TRACE(::testing::Message()
                         << "restoration " << restoration << " on " << screen.width << " x " << screen.height);
            // The saved charge is raised to 1e70 so that it also covers the requirement of the
            // latest restoration tried here.
            enter(restoration, 1e12, 1e70, screen); // the full gauge replays its restoration on entry
            for (int step = 0; step < 300 && scene().restorationState() != 3; ++step) harness->frames(1);
            ASSERT_EQ(scene().restorationState(), 3);
            // The close button at full opacity marks the popup as fully open. Measuring earlier
            // could catch parts that are still moving.
            const auto faded = [&] {
                const auto close = harness->describe("bonus_kyouka._in.toClose");
                return close.visible && close.alpha >= 1;
            };
            for (int step = 0; step < 200 && !faded(); ++step) harness->frames(1);
            ASSERT_TRUE(main().ad_rectan360->started());

            auto part = [&](const std::string& name) -> Node& { return harness->find("bonus_kyouka._in." + name); };
            const Rect paper = part("_paper").stageBounds();
            const Rect advert = part("ad_360").stageBounds();
            const std::vector<std::pair<const char*, Rect>> parts{
                {"title", seen(part("symbol3"))},       {"picture", seen(part("symbol4"))},
                {"sentence", seen(part("_bonus_num"))}, {"bonus", seen(part("_houshu"))},
                {"share", seen(part("toTweet"))},       {"close", seen(part("toClose"))}};
            for (std::size_t one = 0; one < parts.size(); ++one) {
                EXPECT_TRUE(within(parts[one].second, paper, room)) << parts[one].first << " inside the paper";
                // Starting behind the current part tests each pair once and no part against
                // itself: six parts make 15 pairs.
                for (std::size_t other = one + 1; other < parts.size(); ++other) {
                    EXPECT_TRUE(apart(parts[one].second, parts[other].second, room))
                        << parts[one].first << " and " << parts[other].first;
                }
            }
            // The stage is centred in the display, so half of the extra height lies below it. An
            // extra height of 200 gives a shift of 100.
            const double shift = (main().displayHeight - Main::stageHeight) / 2.0;
            const Rect plate = seen(part("symbol1")); // with its gears
            EXPECT_GE(plate.x, 0) << "on the screen";
            EXPECT_LE(plate.right(), Main::stageWidth);
            for (const char* name : {"shoji_point_text", "toOption", "toHelp", "douga"}) {
                EXPECT_TRUE(apart(plate, harness->find(std::string("header.") + name).stageBounds(), 4)) << name;
            }
            EXPECT_TRUE(apart(plate, advert, 8)) << "the advert";
            EXPECT_DOUBLE_EQ(advert.width, 360);
            // The display ends at the stage height plus the shift, and the lowest 100 units are
            // kept for the banner.
            EXPECT_LE(advert.bottom(), Main::stageHeight + shift - 100) << "the banner";
            shot("town-bonus-" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + "-" +
                 std::to_string(restoration) + ".png");
        }
    }
}

TEST_F(ZentaiSceneTest, TheBonusPopupWritesItsFactorInFullWhateverTheTablesHold) {
    enter(1, 1e12);
    // The tables are changed in the running game and the popup is filled by a direct call, so no
    // restoration has to be played for each case.
    Pro& pro = *main().pro;
    auto& popup = dynamic_cast<MachiKyouka&>(harness->find("bonus_kyouka"));
    struct Case {
        int level;
        OneBased<double> table; // the bonus table of the kind that the level raises, from its level 1
        const char* shown;
    };
    // Production and gift factors as plain numbers, however large or fine; the tap factor in myriad units.
    for (const Case& c :
         {Case{1, {1, 2e6}, " 2000000배"}, Case{4, {2, 3}, " 1.5배"}, Case{3, {2, 2469135}, " 1234567.5배"},
          Case{6, {1, 1e21}, " 1000000000000000000000배"}, Case{2, {1, 20000}, " 2만배"}, Case{5, {2, 3}, " 1배"}}) {
        SCOPED_TRACE(c.level);
        const int kind = MachiKyouka::kindOf(c.level);
        ASSERT_TRUE(pro.machi_bonus.set(kind, c.table));
        // With the bonus at level 1, the popup shows the factor from entry 1 to entry 2 of the
        // table: {2, 3} gives 3 / 2 = 1.5, and {2, 2469135} gives 1234567.5. For the tap bonus the
        // same 1.5 is written as 1.
        main().so->keys().vector(IntVectorKey::fukkou_bonus)[static_cast<std::size_t>(kind)] = 1;
        popup._set(c.level);
        EXPECT_EQ(harness->describe("bonus_kyouka._in._houshu._in._bairitsu").text, c.shown);
        const std::string label = harness->describe("bonus_kyouka._in._houshu._in._bonus_text").text.value_or("");
        EXPECT_EQ(label.find('\n'), std::string::npos) << "one line, as every kind's label: " << label;
    }
}

} // namespace
} // namespace vellmoor
