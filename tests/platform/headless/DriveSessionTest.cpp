/*
 * Drives an app through text commands: each line goes to a DriveSession, which works a Harness
 * around DemoApp and answers in JSON. One test plays a whole run from preset to quit and compares
 * the answers with what DemoRecord noted. The other sends wrong commands before and after the
 * launch and expects an explained refusal each time, with the session still usable afterwards.
 */
#include "platform/headless/DriveSession.h"
#include "platform/headless/DemoApp.h"
#include "platform/headless/Harness.h"
#include "platform/headless/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace vellmoor {
namespace {

using nlohmann::json;

// The members build on one another in the order of declaration: the harness needs the folder and
// the record, and the session needs the harness. Destruction runs the other way round, so nothing
// outlives what it refers to.
class DriveSessionTest : public ::testing::Test {
protected:
    // A missing answer is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the caller then gets a JSON null.
    json ask(std::string_view line) {
        const auto answer = session.answer(line);
        EXPECT_TRUE(answer) << line;
        return answer.value_or(json());
    }
    // The default of true makes an answer without "ok" fail the check instead of passing for an
    // error.
    std::string error(std::string_view line) {
        const auto answer = ask(line);
        EXPECT_EQ(answer.value("ok", true), false) << line;
        return answer.value("error", "");
    }

    TempFolder temp;
    DemoRecord record;
    Harness harness{{.dataDir = temp.path / "data", .bundle = DemoApp::bundle()}, DemoApp::entry(record)};
    DriveSession session{harness};
};

TEST_F(DriveSessionTest, PlaysThroughTheProtocol) {
    // A blank line is no command and gets no answer at all, which differs from an error.
    EXPECT_FALSE(session.answer("   "));
    // The preset has to come before the launch, which reads it: 4 saved taps and the two below
    // make the 6 seen in the label and in the store.
    EXPECT_EQ(ask("preset {\"taps\": 4}"), json({{"ok", true}}));
    EXPECT_EQ(ask("launch"), json({{"ok", true}}));
    EXPECT_EQ(ask("frames 3")["ok"], true);
    EXPECT_EQ(ask("tap button")["ok"], true);
    EXPECT_EQ(ask("tap 320 740")["ok"], true);

    const auto label = ask("get label");
    EXPECT_EQ(label["text"], "전력 6A");
    EXPECT_EQ(label["visible"], true);
    EXPECT_TRUE(label["frame"].is_null());
    EXPECT_EQ(label["bounds"].size(), 4U);
    EXPECT_EQ(ask("get /Demo")["children"], json({"gear", "label", "button"}));

    const auto state = ask("state");
    EXPECT_EQ(state["running"], true);
    EXPECT_EQ(state["scene"], "Demo");
    EXPECT_EQ(state["popup"], 6);
    EXPECT_EQ(ask("store")["data"], json({{"taps", 6}}));

    // The request made to http precedes the sounds, one for each of the two taps.
    const auto events = ask("events")["events"];
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0], json({{"kind", "http"}, {"name", "http:///hello"}}));
    EXPECT_EQ(events[2], json({{"kind", "sound"}, {"name", "Tap"}}));

    const auto file = temp.path / "shot.png";
    EXPECT_EQ(ask("shot " + file.string())["ok"], true);
    // Cairo returns a surface in an error state when it cannot read the file, not a null pointer,
    // so the status is what shows that the PNG is whole.
    auto* png = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 960);
    cairo_surface_destroy(png);

    EXPECT_EQ(ask("away 2.5")["ok"], true);
    EXPECT_EQ(ask("quit")["ok"], true);
    // The state can still be asked for after the app has ended.
    EXPECT_EQ(ask("state")["running"], false);
    // The first pair comes from "away", the second from "quit".
    EXPECT_EQ(record.lifeCycle(), (std::vector<std::string>{"deactivate", "activate", "deactivate", "exiting"}));
}

TEST_F(DriveSessionTest, ErrorsAreAnsweredAndTheSessionGoesOn) {
    // Each expected text is only a part of the message, so the wording around it may change.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fly", "unknown command"},
        {"frames 2", "no app is running"},
        {"tap 1 2", "no app is running"},
        {"get label", "no app is running"},
        {"store", "no app is running"},
        {"preset [1]", "JSON object"},
        {"preset {\"taps\": \"many\"}", "number"},
        {"preset {\"taps\": 2.5}", "whole numbers"},
        {"launch now", "takes no arguments"},
        {"away soon", "seconds"},
    };
    for (const auto& [line, expected] : cases) EXPECT_NE(error(line).find(expected), std::string::npos) << line;

    ask("launch");
    // For "preset" the same words mean the opposite of the cases above: it is refused because an
    // app runs.
    const std::vector<std::pair<std::string, std::string>> running{
        {"launch", "already running"},
        {"frames -1", "count"},
        {"frames many", "count"},
        {"tap", "X Y or a path"},
        {"tap 1 2 3", "X Y or a path"},
        {"get nothing", "nothing named nothing"},
        {"get button.label", "nothing named label in button"},
        {"preset {}", "no app is running"},
        {"shot /nonexistent/folder/shot.png", "cannot write"},
    };
    for (const auto& [line, expected] : running) EXPECT_NE(error(line).find(expected), std::string::npos) << line;
    EXPECT_EQ(ask("tap button")["ok"], true) << "still playing after the errors";
    // Counting starts from 0, so none of the refused presets left a save behind.
    EXPECT_EQ(record.taps, 1);
}

} // namespace
} // namespace vellmoor
