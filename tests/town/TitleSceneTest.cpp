#include "ads/AdManager.h"
#include "ads/Zengamen.h"
#include "support/LoopbackServer.h"
#include "town/SceneRun.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vellmoor::testing {
namespace {

/// A copy of the game's art, to be changed by a test; removed afterwards.
struct ArtCopy {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("vellmoor-art-" + std::to_string(::getpid()) + "-" + std::to_string(::time(nullptr)));
    ArtCopy() {
        std::filesystem::remove_all(path);
        std::filesystem::copy("assets/art", path, std::filesystem::copy_options::recursive);
    }
    ArtCopy(const ArtCopy&) = delete;
    ArtCopy& operator=(const ArtCopy&) = delete;
    ~ArtCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

Clip& intro(SceneRun& run) {
    return run.current()->clip("_in");
}

TEST(TitleScene, PlaysItsIntroWithTheGearAndSteamSoundsThenOpensThePowerRoomBehindTheCurtain) {
    SceneRun run;
    run.harness.launch();
    ASSERT_GT(run.untilStarted("TitleScene"), 0);
    const int introLength = intro(run).frameCount();
    const int smokeLength = run.current()->clip("_smoke").frameCount();
    run.sounds();

    // The gear sound comes in the step from intro frame 41 to 42, the steam with its sound over the last frames.
    ASSERT_GT(run.until([&] { return intro(run).frame() == TitleScene::bristaneFrame + 2; }), 0);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"TitleBristane"}));
    const int smokeStep = run.until([&] { return static_cast<TitleScene*>(run.current())->state() == 1; });
    ASSERT_GT(smokeStep, 0);
    EXPECT_EQ(intro(run).frame(), introLength - TitleScene::smokeLeadFrames + 2);
    EXPECT_EQ(run.current()->clip("_smoke").frame(), 2) << "the steam shows its frame 2 first";
    EXPECT_TRUE(run.harness.describe("_smoke").visible);
    EXPECT_EQ(run.sounds(), (std::vector<std::string>{"TitleBristane", "JoukiSound"}));

    // The switch is asked in the step in which the steam stands on its last frame.
    const int switchStep = run.until([&] { return run.scene() != "TitleScene"; });
    EXPECT_EQ(switchStep, smokeLength - 1);
    ASSERT_GT(run.untilStarted("GameScene"), 0);
    EXPECT_TRUE(static_cast<StandInScene*>(run.current())->curtainAsked);
    EXPECT_EQ(run.main().pro->now_scene, MainScene::powerRoom) << "the title sets no scene number of its own";

    // The curtain is asked for once, by the title: a power room opened otherwise plays none.
    run.main().sceneController->toScene(Scene::GameScene);
    ASSERT_GT(run.untilStarted("GameScene"), 0);
    EXPECT_FALSE(static_cast<StandInScene*>(run.current())->curtainAsked);
}

TEST(TitleScene, AShortIntroSoundsTheGearOnceWithTheSteamAndPlaysOnFromItsStartBehindIt) {
    // The game's art with an intro of 50 frames: the steam starts before the gear would come in by itself, and it
    // outlasts what is left of the intro.
    const ArtCopy art;
    const auto titleFile = art.path / "title.svg";
    std::stringstream title;
    title << std::ifstream(titleFile).rdbuf();
    std::string text = title.str();
    const std::string introLength = R"(data-name="_in" data-length="100")";
    ASSERT_NE(text.find(introLength), std::string::npos);
    text.replace(text.find(introLength), introLength.size(), R"(data-name="_in" data-length="50")");
    std::ofstream(titleFile) << text;

    SceneRun run(DeviceKind::Linux, art.path);
    run.harness.launch();
    ASSERT_GT(run.untilStarted("TitleScene"), 0);
    ASSERT_EQ(intro(run).frameCount(), 50);
    run.sounds();
    std::vector<std::string> sounds;
    int last = 0;
    bool startedOver = false;
    ASSERT_GT(run.until([&] {
        if (run.scene() != "TitleScene") return true;
        for (auto& name : run.sounds()) sounds.push_back(name);
        startedOver = startedOver || intro(run).frame() < last;
        last = intro(run).frame();
        return false;
    }),
              0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"TitleBristane", "JoukiSound"}));
    EXPECT_TRUE(startedOver) << "the intro plays on from its start behind the steam";
}

