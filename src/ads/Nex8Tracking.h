#pragma once

#include <string>

namespace vellmoor {

/// The install-tracking hook. It tracks nothing; the resume procedure only reads its flag.
class Nex8Tracking {
public:
    Nex8Tracking(int /*appID*/, const std::string& /*domain*/) {}

    [[nodiscard]] int _isNotified() const { return 0; }

    /// Asks the next return to skip its interstitial once. Nothing sets it.
    bool startSafari = false;
};

} // namespace vellmoor
