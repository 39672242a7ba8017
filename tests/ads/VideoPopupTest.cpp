// The video offer in a real main scene: the header's video button opens it, a watched house film pays the offer
// once and starts the wait, a stopped one pays nothing and closes the offer, and a film that outlives its scene still
// pays once, wherever it ends.

#include "ads/DougaPop.h"
#include "ads/VideoRewards.h"
#include "model/economy/Pro.h"
#include "model/economy/TasseiChecker.h"
#include "model/tassei/TasseiScene.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Clip.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vellmoor {
namespace {

class VideoPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        HarnessOptions options;
        options.dataDir = data.path;
        options.bundle = std::filesystem::current_path();
        // The achievements scene stands in for the title too, so that the app starts in a main scene.
        harness = std::make_unique<Harness>(options, gameEntry([](SceneController& controller) {
                                                for (const Scene scene : {Scene::TasseiScene, Scene::TitleScene}) {
                                                    controller.registScence(
                                                        scene, [] { return std::make_shared<TasseiScene>(); });
                                                }
                                            }));
        // Three machines run, so that a reward is worth something.
        std::vector<std::int64_t> unlocked(16, 0), levels(16, 0);
        for (const int machine : {1, 2, 3}) {
            unlocked[machine] = 1;
            levels[machine] = 10;
        }
        harness->preset({{"tutorial_flg", std::int64_t{2}}, {"kaihouFlg", unlocked}, {"lv", levels}});
        harness->launch();
        harness->frames(60);
        ASSERT_EQ(harness->state().scene, "TasseiScene");
        ASSERT_FALSE(harness->state().interstitial);
    }

    void openOffer() {
        harness->tap(harness->pointOf("header.douga"));
        harness->frames(15);
        ASSERT_EQ(harness->state().popup, 6);
        ASSERT_EQ(popup().state(), Popup::State::open);
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] DougaPop& popup() { return dynamic_cast<DougaPop&>(harness->find("douga_pop")); }
    [[nodiscard]] double waitStart() const { return main().so->keys().get(DoubleKey::douga_backTime); }
    [[nodiscard]] double videosCounted() const {
        return main().so->keys().vector(DoubleVectorKey::tassei_cnt)[TasseiChecker::Douga];
    }

    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(VideoPopupTest, AWatchedFilmPaysTheOfferOnceAndStartsTheWait) {
    openOffer();
    // 7200 seconds and the table's value for three machines.
    EXPECT_EQ(popup()._get_douga_byou(), 7200 + 600);
    const double reward = main().pro->_douga_point_keisan(popup()._get_douga_byou());
    ASSERT_GT(reward, 0);
    const double before = waitStart();
    const double power = harness->state().power;

    harness->tap(harness->pointOf("douga_pop._in.toShicho"));
    harness->tap(harness->pointOf("douga_pop._in.toShicho"));
    EXPECT_TRUE(harness->state().video);
    harness->frames(20 * 11);
    harness->tap(harness->pointOf("/HouseFilm.close_btn"));
    EXPECT_FALSE(harness->state().video);
    // Paid once: the reward, and the production of the film's eleven seconds, far less.
    EXPECT_GE(harness->state().power - power, reward);
    EXPECT_LT(harness->state().power - power, reward * 1.5);
    // The wait runs from the model clock's last step, taken before the film's eleven seconds.
    EXPECT_DOUBLE_EQ(waitStart(), main().pro->PlayTimer);
    EXPECT_LE(waitStart(), double(harness->clock().wallTime()) - 11000);
    harness->frames(20);

    EXPECT_EQ(harness->state().popup, 6) << "the done look opens and waits for its button";
    EXPECT_EQ(popup().state(), Popup::State::open);
    EXPECT_EQ(popup().clip("_in.symbol1").frame(), 2);
    EXPECT_FALSE(popup().clip("_in.toShicho").visible());
    EXPECT_NE(waitStart(), before) << "the wait starts again";
    EXPECT_EQ(videosCounted(), 1);

    harness->tap(harness->pointOf("douga_pop._in.toClose"));
    harness->frames(40); // the popup and its backdrop close
    EXPECT_EQ(harness->state().popup, 0);
    // The button honours the wait.
    harness->tap(harness->pointOf("header.douga"));
    harness->frames(15);
    EXPECT_EQ(harness->state().popup, 0);
}

TEST_F(VideoPopupTest, TheWatchButtonAnswersWhileTheOfferOpensButTheCloseButtonWaits) {
    harness->tap(harness->pointOf("header.douga"));
    harness->frames(3);
    ASSERT_EQ(popup().state(), Popup::State::opening);
    harness->tap(harness->pointOf("douga_pop._in.toClose"));
    harness->frames(1);
    EXPECT_NE(popup().state(), Popup::State::closing) << "a close tap during the opening is ignored";
    harness->tap(harness->pointOf("douga_pop._in.toShicho"));
    EXPECT_TRUE(harness->state().video);
    harness->tap(harness->pointOf("/HouseFilm.close_btn"));
    harness->tap(harness->pointOf("/HouseFilm.dialog.stop_btn"));
    harness->frames(20);
    EXPECT_EQ(popup().state(), Popup::State::open) << "a stopped film leaves the offer that was still opening";
}

