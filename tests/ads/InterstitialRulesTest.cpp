// The interstitial's idle and time rules on the real shell, frame by frame and second by second, and the tenth of
// the income that production credits while it shows; and, in the real game, the touches anywhere in each main scene
// that hold the idle look back.

#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "platform/headless/Harness.h"
#include "platform/standins/StandInExtensions.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

class InterstitialRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.dataDir = data.path;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        harness->launch();
        settle();
        // The idle count starts from the last touch, not from start-up.
        harness->move({320, 480});
    }

    void settle() {
        for (int frame = 0; frame < 200 && controller().switching(); ++frame) harness->frames(1);
        ASSERT_FALSE(controller().switching());
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] SceneController& controller() const { return *main().sceneController; }
    [[nodiscard]] BaseInterAdMC& interstitial() const { return *main().adManager->interAdMC; }
    [[nodiscard]] bool showing() const { return main().adManager->_is_disp_interAdMC(); }

    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(InterstitialRulesTest, TheIdleLookShowsAfterAMinuteOfFramesWithoutATouch) {
    // 60 s at 20 frames a second; a touch one frame before the limit starts the count again.
    harness->frames(1199);
    EXPECT_FALSE(showing());
    harness->press({10, 10});
    harness->release({10, 10});
    harness->frames(1199);
    EXPECT_FALSE(showing());
    harness->frames(1);
    ASSERT_TRUE(showing());
    EXPECT_EQ(interstitial().houtiDisp, 1);

    // Frames while it shows are not counted, and closing it starts from 0.
    harness->frames(1500);
    harness->tap(harness->pointOf("/InterAdMC.close_btn"));
    EXPECT_FALSE(showing());
    harness->frames(1199);
    EXPECT_FALSE(showing());
}

TEST_F(InterstitialRulesTest, BothLooksFrameTheWholeRectangleAdvert) {
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle ? "idle look" : "switch look");
        if (idle) {
            harness->frames(1200);
        } else {
            ASSERT_TRUE(main().adManager->_start_interAdMC());
        }
        ASSERT_TRUE(showing());
        const auto advert = harness->standIns().rectangle();
        ASSERT_TRUE(advert.has_value());
        EXPECT_EQ(advert->height, advert->width / 1.2) << "a 6:5 view";
        const Rect frame = harness->describe("/InterAdMC.waku").bounds;
        EXPECT_GT(advert->x, frame.x);
        EXPECT_GT(advert->y, frame.y);
        EXPECT_LT(advert->x + advert->width, frame.x + frame.width);
        EXPECT_LT(advert->y + advert->height, frame.y + frame.height);
        harness->tap(harness->pointOf("/InterAdMC.close_btn"));
        ASSERT_FALSE(showing());
    }
}

TEST_F(InterstitialRulesTest, WithTheIdleSwitchOffNothingIsCountedAndTurningItOnStartsFromZero) {
    harness->frames(1000);
    interstitial().setHouchiOn(false);
    harness->frames(2000);
    EXPECT_FALSE(showing());
    interstitial().setHouchiOn(true);
    harness->frames(1199);
    EXPECT_FALSE(showing());
    harness->frames(1);
    EXPECT_TRUE(showing());
}

TEST_F(InterstitialRulesTest, ASwitchShowsItOnlyMoreThanTwoMinutesAfterTheLastClose) {
    interstitial().setHouchiOn(false);
    for (const auto& [seconds, shows] : {std::pair{120, false}, std::pair{121, true}}) {
        // On a whole second, so that the switch's own frames do not reach the next one.
        while (harness->clock().wallTime() % 1000 != 0) harness->frames(1);
        interstitial().clear();
        interstitial().lastCMTime -= seconds;
        controller().toScene(Scene::ZentaiScene);
        for (int frame = 0; frame < 60 && !showing() && controller().switching(); ++frame) harness->frames(1);
        EXPECT_EQ(showing(), shows) << seconds << " s after the last close";
        main().adManager->_stop_interAdMC();
        settle();
    }
}

/// The real game from its title, with three machines running and the tutorial done.
class IdleTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.dataDir = data.path;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry());
        std::vector<std::int64_t> unlocked(16, 0), levels(16, 0);
        for (const int machine : {1, 2, 3}) {
            unlocked[machine] = 1;
            levels[machine] = 10;
        }
        harness->preset({{"tutorial_flg", std::int64_t{2}}, {"kaihouFlg", unlocked}, {"lv", levels}});
        harness->launch();
        enter("GameScene");
    }

    /// Frames until the scene has started and its cover has opened, closing a switch's interstitial on the way.
    void enter(const std::string& scene) {
        for (int frame = 0; frame < 1000; ++frame) {
            harness->frames(1);
            if (showing()) closeIt();
            const auto state = harness->state();
            if (state.scene == scene && state.started && !main().sceneController->switching()) break;
        }
        ASSERT_EQ(harness->state().scene, scene);
        harness->frames(30);
        if (showing()) closeIt();
    }

    void closeIt() { harness->tap(harness->pointOf("/InterAdMC.close_btn")); }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] bool showing() const { return main().adManager->_is_disp_interAdMC(); }

    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(IdleTouchTest, EveryTouchAnywhereInEachMainSceneHoldsTheIdleLookBackForAFullMinute) {
    struct Place {
        Point at;
        const char* what;
    };
    struct Room {
        const char* scene;
        const char* tab; // the footer's button that leads there
        std::vector<Place> places;
    };
    std::vector<Place> scenery;
    for (const double y : {200, 300, 400, 500, 600})
        for (const double x : {80, 320, 560}) scenery.push_back({{x, y}, "the town's scenery"});
    scenery.push_back({{320, 40}, "the power display"});
    scenery.push_back({{240, 800}, "the footer's own tab, a button that takes no tap here"});
    const std::vector<Room> rooms{
        {"GameScene",
         nullptr,
         {{{320, 40}, "the power display"},
          {{320, 95}, "the income line"},
          {{320, 760}, "the footer between its buttons"},
          {{10, 10}, "the top-left corner"},
          {{5, 480}, "the left edge"},
          {{635, 955}, "the bottom-right corner, on the banner"},
          {{320, 300}, "the tap field"},
          {{80, 800}, "the footer's own tab, a button"},
          {{-40, 480}, "beyond the stage"}}},
        {"ZentaiScene", "footer.btn_all.toRobot", scenery},
        {"TasseiScene",
         "footer.btn_all.toTassei",
         {{{320, 160}, "the top row"},
          {{5, 480}, "the left edge"},
          {{320, 95}, "the income line"},
          {{200, 280}, "a goal's text"},
          {{400, 800}, "the footer's own tab"}}},
    };
    for (const auto& room : rooms) {
        if (room.tab) {
            harness->tap(harness->pointOf(room.tab));
            enter(room.scene);
        }
        for (const auto& place : room.places) {
            for (const bool press : {true, false}) {
                SCOPED_TRACE(std::string(room.scene) + ", " + (press ? "a press on " : "a move over ") + place.what);
                // Closing a look leaves the count at 0: a touch that did not restart it would bring the look
                // back a hundred frames early.
                harness->frames(100);
                if (press) {
                    harness->press(place.at);
                    harness->release(place.at);
                } else {
                    harness->move(place.at);
                }
                harness->frames(1199);
                EXPECT_FALSE(showing());
                harness->frames(1);
                ASSERT_TRUE(showing()) << "a minute of frames after the last touch";
                EXPECT_EQ(main().adManager->interAdMC->houtiDisp, 1);
                closeIt();
                ASSERT_FALSE(showing());
            }
        }
    }
}

} // namespace
} // namespace vellmoor
