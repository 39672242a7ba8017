/*
 * Replaces playback with arithmetic on a clock: a loaded sound hands out channels, and each
 * channel works out its position from the uptime since it was made. Sounds and channels keep a
 * reference to the clock, which must outlive them.
 */
#include "platform/headless/SilentAudio.h"

#include "platform/headless/CallLog.h"

namespace vellmoor {
namespace {

class SilentChannel final : public SoundChannel {
public:
    SilentChannel(const Clock& clock, double startMs) : clock(clock), startMs(startMs), startedAt(clock.uptime()) {}

    // Started at 500 ms into the sound at uptime 2000, it reads 1700 at uptime 3200.
    [[nodiscard]] double position() const override { return startMs + static_cast<double>(clock.uptime() - startedAt); }
    void setVolume(double /*volume*/) override {}

private:
    const Clock& clock;
    double startMs;
    Milliseconds startedAt;
};

class SilentSound final : public Sound {
public:
    SilentSound(const Clock& clock, CallLog* log, std::string asset)
        : clock(clock), log(log), asset(std::move(asset)) {}

    [[nodiscard]] std::unique_ptr<SoundChannel> play(Playback playback) override {
        // Plays are noted, loads are not.
        if (log) log->record({"sound", asset, {}});
        return std::make_unique<SilentChannel>(clock, playback.startMs);
    }

private:
    const Clock& clock;
    CallLog* log;
    std::string asset;
};

} // namespace

std::unique_ptr<Sound> SilentAudio::load(const std::string& asset) {
    return std::make_unique<SilentSound>(clock, log, asset);
}

} // namespace vellmoor
