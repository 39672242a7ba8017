// The app shell on a headless host: start-up, the first-run save, scene switches behind the cover and the
// frame-rate gate, the scene-change interstitial, and pause, resume and the long-absence restart on each device.

#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "model/economy/Pro.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Stage.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/MainShori.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"
#include "system/store/MyFileObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

/// What the probe scenes were told, in order, as "Scene:call".
std::vector<std::string> heard;

/// A scene that only notes what the controller asks of it.
class ProbeScene final : public IFScene {
public:
    // The base is built before this body runs, so the note can already ask it for the scene.
    explicit ProbeScene(Scene scene) : IFScene(scene, "KitPlates") { note("built"); }

    void _start() override {
        note("_start");
        attachLoop();
    }
    // Counts the loop calls, which lets a test compare frames asked for with frames that reached
    // the scene.
    void play_loop() override { ++steps; }
    void _remove() override {
        note("_remove");
        detachLoop();
    }
    void _delete() override { note("_delete"); }
    void _taiki() override {}
    void _fukki() override {}
    void _chudan() override { note("_chudan"); }
    void _active() override { note("_active"); }

    int steps = 0;

private:
    void note(const char* call) { heard.push_back(std::string(sceneName(scene())) + ":" + call); }
};

// Registers makers, not scenes, so each switch builds a fresh probe and "built" is heard at that
// moment. The maker outlives the loop turn and therefore captures the scene by value. EndingScene
// is left out on purpose: one test registers it itself and another needs it unknown.
void registerProbes(SceneController& controller) {
    for (const auto scene : {Scene::GameScene, Scene::TitleScene, Scene::ZentaiScene, Scene::TasseiScene}) {
        controller.registScence(scene, [scene] { return std::make_shared<ProbeScene>(scene); });
    }
}

class ShellTest : public ::testing::Test {
protected:
    // The list is shared by the whole file, so whatever an earlier test heard must go first.
    void SetUp() override { heard.clear(); }

    // May be called again within a test to start the app anew on the same data folder. Call quit()
    // before that, because the assignment builds the new harness while the old one still exists.
    void start(DeviceKind device = DeviceKind::Linux, ScreenSize screen = {640, 960}) {
        HarnessOptions options;
        options.dataDir = data.path;
        options.device = device;
        options.screen = screen;
        // Shipped files are taken from the working directory, so the tests must be run from the
        // folder that holds them.
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerProbes));
        harness->launch();
    }

    // Needs start() first, as do the helpers below: the instance is dereferenced without a check.
    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] SceneController& controller() const { return *main().sceneController; }
    [[nodiscard]] BaseInterAdMC& interstitial() const { return *main().adManager->interAdMC; }
    [[nodiscard]] std::string sceneNow() const { return harness->state().scene; }

    /// Frames until the switch under way has started its scene.
    int settleSwitch() {
        // A frame runs before the check, so the result is at least 1, even when no switch was
        // under way. The cap of 200 keeps a stuck switch from hanging the test; it then records a
        // failure and returns 0.
        for (int frame = 1; frame <= 200; ++frame) {
            harness->frames(1);
            if (!controller().switching()) return frame;
        }
        ADD_FAILURE() << "the switch never ended";
        return 0;
    }

    // Declared before the harness so that it is destroyed after it: the app is gone by the time
    // its data folder is removed.
    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(ShellTest, FirstStartWritesTheFirstRunSaveOnceAndOpensTheTitle) {
    start();
    const auto save = harness->saveData();
    // Both at() and std::get throw on a mismatch, so these lines also pin that each key exists and
    // which type it is stored as: "ini" as an integer, "shoji_point" as a double.
    EXPECT_EQ(std::get<std::int64_t>(save.at("ini")), 1);
    EXPECT_EQ(std::get<double>(save.at("shoji_point")), 200);
    EXPECT_EQ(std::get<std::vector<std::int64_t>>(save.at("lv")).size(), 16U);
    EXPECT_EQ(std::get<std::vector<std::int64_t>>(save.at("fukkou_bonus")), (std::vector<std::int64_t>{1, 1, 1, 1}));
    for (const char* absent : {"install", "lastAppData", "pushFlg", "soundNg"}) {
        EXPECT_FALSE(save.contains(absent)) << absent;
    }
    EXPECT_EQ(main().pro->shoji_point(), 200);

    // Nothing is built until the cover stands at its frame 10; the first switch passes its one-time gate of
    // 6 frames within half a second and then starts the title.
    EXPECT_TRUE(heard.empty());
    // Seven frames and then one more pin the start to the eighth frame after launch, neither
    // sooner nor later.
    harness->frames(7);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(harness->state().started);
    harness->frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"TitleScene:built", "TitleScene:_start"}))
        << "the frames under the closing cover already passed the gate";
    EXPECT_EQ(sceneNow(), "TitleScene");
    harness->frames(10);
    for (const auto& child : main().children()) {
        // Children that are not clips give null here and pass.
        const auto* clip = dynamic_cast<const Clip*>(child.get());
        EXPECT_FALSE(clip && clip->symbolName() == "Loading") << "the cover takes itself off once it has opened";
    }
}

