// The native banner and rectangle on a headless device: what the advert extension is told, in which order and with
// which arguments, how the rectangle slots share the one rectangle, and the Windows placeholders that call nothing.

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "ads/BaseInterAdMC.h"
#include "ads/KoreaAD.h"
#include "platform/headless/Harness.h"
#include "runtime/display/Picture.h"
#include "runtime/display/Stage.h"
#include "support/StillScene.h"
#include "support/TempFolder.h"
#include "system/Main.h"
#include "system/scene/IFScene.h"
#include "system/scene/SceneController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

/// "function(arg, arg, ...)", as a reader of a failing test would want to see the call.
std::string written(const OutgoingCall& call) {
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) text += (i ? ", " : "") + call.args[i];
    return text + ")";
}

class NativeAdvertTest : public ::testing::Test {
protected:
    void start(DeviceKind device = DeviceKind::Android, bool withExtensions = true, std::string appServer = {}) {
        HarnessOptions options;
        options.appServer = std::move(appServer);
        options.dataDir = data.path;
        options.device = device;
        options.bundle = std::filesystem::current_path();
        harness = std::make_unique<Harness>(options, gameEntry(registerStill));
        if (!withExtensions) harness->platform().extensions = nullptr;
        harness->launch();
        harness->frames(2);
    }

    /// The extension calls since the last look, written out.
    std::vector<std::string> extensionCalls() {
        std::vector<std::string> calls;
        for (const auto& call : harness->events()) {
            if (call.kind == "extension") calls.push_back(written(call));
        }
        return calls;
    }

    /// An anchor of a popup's rectangle, of the given width, at a place on the stage.
    Node& anchor(double x, double y, double width) {
        auto made = std::make_shared<Picture>(std::make_shared<SolidImage>(Rect{0, 0, width, width / 1.2}, 0xFFFFFF));
        made->setPosition({x, y});
        main().addChild(made);
        return *made;
    }

    [[nodiscard]] Main& main() const { return *Main::getInstance(); }
    [[nodiscard]] AdManager& hub() const { return *main().adManager; }

    TempFolder data;
    std::unique_ptr<Harness> harness;
};

TEST_F(NativeAdvertTest, StartUpSendsOneInitWithTheUnitsTheScreenAndTheStage) {
    start();
    const auto calls = extensionCalls();
    ASSERT_FALSE(calls.empty());
    // No unit ids are configured in a test build; the screen is the device's, in pixels.
    EXPECT_EQ(calls.front(), "init(, , , true, true, false, bottom, false, 640, 960, 640, 960)");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto& call) { return call.starts_with("init("); }), 1);
}

TEST_F(NativeAdvertTest, TheBannerFollowsItsSlotAndThePauseComesBeforeTheLifeCycleCalls) {
    start();
    static_cast<void>(extensionCalls());
    main().ad_fotter->_start();
    EXPECT_TRUE(harness->standIns().bannerShown());
    // The house banner lies above everything the game draws.
    const auto frame = harness->stage()->drawList();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.back().image, harness->stage()->image("HouseBanner"));
    hub().interAdMC->setChudanFukkiOn(false);
    harness->away(30);
    const auto calls = extensionCalls();
    // The app's own pause hides the banner before the extension hears of the pause, and its resume shows it again
    // before the extension hears of the return.
    const std::vector<std::string> expected{"startBanner(dummy)", "stopBanner()", "onStop(dummy)", "startBanner(dummy)",
                                            "onStart(dummy)"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(harness->standIns().bannerShown());
}

