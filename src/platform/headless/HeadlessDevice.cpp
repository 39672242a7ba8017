#include "platform/headless/HeadlessDevice.h"

#include "platform/headless/CallLog.h"

#include <iostream>

namespace vellmoor {

HeadlessDevice::HeadlessDevice(Options options, CallLog& log)
    : options(std::move(options)), profile(profileOf(this->options.kind)), calls(log), generator(this->options.seed) {}

std::optional<std::string> HeadlessDevice::readBundled(const std::string& path) const {
    return readBundledFile(options.bundle, path);
}

double HeadlessDevice::random() {
    // The top 53 bits make every double in [0, 1) on the grid of 2^-53 equally likely, the same on every machine.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

void HeadlessDevice::openBrowser(const std::string& address) {
    calls.record({"browser", address, {}});
}

void HeadlessDevice::log(std::string_view line) {
    std::clog << line << '\n';
}

std::string HeadlessDevice::setting(std::string_view name) const {
    const auto found = options.settings.find(name);
    return found == options.settings.end() ? std::string() : found->second;
}

} // namespace vellmoor