TEST_F(ShellTest, ALaterStartKeepsTheSaveAndItsPower) {
    start();
    settleSwitch();
    // The value is set in the running model and in the store, and flushed to disk before quitting.
    // It differs from the first-run 200, so a second first-run write would show.
    main().pro->shoji_point(12345);
    main().so->keys().set(DoubleKey::shoji_point, 12345);
    main().so->flush();
    harness->quit();

    start();
    EXPECT_EQ(main().pro->shoji_point(), 12345) << "the first-run values are not written again";
}

TEST_F(ShellTest, ASwitchStopsTheOldSceneAtOnceAndSwapsBehindTheCover) {
    start();
    settleSwitch();
    heard.clear();
    auto& title = *controller().currentScene();
    // Both references are good only until the switch settles, since the old scene is given up
    // during it. The plate supplies the child that front() needs.
    const auto& part = *title.children().front();
    EXPECT_EQ(controller().getParentScene(part), &title);
    controller().toScene(Scene::GameScene);
    EXPECT_EQ(heard, (std::vector<std::string>{"TitleScene:_remove"})) << "the old scene stops at once";
    EXPECT_EQ(controller().getParentScene(part), nullptr) << "a part of a scene being left finds none";

    const int frames = settleSwitch();
    // The list was not cleared after toScene, so it still opens with "_remove". The order shows
    // that the old scene is deleted before the new one is built.
    EXPECT_EQ(heard, (std::vector<std::string>{"TitleScene:_remove", "TitleScene:_delete", "GameScene:built",
                                               "GameScene:_start"}));
    // Later switches need 12 frames within a second; the cover's own frames count towards them.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
    EXPECT_EQ(sceneNow(), "GameScene");
}

TEST_F(ShellTest, TheFourthCountedSwitchHoldsTheCoverUnderTheInterstitial) {
    start();
    settleSwitch();
    const Scene tour[] = {Scene::GameScene, Scene::ZentaiScene, Scene::TasseiScene};
    for (int i = 0; i < 3; ++i) {
        controller().toScene(tour[i]);
        settleSwitch();
        EXPECT_FALSE(main().adManager->_is_disp_interAdMC()) << "switch " << i + 1;
    }
    // The expected 3 is the length of the tour, so the opening switch to the title is not part of
    // the count.
    EXPECT_EQ(interstitial().kirikaeCntNow, 3);

    controller().toScene(Scene::GameScene);
    // A fixed run of frames, because settleSwitch() would report a failure while the interstitial
    // holds the switch. Thirty is well beyond the 12 to 14 that a plain switch takes.
    harness->frames(30);
    EXPECT_TRUE(main().adManager->_is_disp_interAdMC());
    EXPECT_TRUE(controller().switching()) << "the new scene waits under the interstitial";
    EXPECT_EQ(heard.back(), "GameScene:built");

    // Ending the interstitial lets the waiting scene start, and the count begins again from 0.
    main().adManager->_stop_interAdMC();
    settleSwitch();
    EXPECT_EQ(heard.back(), "GameScene:_start");
    EXPECT_EQ(interstitial().kirikaeCntNow, 0);
}

