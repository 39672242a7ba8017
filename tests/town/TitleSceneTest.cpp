#include "ads/AdManager.h"
#include "town/SceneRun.h"

#include <gtest/gtest.h>

namespace vellmoor::testing {
namespace {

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
