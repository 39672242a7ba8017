/*
 * Runs DemoApp inside a Harness, which stands in for the screen, the clock, the storage and the
 * player's finger, and checks each control directly in C++. An app is launched, moved on by frames
 * or by time away, tapped, and ended by quit or kill; what it heard is read from a DemoRecord, and
 * what it called outside from the harness's events. Most controls need a running app and throw
 * DriveError without one, while a preset needs that none runs. The last test covers how paths find
 * display objects.
 */
#include "platform/headless/Harness.h"
#include "platform/headless/DemoApp.h"
#include "platform/headless/TempFolder.h"
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace vellmoor {
namespace {

class HarnessTest : public ::testing::Test {
protected:
    // Called while the fixture's harness is being initialized, so it may use only members declared
    // before that one, here the folder. The fixed seed keeps runs alike.
    HarnessOptions options() const {
        HarnessOptions options;
        options.dataDir = temp.path / "data";
        options.bundle = DemoApp::bundle();
        options.seed = 5;
        return options;
    }

    TempFolder temp;
    DemoRecord record;
    Harness harness{options(), DemoApp::entry(record)};
};

TEST_F(HarnessTest, FramesMoveTheClockAtTheFrameRateAndFireTimersOnTheWay) {
    harness.launch();
    const auto start = harness.clock().wallTime();
    const auto gear = harness.describe("gear").frame;
    harness.frames(30);
    // One frame lasts 1000 / 20 = 50 ms, so 30 frames make 1500 ms. The demo ticks once a second,
    // which leaves one tick in that time.
    EXPECT_EQ(harness.clock().wallTime() - start, 1500) << "30 frames at 20 a second";
    EXPECT_EQ(record.ticks, 1);
    EXPECT_NE(harness.describe("gear").frame, gear) << "the gear turns";

    // A frame rate of 0 stops the pictures and not the time: the 20 calls must still carry the
    // clock from 1500 ms past the 2000 ms mark, where the second tick is due.
    harness.stage()->setFrameRate(0);
    const auto frame = harness.describe("gear").frame;
    harness.frames(20);
    EXPECT_EQ(harness.describe("gear").frame, frame) << "no frames at frame rate 0";
    EXPECT_EQ(record.ticks, 2) << "but the clock and the timers go on";
}

TEST_F(HarnessTest, TapsGoThroughHitTestingByPathOrPoint) {
    harness.launch();
    // Finding the point by path and giving the coordinates must end in the same hit test, so each
    // way counts one tap.
    harness.tap(harness.pointOf("button"));
    EXPECT_EQ(record.taps, 1);
    harness.tap({DemoApp::buttonX, DemoApp::buttonY});
    EXPECT_EQ(record.taps, 2);
    harness.tap({20, 20}); // the background takes no taps
    harness.press({DemoApp::buttonX, DemoApp::buttonY});
    harness.release({20, 900}); // a release off the button is no tap on it
    EXPECT_EQ(record.taps, 2);

    const auto label = harness.describe("label");
    // The two counted taps are what the label shows; the misses left it alone.
    EXPECT_EQ(label.text, "전력 2A");
    EXPECT_TRUE(label.visible);
    EXPECT_FALSE(label.frame) << "a text field has no frames";
    const auto button = harness.describe("/Demo.button");
    EXPECT_EQ(button.frame, 1);
    // The middle of the bounds may lie up to 3 units away from the nominal point.
    EXPECT_NEAR(button.bounds.centre().x, DemoApp::buttonX, 3);
    EXPECT_NEAR(button.bounds.centre().y, DemoApp::buttonY, 3);
    EXPECT_EQ(harness.describe("/").children.size(), 0U) << "the stage's layers have no names";

    const auto events = harness.events();
    // The request and the two tap sounds are the least there must be; further calls are allowed.
    ASSERT_GE(events.size(), 3U);
    EXPECT_EQ(events[0], (OutgoingCall{"http", "http:///hello", {}}));
    EXPECT_EQ(events[1], (OutgoingCall{"sound", "Tap", {}}));
    // Reading the events empties them, so a test has to keep the first result if it wants to look
    // twice.
    EXPECT_TRUE(harness.events().empty()) << "each call is told once";

    EXPECT_THROW(static_cast<void>(harness.find("button.nothing")), DriveError);
    // An empty name between two dots is refused, whereas a wholly empty path, as below, means the
    // scene itself.
    EXPECT_THROW(static_cast<void>(harness.find("button..label")), DriveError);
    EXPECT_EQ(&harness.find(""), harness.application()->scene());
}

TEST_F(HarnessTest, AwayDeactivatesLetsTimersRunAndActivates) {
    harness.launch();
    harness.away(900);
    EXPECT_EQ(record.lifeCycle(), (std::vector<std::string>{"deactivate", "activate"}));
    // Timers run on through the time away, one tick for each of the 900 seconds, instead of being
    // made up for by a single tick on return.
    EXPECT_EQ(record.ticks, 900);
    EXPECT_EQ(harness.clock().uptime(), 900'000);
    EXPECT_THROW(harness.away(-1), DriveError);
}

TEST_F(HarnessTest, AnAppThatEndsItselfFromATimerWhileAwayIsGoneWithoutAnotherEvent) {
    // As a watchdog does that ends an app left in the background too long.
    struct Watchdog final : App {
        // The handlers outlive this constructor. That works because its parameters are references:
        // a capture by reference then refers to the caller's objects, not to the parameters.
        Watchdog(Platform& platform, Stage& stage, std::vector<std::string>& heard) {
            connections.push_back(stage.timers.every(10'000, [&platform, &stage] {
                // A frame rate of 0 is the sign of being in the background, set by the handler for
                // deactivation below. While the app is active the timer comes due and does
                // nothing.
                if (stage.frameRate() == 0) platform.device.exit(0);
            }));
            connections.push_back(stage.onDeactivate.connect([&] {
                heard.emplace_back("deactivate");
                stage.setFrameRate(0);
            }));
            connections.push_back(stage.onActivate.connect([&] { heard.emplace_back("activate"); }));
        }
        std::vector<Connection> connections;
    };
    // Declared before the harness, since the app writes to it for as long as the harness may run
    // it.
    std::vector<std::string> heard;
    Harness watched(options(), {[&](Platform& platform, Stage& stage) -> std::unique_ptr<App> {
                                    return std::make_unique<Watchdog>(platform, stage, heard);
                                },
                                {}});
    watched.launch();
    watched.frames(300);
    EXPECT_TRUE(watched.running());
    // The time is taken before leaving, so that the difference shows the whole absence although
    // the app ends early in it.
    const auto before = watched.clock().now();
    watched.away(900);
    EXPECT_FALSE(watched.running());
    // The first timer that comes due after the deactivation ends the app. The harness must notice
    // this between timers and must not send "activate" to an app that is gone.
    EXPECT_EQ(heard, std::vector<std::string>{"deactivate"});
    EXPECT_EQ(watched.clock().now() - before, 900'000) << "the time away passes all the same";
}

TEST_F(HarnessTest, QuitDeactivatesFirstAndKillSaysNothing) {
    harness.launch();
    // A second launch while an app runs is refused and does not restart it, so the quit below
    // still reaches the first.
    EXPECT_THROW(harness.launch(), DriveError);
    harness.quit();
    EXPECT_FALSE(harness.running());
    EXPECT_EQ(record.lifeCycle(), (std::vector<std::string>{"deactivate", "exiting"}));

    harness.launch();
    harness.kill();
    EXPECT_FALSE(harness.running());
    // Still the two entries from the quit: neither the new launch nor the kill adds one.
    EXPECT_EQ(record.lifeCycle().size(), 2U);
    EXPECT_THROW(harness.frames(1), DriveError);
    EXPECT_THROW(harness.tap({1, 1}), DriveError);
}

TEST_F(HarnessTest, APresetSaveIsWhatTheNextLaunchFinds) {
    harness.preset({{"taps", std::int64_t{41}}});
    harness.launch();
    EXPECT_THROW(harness.preset({}), DriveError) << "only while no app runs";
    harness.tap(harness.pointOf("button"));
    // Read while the app runs: 41 from the preset and one tap make 42.
    EXPECT_EQ(std::get<std::int64_t>(harness.saveData().at("taps")), 42);
    harness.kill();
    // No app runs here, so it is the fraction that is refused.
    EXPECT_THROW(harness.preset({{"taps", 1.5}}), DriveError);
    EXPECT_THROW(static_cast<void>(harness.saveData()), DriveError);
    harness.launch();
    // The kill gave the app no chance to save on its way out, so the count must have been stored
    // at the tap.
    EXPECT_EQ(record.taps, 42) << "the tap was saved";
}

TEST_F(HarnessTest, TheSameSeedAndCommandsGiveTheSamePicture) {
    // Both harnesses go through exactly these steps, since any further frame or tap would change
    // the picture.
    const auto play = [&](Harness& run) {
        run.launch();
        run.frames(7);
        run.tap({DemoApp::buttonX, DemoApp::buttonY});
        run.frames(3);
        return run.screenshot();
    };
    TempFolder other;
    auto secondOptions = options();
    // A folder of its own keeps the tap saved by the first run out of the second, which would
    // otherwise start from 1.
    secondOptions.dataDir = other.path;
    DemoRecord secondRecord;
    Harness second(secondOptions, DemoApp::entry(secondRecord));
    const auto picture = play(harness);
    // A PNG begins with a byte that is no letter, so the name starts at index 1.
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    harness.frames(1);
    // Shows that pictures can differ at all; without this, a constant image would pass the
    // comparison at the end.
    EXPECT_NE(harness.screenshot(), picture) << "the gear has turned on";
    harness.kill(); // one stage at a time
    EXPECT_EQ(play(second), picture);
}

} // namespace
} // namespace vellmoor

namespace vellmoor {
namespace {

TEST(HarnessPaths, ANameFindsTheNearestInstanceFirstAndOnlyThenASymbol) {
    // The demo scene with a few nested lamps: at `row` a lamp by symbol lies deeper, in document order, than another;
    // at `shelf` an instance called Lamp lies deeper than a lamp by symbol.
    TempFolder temp;
    const auto demo = DemoApp::bundle() / "assets" / "art" / "demo.svg";
    std::ifstream file(demo, std::ios::binary);
    std::string art{std::istreambuf_iterator<char>(file), {}};
    // The text first fills the open scene group and closes it, then adds the Lamp symbol and
    // closes the document. It therefore has to take the place of the last closing group tag and
    // all that follows it.
    const std::string extra = R"(
    <g data-name="row">
      <g data-name="inner"><use data-name="far" href="#Lamp" x="300"/></g>
      <use data-name="near" href="#Lamp" x="100"/>
    </g>
    <g data-name="shelf">
      <use data-name="byClass" href="#Lamp" x="10"/>
      <g data-name="box"><rect data-name="Lamp" x="500" y="0" width="20" height="20"/></g>
    </g>
  </g>
  <g id="Lamp"><rect width="20" height="20" fill="#F3D9A4"/></g>
</svg>)";
    const auto end = art.rfind("</g>");
    ASSERT_NE(end, std::string::npos);
    art = art.substr(0, end) + extra;
    writeFile(temp.path / "art" / "demo.svg", art);

    HarnessOptions options;
    options.dataDir = temp.path / "data";
    options.bundle = DemoApp::bundle();
    // Only the art comes from the temporary folder; everything else is still read from the demo's
    // bundle.
    options.art = temp.path / "art";
    DemoRecord record;
    Harness harness{options, DemoApp::entry(record)};
    harness.launch();

    // Addresses are compared, so both paths must lead to the very same object and not just to
    // equal ones. "far" comes first in the document but lies one level deeper than "near".
    EXPECT_EQ(&harness.find("row.Lamp"), &harness.find("row.near")) << "the nearest, not the first in a deep search";
    // Here depth loses: "byClass" is a direct child made from the symbol, yet the deeper object
    // wins because its own name is Lamp.
    EXPECT_EQ(&harness.find("shelf.Lamp"), &harness.find("shelf.box.Lamp")) << "an instance name before a symbol";
    EXPECT_EQ(&harness.find("/Demo.shelf.byClass"), &harness.find("shelf.byClass")) << "from the stage by symbol";
}

} // namespace
} // namespace vellmoor
