#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vellmoor {

/// Something that left the app: a sound played, an extension called, an address opened or fetched.
struct OutgoingCall {
    std::string kind; // "sound", "extension", "browser" or "http"
    std::string name; // the asset, function or address
    std::vector<std::string> args;

    bool operator==(const OutgoingCall&) const = default;
};

/// What the headless services were asked to do, in order, until a tool takes it.
class CallLog {
public:
    void record(OutgoingCall call) { calls.push_back(std::move(call)); }
    [[nodiscard]] std::vector<OutgoingCall> take() { return std::exchange(calls, {}); }
    [[nodiscard]] const std::vector<OutgoingCall>& pending() const { return calls; }

private:
    std::vector<OutgoingCall> calls;
};

} // namespace vellmoor
