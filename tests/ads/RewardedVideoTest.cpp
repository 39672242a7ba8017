// The rewarded video on a headless device: the ids from the descriptor, the house film with its countdown and stop
// dialog, what a watched and a stopped film pay, and how the interstitial's rules and the banners come back after it
// on each device.

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "ads/VideoRewards.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Clip.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/MainShori.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace vellmoor {
namespace {

TEST(VideoIds, AreReadFromEitherFormOfTheDescriptor) {
    struct Case {
        const char* descriptor;
        bool iOS;
        const char* application;
        const char* placement;
    };
    // The blanks between key and value may be tabs, line breaks or the full-width space U+3000. An
    // id that is missing comes back as an empty string while the other is still read, as in the
    // row with the application id alone.
    const Case cases[] = {
        {"<key>houseVideoApplicationId</key>\n\t<string>app-1</string> <key>houseVideoPlacementId</key>"
         "\u3000<string>place-2</string>",
         true, "app-1", "place-2"},
        {"<meta-data android:name=\"houseVideoApplicationId\"\n   android:value=\"app-3\"/>"
         "<meta-data android:name=\"houseVideoPlacementId\" android:value=\"place-4\"/>",
         false, "app-3", "place-4"},
        // Each device reads only its own form.
        {"<key>houseVideoApplicationId</key><string>app-1</string>", false, "", ""},
        {"<key>houseVideoApplicationId</key><string>app-1</string>", true, "app-1", ""},
        {"", true, "", ""},
    };
    for (const auto& c : cases) {
        // The flag picks the form: true reads key and string pairs, false reads meta-data
        // elements.
        const auto ids = VideoRewards::readIds(c.descriptor, c.iOS);
        EXPECT_EQ(ids.application, c.application) << c.descriptor;
        EXPECT_EQ(ids.placement, c.placement) << c.descriptor;
    }
}

class RewardedVideoTest : public ::testing::Test {
protected:
    void start(DeviceKind device, bool withPackage = true) {
        HarnessOptions options;
        options.dataDir = data.path;
        options.device = device;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        // This has to stand between building the harness and launching it, so that start-up itself
        // already runs without the package.
        if (!withPackage) harness->platform().videos = nullptr;
        harness->launch();
        harness->frames(30);
    }

    /// Plays a film and answers what its callback was told, if anything.
    bool play() {
        // There are two answers: the returned bool says whether the film was accepted, and what
        // the callback hears is added to results when the film ends. A test can therefore tell
        // "not told yet", an empty list, from "told false".
        return video().playAd([this](bool completed) { results.push_back(completed); });
    }

    void tapFilm(std::string_view path) { harness->tap(harness->pointOf("/HouseFilm." + std::string(path))); }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] VideoRewards& video() const { return *main().videoRewards; }
    [[nodiscard]] BaseInterAdMC& interstitial() const { return *main().adManager->interAdMC; }

    TempFolder data;
    std::unique_ptr<Harness> harness;
    std::vector<bool> results;
};

TEST_F(RewardedVideoTest, AWatchedFilmPaysOnceAndTheRulesComeBackAsTheyWere) {
    start(DeviceKind::Android);
    ASSERT_TRUE(video().create());
    EXPECT_TRUE(video().create()) << "a second create keeps the package as it is";
    ASSERT_TRUE(video().isAdAvailable());
    main().ad_fotter->_start();
    // Off before the film, so off after it.
    interstitial().setHouchiOn(false);

    ASSERT_TRUE(play());
    EXPECT_TRUE(harness->state().video);
    EXPECT_FALSE(interstitial().getChudanFukkiOn());
    // Starting a film saves both interstitial switches and turns them off. Here the saved pair is
    // false and true. If this refused call saved again, it would store false for the second switch
    // too, and that one would stay off after the film.
    EXPECT_FALSE(play()) << "one film at a time";
    EXPECT_FALSE(MainShori::houchiOn) << "the second call keeps what the first saved";
    EXPECT_TRUE(MainShori::chudanFukkiOn);

    // 100 frames are 5 s and leave 5, so the film lasts 10 s. The 120 frames after that run past
    // its end, and the countdown rests at 0 instead of going below.
    harness->frames(20 * 5);
    EXPECT_EQ(harness->houseFilm().secondsLeft(), 5);
    harness->frames(20 * 6);
    EXPECT_EQ(harness->houseFilm().secondsLeft(), 0);
    // Running out does not report anything by itself; the callback waits for the player to close
    // the film.
    EXPECT_TRUE(results.empty());
    // With the countdown at 0 the button ends the film directly; tapped earlier, it opens the stop
    // dialog instead.
    tapFilm("close_btn");

    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(harness->state().video);
    EXPECT_FALSE(harness->houseFilm().playing());
    EXPECT_TRUE(interstitial().getChudanFukkiOn());
    EXPECT_FALSE(interstitial().getHouchiOn());
    EXPECT_TRUE(harness->standIns().bannerShown());
    // Another 30 s of frames, in which a late second callback would pay the reward twice.
    harness->frames(20 * 30);
    EXPECT_EQ(results.size(), 1U);
}