TEST_F(ShellTest, ASwitchToTheEndingIsNeitherCountedNorCovered) {
    start();
    settleSwitch();
    controller().registScence(Scene::EndingScene, [] { return std::make_shared<ProbeScene>(Scene::EndingScene); });
    // One short of the switch that brings the interstitial, so counting this one by mistake would
    // show it. The false passed to toScene is what keeps it out of the count.
    interstitial().kirikaeCntNow = 3;
    controller().toScene(Scene::EndingScene, false);
    settleSwitch();
    EXPECT_EQ(interstitial().kirikaeCntNow, 3);
    EXPECT_FALSE(main().adManager->_is_disp_interAdMC());
    EXPECT_EQ(sceneNow(), "EndingScene");
}

TEST_F(ShellTest, AnUnregisteredSceneIsAProgrammingError) {
    start();
    settleSwitch();
    // The request itself must not throw. The error comes out of the frames that follow, once the
    // scene is due to be built.
    controller().toScene(Scene::EndingScene);
    EXPECT_THROW(harness->frames(12), std::logic_error);
}

// One absence and its expected outcome. In the Android row of 900 seconds the last field is not
// read, because the test returns once the app has ended.
struct Away {
    DeviceKind device;
    double seconds;
    bool backToTitle;
};

class PauseTest : public ShellTest, public ::testing::WithParamInterface<Away> {};

TEST_P(PauseTest, AShortAbsenceResumesTheSceneAndALongOneRestartsAtTheTitle) {
    const auto away = GetParam();
    start(away.device);
    settleSwitch();
    controller().toScene(Scene::GameScene);
    settleSwitch();
    heard.clear();

    harness->away(away.seconds);
    // On Android an absence of 900 seconds or more ends the app, so there is no resume to check
    // and the scene hears of nothing after the pause.
    if (away.device == DeviceKind::Android && away.seconds >= 900) {
        EXPECT_FALSE(harness->running()) << "the watchdog ends the app without a further word";
        EXPECT_EQ(heard, (std::vector<std::string>{"GameScene:_chudan"}));
        return;
    }
    ASSERT_TRUE(harness->running());
    EXPECT_EQ(main().chudanFlg, 0);
    EXPECT_EQ(harness->stage()->frameRate(), 20);
    // The saved time is in whole seconds and marks when the player left, not the return. With the
    // clock at 5 000 000 ms after 900 seconds away, it must be 5000 - 900 = 4100.
    const auto lastAppData = static_cast<std::int64_t>(std::get<double>(harness->saveData().at("lastAppData")));
    EXPECT_EQ(lastAppData, harness->platform().clock.wallTime() / 1000 - static_cast<std::int64_t>(away.seconds));
    if (away.backToTitle) {
        // A long absence stops the old scene without waking it first: "_remove" comes in place of
        // "_active".
        EXPECT_EQ(heard, (std::vector<std::string>{"GameScene:_chudan", "GameScene:_remove"}));
        settleSwitch();
        EXPECT_EQ(sceneNow(), "TitleScene");
        // The switch to the game had already counted once, so without the clearing this would be
        // 2.
        EXPECT_EQ(interstitial().kirikaeCntNow, 1) << "cleared, then the switch to the title counts once";
    } else {
        EXPECT_EQ(heard, (std::vector<std::string>{"GameScene:_chudan", "GameScene:_active"}));
        EXPECT_EQ(sceneNow(), "GameScene");
    }
}

