// The interstitial's idle and time rules on the real shell, frame by frame and second by second, and the tenth of
// the income that production credits while it shows.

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

} // namespace
} // namespace vellmoor