TEST_F(RewardedVideoTest, AFilmStoppedThroughTheDialogPaysNothingAndKeepWatchingGoesOn) {
    start(DeviceKind::Linux);
    ASSERT_TRUE(play());
    harness->frames(20 * 3);
    // After 3 s of 10 the film is not yet watched, so this tap asks before it stops anything.
    tapFilm("close_btn");
    // The pointer is used only while the film plays; nothing reads it after the stop button below.
    auto* film = harness->houseFilm().clip();
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->clip("dialog").visible());
    EXPECT_EQ(film->text("dialog.title").text(), "動画を停止しますか？");
    // The countdown waits while the player is asked.
    const int left = harness->houseFilm().secondsLeft();
    harness->frames(20 * 3);
    EXPECT_EQ(harness->houseFilm().secondsLeft(), left);
    tapFilm("dialog.keep_btn");
    EXPECT_FALSE(film->clip("dialog").visible());
    harness->frames(20 * 2);
    EXPECT_LT(harness->houseFilm().secondsLeft(), left);

    // Keeping on watching does not use up the question: the same button opens the dialog a second
    // time.
    tapFilm("close_btn");
    tapFilm("dialog.stop_btn");
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(video().inPlayingVideo());
}

TEST_F(RewardedVideoTest, TheCallToActionCountsAsWatched) {
    start(DeviceKind::Linux);
    ASSERT_TRUE(play());
    // Only 1 s has passed, so the countdown cannot be what makes this film count. The way out is
    // the same dialog that answers false in the test above; the tap on "cta" alone turns it into
    // true.
    harness->frames(20);
    tapFilm("cta");
    tapFilm("close_btn");
    tapFilm("dialog.stop_btn");
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(RewardedVideoTest, TheSoundSettingReachesTheFilm) {
    for (const int soundNg : {1, 0}) {
        start(DeviceKind::Linux);
        // Set after the launch and before the film, so the value has to be read when a film
        // starts. The setting is inverted: 1 means no sound.
        main().so->keys().set(IntKey::soundNg, soundNg);
        ASSERT_TRUE(play());
        EXPECT_EQ(harness->houseFilm().lastConfig().soundEnabled, soundNg == 0);
        EXPECT_EQ(harness->houseFilm().lastConfig().stopButton, "停止する");
        // Ends this harness before the next round builds its own; the assignment in start() would
        // otherwise create the new one while the old one still exists.
        harness.reset();
    }
}

TEST_F(RewardedVideoTest, OnIOSTheAppPausesForTheFilmAndResumesOnceWithoutAReturnInterstitial) {
    start(DeviceKind::Ios);
    main().ad_fotter->_start();
    ASSERT_TRUE(play());
    harness->frames(1);
    EXPECT_FALSE(harness->standIns().bannerShown()) << "the film's start pauses the app's adverts";
    EXPECT_EQ(main().chudanFlg, 0) << "without raising the pause flag";

    // Away and back during the film: only the frame rate comes back.
    harness->away(4);
    // A return normally starts the banner again, but the film still holds the adverts back.
    EXPECT_FALSE(harness->standIns().bannerShown());
    EXPECT_FALSE(main().adManager->_is_disp_interAdMC());

    // 11 s of frames for a film of 10, so the button closes it as watched.
    harness->frames(20 * 11);
    tapFilm("close_btn");
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(harness->standIns().bannerShown());
    EXPECT_FALSE(main().adManager->_is_disp_interAdMC());
    EXPECT_TRUE(interstitial().getChudanFukkiOn());
    EXPECT_TRUE(interstitial().getHouchiOn());
    // Still 0 at the end: neither the film's pause nor its resume has left the flag raised.
    EXPECT_EQ(main().chudanFlg, 0);
}

TEST_F(RewardedVideoTest, OnIOSAFilmOutlastingTheLongAbsenceRestartsAtTheTitleWithTheRulesBack) {
    start(DeviceKind::Ios);
    ASSERT_TRUE(play());
    // Leaves 9 s on the countdown. The absence does not use them up, so the 11 s of frames after
    // it are needed to finish the film.
    harness->frames(20);
    harness->away(1000);
    harness->frames(20 * 11);
    tapFilm("close_btn");
    EXPECT_EQ(results, std::vector<bool>{true});
    // Time for the switch to the title to run before the current scene is looked at.
    harness->frames(30);
    ASSERT_NE(main().sceneController->currentScene(), nullptr);
    EXPECT_EQ(main().sceneController->currentScene()->scene(), Scene::TitleScene)
        << "the long absence restarts the title";
    EXPECT_TRUE(interstitial().getChudanFukkiOn()) << "no film plays, so its rules are back";
    EXPECT_TRUE(interstitial().getHouchiOn());
    // This mark is static and outlives the scene and the harness, so a value left standing would
    // reach the next film.
    EXPECT_FALSE(MainShori::fukkiVideo);
}

TEST_F(RewardedVideoTest, TheFilmStandsStillWhileTheAppIsAwayHoweverLong) {
    for (const DeviceKind device : {DeviceKind::Ios, DeviceKind::Linux}) {
        SCOPED_TRACE(static_cast<int>(device));
        // Ends the first device's harness before start() builds the second.
        harness.reset();
        start(device);
        ASSERT_TRUE(play());
        harness->frames(20 * 3);
        const int left = harness->houseFilm().secondsLeft();
        // With 0 left the equality below would hold even if the film had run on, so some time must
        // remain.
        ASSERT_GT(left, 0);
        harness->away(3e8); // some ten years: a second's tick all that while would never end
        EXPECT_EQ(harness->houseFilm().secondsLeft(), left);
        harness->frames(20 * 2);
        EXPECT_LT(harness->houseFilm().secondsLeft(), left) << "and goes on when the player is back";
    }
}

TEST_F(RewardedVideoTest, OnAndroidAFilmThatEndsWhilePausedRestoresTheRulesAtTheResume) {
    start(DeviceKind::Android);
    main().ad_fotter->_start();
    ASSERT_TRUE(play());
    harness->frames(20 * 11);
    // Called directly to stage a pause without sending the app away; the film is then closed
    // between this and the matching _active(). The countdown has already run out, so the close
    // reports a watched film.
    MainShori::_chudan(main());
    tapFilm("close_btn");
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(harness->standIns().bannerShown()) << "the banners come back at once";
    // The saved values are put back only by _active(); until then the switches stay as the film
    // set them.
    EXPECT_FALSE(interstitial().getChudanFukkiOn()) << "the switches wait for the resume";
    MainShori::_active(main());
    EXPECT_TRUE(interstitial().getChudanFukkiOn());
    EXPECT_TRUE(interstitial().getHouchiOn());
}

TEST_F(RewardedVideoTest, WithoutThePackageStartUpGoesOnAndNoFilmIsOffered) {
    start(DeviceKind::Android, false);
    EXPECT_TRUE(harness->running());
    EXPECT_FALSE(video().create());
    EXPECT_FALSE(video().isAdAvailable());
    // Refused outright, so a caller learns it from the returned false.
    EXPECT_FALSE(play());
    EXPECT_FALSE(video().inPlayingVideo());
}

TEST_F(RewardedVideoTest, AFilmThatCannotBeShownEndsUnwatched) {
    // Art without the film: the package accepts the request, then ends it at once.
    TempFolder art;
    // Everything but the film's own drawing is copied, so the rest of the game still finds its
    // art.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path() / "assets" / "art")) {
        if (entry.path().filename() != "house.svg")
            std::filesystem::copy(entry.path(), art.path / entry.path().filename());
    }
    // Written out instead of calling start(), because the art folder has to be in the options
    // before the harness is built.
    HarnessOptions options;
    options.dataDir = data.path;
    options.bundle = std::filesystem::current_path();
    options.art = art.path;
    harness = std::make_unique<Harness>(options, gameEntry(registerStill));
    harness->launch();
    harness->frames(30);
    // Acceptance is no promise of a film: the call answers true, and the failure arrives through
    // the callback as false, like a film stopped early.
    ASSERT_TRUE(play());
    harness->frames(1);
    EXPECT_EQ(results, std::vector<bool>{false});
    // The failed film must not go on counting as playing, since only one is allowed at a time.
    EXPECT_FALSE(video().inPlayingVideo());
}

} // namespace
} // namespace vellmoor
