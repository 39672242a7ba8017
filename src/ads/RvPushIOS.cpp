#include "ads/RvPushIOS.h"

#include "runtime/Platform.h"
#include "runtime/services/Device.h"
#include "system/Main.h"

namespace vellmoor {

RvPushIOS::RvPushIOS(std::string appId, std::string clientId, std::string domain)
    : appId(std::move(appId)), clientId(std::move(clientId)), domain(std::move(domain)) {}

void RvPushIOS::_regist() {
    // This platform layer offers no notification styles yet, so there is nothing to subscribe to.
    if (auto* main = Main::getInstance()) main->platform.device.log("push: no notification styles on this device");
}

} // namespace vellmoor