TEST_F(NativeAdvertTest, TheRectangleBelongsToTheSlotThatTookItLast) {
    start();
    auto& popup = anchor(95, 300, 450);
    auto& inter = anchor(20, 200, 600);
    static_cast<void>(extensionCalls());

    main().ad_rectan450->_start(&popup);
    main().inter_600_500->_start(&inter);
    // The popup's own stop no longer reaches the rectangle, which the 600 slot holds.
    main().ad_rectan450->_stop();
    ASSERT_TRUE(harness->standIns().rectangle());
    EXPECT_EQ(harness->standIns().rectangle()->width, 600);

    main().ad_rectan450->_start(&popup);
    hub()._adChudanAll();
    hub()._adActiveAll();
    auto calls = extensionCalls();
    std::vector<std::string> expected{
        "startRectan(95, 300, 450)", "startRectan(20, 200, 600)", "startRectan(95, 300, 450)",
        // Suspending: only the owner, the 450 slot, hides it.
        "stopRectan()",
        // Resuming in list order: each started slot takes it in turn, the 600 slot last, at their nominal widths.
        "startRectan(95, 300, 450)", "startRectan(20, 200, 600)"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(harness->standIns().rectangle()->width, 600);
    EXPECT_EQ(harness->standIns().rectangle()->height, 500);

    // The owner suspended and then stopped is still started in between, so the rectangle is hidden twice.
    main().inter_600_500->_chudan();
    main().inter_600_500->_stop();
    main().ad_rectan450->_stop();
    hub()._adActiveAll();
    calls = extensionCalls();
    expected = {"stopRectan()", "stopRectan()"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(harness->standIns().rectangle());
}

TEST_F(NativeAdvertTest, AStoppedSlotStaysHiddenThroughSuspendAndResume) {
    start();
    main().ad_fotter->_start();
    hub()._adChudanAll();
    hub()._adStopAll();
    static_cast<void>(extensionCalls());
    hub()._adChudanAll();
    hub()._adActiveAll();
    EXPECT_TRUE(extensionCalls().empty());
    EXPECT_FALSE(harness->standIns().bannerShown());
    EXPECT_FALSE(main().ad_fotter->started());
}

TEST_F(NativeAdvertTest, ClosingTheInterstitialGivesThePopupItsRectangleBack) {
    start();
    auto& popup = anchor(95, 300, 450);
    main().ad_fotter->_start();
    main().ad_rectan450->_start(&popup);
    ASSERT_TRUE(hub()._start_interAdMC());
    EXPECT_FALSE(harness->standIns().bannerShown());
    ASSERT_TRUE(harness->standIns().rectangle());
    EXPECT_EQ(harness->standIns().rectangle()->width, 600);

    harness->tap(harness->pointOf("/InterAdMC.close_btn"));
    EXPECT_FALSE(hub()._is_disp_interAdMC());
    EXPECT_TRUE(harness->standIns().bannerShown());
    ASSERT_TRUE(harness->standIns().rectangle());
    EXPECT_EQ(harness->standIns().rectangle()->x, 95);
    EXPECT_EQ(harness->standIns().rectangle()->width, 450);
}

TEST_F(NativeAdvertTest, EachFullScreenSurfaceClosesTheOthersAndKeepsEveryAdvertAwayUntilItCloses) {
    // The house pages stay loading: no frame passes for an answer to arrive.
    start(DeviceKind::Android, true, "127.0.0.1:9");
    main().ad_fotter->_start();
    ASSERT_TRUE(hub()._start_interAdMC());
    hub()._start_jishaWall();
    EXPECT_TRUE(hub()._is_disp_jishaWall());
    EXPECT_FALSE(hub()._is_disp_interAdMC());
    EXPECT_FALSE(main().inter_600_500->started()) << "the interstitial's rectangle goes with it";
    EXPECT_FALSE(harness->standIns().rectangle());
    EXPECT_FALSE(harness->standIns().bannerShown()) << "nothing lies over the wall";
    EXPECT_TRUE(main().ad_fotter->started()) << "the banner is only suspended";

    // The promotion over the wall: the wall's close resumes every slot, so the suspend must come after it.
    hub()._start_jishaZengamen();
    ASSERT_TRUE(hub()._is_disp_jishaZengamen());
    EXPECT_FALSE(hub()._is_disp_jishaWall());
    EXPECT_FALSE(harness->standIns().bannerShown());
    hub()._start_jishaWall();
    EXPECT_FALSE(hub()._is_disp_jishaZengamen());
    EXPECT_FALSE(harness->standIns().bannerShown());

    hub()._stop_jishaWall();
    EXPECT_FALSE(hub()._is_disp_jishaWall());
    EXPECT_TRUE(harness->standIns().bannerShown());
    EXPECT_FALSE(harness->standIns().rectangle());
    // Closing a surface that does not show leaves the interstitial's counters alone.
    auto& interstitial = *hub().interAdMC;
    interstitial.interAdCntAdd();
    hub()._stop_interAdMC();
    EXPECT_EQ(interstitial.kirikaeCntNow, 1);
}

TEST_F(NativeAdvertTest, WithoutTheExtensionTheGameGoesOnAndTheSlotsKeepTheirMarks) {
    start(DeviceKind::Android, false);
    EXPECT_TRUE(harness->running());
    EXPECT_FALSE(hub().koreaAD->hasWrapper());
    main().ad_fotter->_start();
    EXPECT_TRUE(main().ad_fotter->started());
    EXPECT_TRUE(hub().koreaAD->admob_banner_start_flg);
    EXPECT_TRUE(extensionCalls().empty());
}

TEST_F(NativeAdvertTest, OnWindowsColouredPlaceholdersStandInAndNothingIsSent) {
    start(DeviceKind::Windows);
    auto& popup = anchor(95, 300, 450);
    main().ad_fotter->_start();
    main().ad_rectan450->_start(&popup);
    // Something the app adds later still lies under the placeholders after a frame.
    anchor(0, 0, 640);
    harness->frames(1);

    auto& controller = *hub().koreaAD;
    const auto banner = controller.banner_bottom_mc->stageBounds();
    EXPECT_TRUE(controller.banner_bottom_mc->visible());
    EXPECT_EQ(banner.y, 860);
    EXPECT_EQ(banner.bottom(), 960);
    EXPECT_EQ(banner.width, 640);
    const auto rectangle = controller.rectan_mc->stageBounds();
    EXPECT_EQ(rectangle.x, 95);
    EXPECT_EQ(rectangle.width, 450);
    EXPECT_EQ(rectangle.height, 375);
    const auto& children = main().children();
    EXPECT_EQ(children.back().get(), controller.rectan_mc.get());
    EXPECT_EQ(children[children.size() - 2].get(), controller.banner_bottom_mc.get());

    harness->away(30);
    // Only the share extension opens at start-up; the advert extension hears nothing, not even "init".
    EXPECT_EQ(extensionCalls(), std::vector<std::string>{"adid_func(adid_init)"});
}

} // namespace
} // namespace vellmoor