TEST(TitleScene, WaitsSilentlyWhileTheInterstitialShowsThenGoesOnWhereItStood) {
    SceneRun run;
    run.harness.launch();
    ASSERT_GT(run.untilStarted("TitleScene"), 0);
    run.harness.frames(20);
    auto& ads = *run.main().adManager;
    ASSERT_TRUE(ads._start_interAdMC());
    const int frameBefore = intro(run).frame();
    const int logoBefore = run.current()->clip("_in1").frame();
    run.sounds();

    run.harness.frames(200);
    EXPECT_EQ(intro(run).frame(), frameBefore);
    EXPECT_EQ(run.current()->clip("_in1").frame(), logoBefore);
    EXPECT_TRUE(run.sounds().empty());
    EXPECT_EQ(run.scene(), "TitleScene");

    ads._stop_interAdMC();
    run.harness.frames(1);
    EXPECT_EQ(intro(run).frame(), frameBefore + 1);
    EXPECT_GT(run.untilStarted("GameScene"), 0);
}

TEST(TitleScene, WaitsUnderTheFullScreenPromotionAndOpensThePowerRoomOnlyAfterItClosed) {
    LoopbackServer server([](httplib::Server& routes) {
        routes.Get("/app_cm/300x250_disp_ver2.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<html><head><title>Vellmoor news</title></head><body><p>A new town.</p></body></html>", "text/html");
        });
    });
    // Android asks for no push permission, so the first title opens the promotion.
    SceneRun run(DeviceKind::Android, {}, "127.0.0.1:" + std::to_string(server.port));
    run.harness.launch();
    ASSERT_GT(run.untilStarted("TitleScene"), 0);
    auto& ads = *run.main().adManager;
    ASSERT_TRUE(ads._is_disp_jishaZengamen());
    for (int i = 0; i < 5; ++i) {
        run.harness.settleRequests();
        run.harness.frames(2);
    }
    ASSERT_EQ(ads.jishaZengamen->stat, 2) << "the page is shown over the title";

    const int frameBefore = intro(run).frame();
    EXPECT_EQ(frameBefore, 1) << "the intro waits on its first frame";
    const int logoBefore = run.current()->clip("_in1").frame();
    run.sounds();
    run.harness.frames(430); // longer than the whole intro and its steam, and no whole number of its loops
    EXPECT_TRUE(ads._is_disp_jishaZengamen()) << "a shown page stays until it is closed";
    EXPECT_EQ(intro(run).frame(), frameBefore);
    EXPECT_EQ(run.current()->clip("_in1").frame(), logoBefore);
    EXPECT_TRUE(run.sounds().empty());
    EXPECT_EQ(run.scene(), "TitleScene");

    run.harness.tap(run.harness.pointOf("/Zengamen.close_btn"));
    ASSERT_FALSE(ads._is_disp_jishaZengamen());
    EXPECT_EQ(intro(run).frame(), frameBefore);
    run.harness.frames(1);
    EXPECT_EQ(intro(run).frame(), frameBefore + 1) << "the next frame goes on where it stood, one frame on";
    EXPECT_GT(run.current()->clip("_in1").frame(), logoBefore);
    EXPECT_GT(run.untilStarted("GameScene"), 0);
}

TEST(TitleScene, AsksForPushPermissionOnTheFirstRunInPlaceOfThePromotionButNeverOnAndroid) {
    for (const auto device : {DeviceKind::Linux, DeviceKind::Android}) {
        SceneRun run(device);
        run.harness.launch();
        ASSERT_GT(run.untilStarted("TitleScene"), 0);
        const bool asks = device != DeviceKind::Android;
        const auto save = run.harness.saveData();
        const auto pushFlg = save.find("pushFlg");
        EXPECT_EQ(pushFlg == save.end() ? 0 : std::get<std::int64_t>(pushFlg->second), asks ? 1 : 0);
        // The launch that asks counts as one that showed the promotion, so none opens on it.
        if (asks) {
            EXPECT_EQ(run.main().adManager->zengamenCnt, 1);
        }
    }
}

} // namespace
} // namespace vellmoor::testing
