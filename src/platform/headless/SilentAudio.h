#pragma once

#include "runtime/services/Audio.h"
#include "runtime/services/Clock.h"

namespace vellmoor {

class CallLog;

/// Plays nothing, but keeps time as a player would, and tells a log which sounds were asked for.
/// A host without a sound device uses it too, without a log.
class SilentAudio final : public Audio {
public:
    explicit SilentAudio(const Clock& clock, CallLog* log = nullptr) : clock(clock), log(log) {}

    [[nodiscard]] std::unique_ptr<Sound> load(const std::string& asset) override;
    void useAmbientMode() override {}

private:
    const Clock& clock;
    CallLog* log;
};

} // namespace vellmoor
