/*
 * Stateless helpers over the device and the display tree. The review call builds its address first
 * and opens it through `webOpen`, so it shares that method's handling of failures.
 */
#include "system/util/MyUtil.h"

#include "runtime/display/Node.h"
#include "runtime/services/Device.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace vellmoor {

std::int32_t MyUtil::xGetRandom(Device& device, std::int32_t nMin, std::int32_t nMax) {
    if (nMin > nMax) std::swap(nMin, nMax);
    // Computed in doubles because the span of the full 32-bit range, 4294967296, does not fit in
    // 32 bits.
    const double span = static_cast<double>(nMax) - static_cast<double>(nMin) + 1; // exact, up to 2^32
    // A generator that strays to 1 or beyond must still land inside the range.
    double r = device.random();
    // Written as a negation so that NaN also becomes 0.
    if (!(r >= 0)) r = 0;
    // For 1 to 6 the span is 6: r = 0.5 gives offset 3 and the result 4, while r = 1 is held to
    // offset 5 and gives 6.
    const double offset = std::min(std::floor(r * span), span - 1);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(nMin) + static_cast<std::int64_t>(offset));
}

void MyUtil::webOpen(Device& device, const std::string& url) {
    try {
        device.openBrowser(url);
    } catch (const std::exception& error) {
        device.log(std::string("could not open ") + url + ": " + error.what());
    } catch (...) {
        device.log("could not open " + url);
    }
}

Point MyUtil::getGlobalPoint(const Node& obj) {
    return obj.toStage({0, 0});
}

std::string MyUtil::reviewAddress(const std::string& domain, int appID) {
    if (domain.empty()) return {};
    return "http://" + domain + "/api_v1/review.php?app_id=" + std::to_string(appID);
}

void MyUtil::_review(Device& device, const std::string& domain, int appID) {
    const std::string address = reviewAddress(domain, appID);
    if (!address.empty()) webOpen(device, address);
}

} // namespace vellmoor