TEST_F(VideoPopupTest, WithoutAFilmTheOfferSaysSoAndItsWatchButtonStaysDeaf) {
    openOffer();
    harness->tap(harness->pointOf("douga_pop._in.toClose"));
    harness->frames(40); // the popup and its backdrop close
    ASSERT_EQ(harness->state().popup, 0);

    auto* videos = harness->platform().videos;
    harness->platform().videos = nullptr; // no film is ready any more
    harness->tap(harness->pointOf("header.douga"));
    harness->frames(15);
    ASSERT_EQ(harness->state().popup, 6);
    EXPECT_FALSE(popup().clip("_in._mizo").visible()) << "no amount is promised";
    EXPECT_EQ(popup().clip("_in.toShicho").frame(), 2);
    harness->tap(harness->pointOf("douga_pop._in.toShicho"));
    EXPECT_EQ(popup().state(), Popup::State::open);
    harness->platform().videos = videos;
    EXPECT_FALSE(harness->state().video);
    harness->tap(harness->pointOf("douga_pop._in.toClose"));
    harness->frames(10);
    EXPECT_EQ(harness->state().popup, 0);
}

TEST_F(VideoPopupTest, AStoppedFilmPaysNothingAndClosesTheOffer) {
    openOffer();
    const double before = waitStart();
    const auto power = harness->state().power;
    const double reward = main().pro->_douga_point_keisan(popup()._get_douga_byou());
    harness->tap(harness->pointOf("douga_pop._in.toShicho"));
    harness->frames(20 * 2);
    harness->tap(harness->pointOf("/HouseFilm.close_btn"));
    harness->tap(harness->pointOf("/HouseFilm.dialog.stop_btn"));
    harness->frames(12);
    EXPECT_EQ(harness->state().popup, 0);
    EXPECT_EQ(waitStart(), before);
    EXPECT_LT(harness->state().power - power, reward / 10);
}

/// Where a film started in a scene ends, after a long absence has restarted the game under it.
enum class FilmEnd {
    underTheCover, // the switch to the title has begun: no scene stands, the one that asked is removed
    inTheNextScene // the scene that asked is freed and another main scene stands
};

class FilmOutlivingItsScene : public VideoPopupTest, public ::testing::WithParamInterface<FilmEnd> {};

TEST_P(FilmOutlivingItsScene, PaysOnceThroughTheModelStartsTheWaitAndIsSaved) {
    openOffer();
    const double seconds = popup()._get_douga_byou();
    harness->tap(harness->pointOf("douga_pop._in.toShicho"));
    ASSERT_TRUE(harness->state().video);
    if (GetParam() == FilmEnd::underTheCover) {
        harness->frames(20 * 11); // the countdown ends, then the player goes away
        harness->away(1000);
        ASSERT_TRUE(main().sceneController->switching());
        ASSERT_EQ(main().sceneController->currentScene(), nullptr);
    } else {
        harness->away(1000);
        harness->frames(60);
        ASSERT_TRUE(harness->state().started) << "a new scene stands under the film";
        const double standing = harness->state().power;
        harness->frames(20 * 11);
        EXPECT_EQ(harness->state().power, standing) << "the new scene stands still under the film";
        EXPECT_EQ(harness->state().popup, 0) << "nor does it open what it earned away under the film";
    }
    ASSERT_TRUE(harness->state().video);
    const double power = harness->state().power;
    const double reward = main().pro->_douga_point_keisan(seconds);
    ASSERT_GT(reward, 0);

    harness->tap(harness->pointOf("/HouseFilm.close_btn"));
    EXPECT_FALSE(harness->state().video);
    EXPECT_DOUBLE_EQ(harness->state().power - power, reward);
    EXPECT_NEAR(waitStart(), double(harness->clock().wallTime()), 1) << "the wait starts when the film ends";
    EXPECT_EQ(videosCounted(), 1);

    harness->frames(60);
    ASSERT_TRUE(harness->state().started);
    EXPECT_EQ(harness->describe("header.douga._in").frame, 2) << "the header counts the wait down";
    EXPECT_LT(harness->state().power - power, reward * 1.5) << "paid once";

    // Saved as any reward is: by the flush of the next pause.
    const double wait = waitStart();
    const double held = harness->state().power;
    harness->away(10);
    harness->kill();
    harness->launch();
    harness->frames(60);
    EXPECT_EQ(waitStart(), wait);
    EXPECT_EQ(videosCounted(), 1);
    EXPECT_GE(harness->state().power, held);
}

INSTANTIATE_TEST_SUITE_P(Ends, FilmOutlivingItsScene,
                         ::testing::Values(FilmEnd::underTheCover, FilmEnd::inTheNextScene), [](const auto& info) {
                             return info.param == FilmEnd::underTheCover ? "UnderTheLoadingCover" : "InTheNextScene";
                         });

} // namespace
} // namespace vellmoor