// The pairs of 899 and 900 stand on either side of the limit of 15 minutes; the Windows rows lie
// far from it.
INSTANTIATE_TEST_SUITE_P(Devices, PauseTest,
                         ::testing::Values(Away{DeviceKind::Linux, 899, false}, Away{DeviceKind::Linux, 900, true},
                                           Away{DeviceKind::Windows, 60, false}, Away{DeviceKind::Windows, 5000, true},
                                           Away{DeviceKind::Ios, 899, false}, Away{DeviceKind::Ios, 900, true},
                                           Away{DeviceKind::Android, 899, false},
                                           Away{DeviceKind::Android, 900, false}));

TEST_F(ShellTest, WhilePausedNoFrameRunsButTimersDo) {
    start();
    settleSwitch();
    auto& scene = dynamic_cast<ProbeScene&>(*controller().currentScene());
    // The stage's signals are sent by hand, since away() would also bring the app back and leave
    // no paused stretch to look at.
    harness->stage()->onDeactivate.emit();
    EXPECT_EQ(harness->stage()->frameRate(), 0);
    const int before = scene.steps;
    harness->frames(40);
    EXPECT_EQ(scene.steps, before);
    harness->stage()->onDeactivate.emit(); // a second pause changes nothing
    harness->stage()->onActivate.emit();
    EXPECT_EQ(harness->stage()->frameRate(), 20);
    harness->frames(5);
    // Exactly five more steps: one resume undoes both pauses, and the loop is not attached twice.
    EXPECT_EQ(scene.steps, before + 5);
}

// A device's screen in pixels and the visible area expected from it, in stage units.
struct Screen {
    DeviceKind device;
    ScreenSize pixels;
    int width;
    int height;
};

class VisibleAreaTest : public ShellTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(VisibleAreaTest, TheVisibleAreaFollowsTheScreenUpToItsCap) {
    const auto screen = GetParam();
    start(screen.device, screen.pixels);
    EXPECT_EQ(main().displayWidth, screen.width);
    EXPECT_EQ(main().displayHeight, screen.height);
}

// The stage of 640 by 960 grows along the side where the screen has room, with fractions cut off:
// 1080 by 1920 gives 640 * 1920 / 1080 = 1137.8, so 1137, and 1536 by 2048 gives 960 * 1536 / 2048
// = 720. For 1242 by 2688 the height would be 1385 but is capped at 1160 on iOS, while Windows
// keeps 640 by 960.
INSTANTIATE_TEST_SUITE_P(Screens, VisibleAreaTest,
                         ::testing::Values(Screen{DeviceKind::Android, {1080, 1920}, 640, 1137},
                                           Screen{DeviceKind::Ios, {750, 1334}, 640, 1138},
                                           Screen{DeviceKind::Ios, {1242, 2688}, 640, 1160},
                                           Screen{DeviceKind::Ios, {1536, 2048}, 720, 960},
                                           Screen{DeviceKind::Linux, {640, 960}, 640, 960},
                                           Screen{DeviceKind::Windows, {1242, 2688}, 640, 960}));

TEST_F(ShellTest, TheBlackBarsExistOnlyOnTheTallestScreens) {
    start(DeviceKind::Ios, {1242, 2688});
    // Settled first, so that the title is in place when the order of the children is checked.
    settleSwitch();
    int bars = 0;
    for (const auto& child : main().children()) {
        // The bars cover -249 to -99 and 1059 to 1209. That leaves 1158 units between them, just
        // under the 1160 that this screen shows.
        if (child->bounds() == Rect{0, -249, 640, 150} || child->bounds() == Rect{0, 1059, 640, 150}) ++bars;
    }
    EXPECT_EQ(bars, 2);
    EXPECT_EQ(main().children().back()->bounds().y, 1059) << "the bars stay on top";
}

} // namespace
} // namespace vellmoor
