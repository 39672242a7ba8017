#include "platform/headless/CallLog.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/RecordingHttp.h"
#include "platform/headless/SilentAudio.h"
#include "platform/headless/VirtualClock.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(VirtualClock, MovesOnlyForwardAndCountsUptimeFromTheLaunch) {
    // The first number is a whole count of days (20454 times 86'400'000 ms), so the second alone
    // sets the time of day.
    VirtualClock clock(1'767'225'600'000 + 3'723'000); // 01:02:03 UTC
    EXPECT_EQ(clock.uptime(), 0);
    clock.advanceBy(1500);
    clock.advanceTo(1000); // the past is ignored
    EXPECT_EQ(clock.now(), 1500);
    EXPECT_EQ(clock.wallTime(), 1'767'225'600'000 + 3'724'500);
    // Only the uptime starts again from 0; the wall clock runs on.
    clock.markLaunch();
    clock.advanceBy(250);
    EXPECT_EQ(clock.uptime(), 250);
    const auto time = clock.localTime();
    // 3'723'000 + 1500 + 250 = 3'724'750 ms, of which 3724 whole seconds count.
    EXPECT_EQ(time.hours * 3600 + time.minutes * 60 + time.seconds, 3724);

    // Division that rounds towards zero would give a negative time of day here; it has to round
    // down to the day before.
    VirtualClock beforeEpoch(-1000); // one second before 1970 is 23:59:59
    EXPECT_EQ(beforeEpoch.localTime().hours, 23);
    EXPECT_EQ(beforeEpoch.localTime().seconds, 59);
}

TEST(RecordingHttp, NotesEachAddressAndPassesTheRequestOn) {
    CallLog log;
    CurlHttp network;
    RecordingHttp http(network, log);
    std::vector<HttpResponse> answers;
    // Without a host, as a build without a server gives, nothing leaves the machine and the request fails at once.
    auto request = http.get("http:///install/dova_install.php",
                            [&](const HttpResponse& response) { answers.push_back(response); });
    EXPECT_TRUE(answers.empty()) << "never called back from inside get";
    // The wrapper only notes and forwards, so it is the inner network that must be polled.
    network.poll();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].status, 0);
    // The address is noted even though the request failed.
    EXPECT_EQ(log.take(), (std::vector<OutgoingCall>{{"http", "http:///install/dova_install.php", {}}}));
}

TEST(SilentAudio, KeepsTimeFromTheStartPositionAndNotesEachPlaying) {
    VirtualClock clock(0);
    CallLog log;
    SilentAudio audio(clock, &log);
    auto sound = audio.load("BGM_main");
    auto channel = sound->play({.startMs = 400});
    clock.advanceBy(250);
    EXPECT_DOUBLE_EQ(channel->position(), 650);
    // Playing the same sound again makes a second entry. The start position is not part of either.
    auto again = sound->play({});
    const std::vector<OutgoingCall> expected{{"sound", "BGM_main", {}}, {"sound", "BGM_main", {}}};
    EXPECT_EQ(log.take(), expected);
}

TEST(HeadlessDevice, TheSameSeedGivesTheSameNumbersAndTheBrowserIsOnlyNoted) {
    CallLog log;
    HeadlessDevice one({.seed = 7}, log);
    HeadlessDevice two({.seed = 7}, log);
    HeadlessDevice other({.seed = 8}, log);
    bool differs = false;
    for (int draw = 0; draw < 100; ++draw) {
        const double value = one.random();
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        EXPECT_EQ(value, two.random());
        // Once a difference is found, the third device is no longer asked, as one is enough.
        differs = differs || value != other.random();
    }
    EXPECT_TRUE(differs);

    one.openBrowser("https://example.test/review");
    EXPECT_EQ(log.take(), (std::vector<OutgoingCall>{{"browser", "https://example.test/review", {}}}));
    EXPECT_FALSE(one.exitRequested());
    one.exit(3);
    // The exit code is only kept for the host to find; the process goes on.
    EXPECT_EQ(one.exitRequested(), 3);
}

} // namespace
} // namespace vellmoor
