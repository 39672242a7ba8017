#pragma once

#include <string>

namespace vellmoor {

/// Registers the device for remote notifications with the push server, where the platform offers notifications.
class RvPushIOS {
public:
    RvPushIOS(std::string appId, std::string clientId, std::string domain);

    void _regist();

private:
    std::string appId;
    std::string clientId;
    std::string domain;
};

} // namespace vellmoor
