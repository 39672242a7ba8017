#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

/// Registers the device for remote notifications and sends the token that arrives to the push server, with the app's
/// push identity and the build's push environment. The caller need not keep it: the notification service keeps what
/// the token's arrival needs.
class RvPushIOS {
public:
    RvPushIOS(std::string app_id, std::string client_id, std::string domain);

    /// Subscribes, at most once a minute, where the device offers notification styles.
    void _regist();

    /// "production" or "development" as the descriptor names it, production winning; nothing when it names neither
    /// or only in a comment.
    [[nodiscard]] static std::optional<std::string> pushEnvironment(std::string_view descriptor);
    /// The registration request's address.
    [[nodiscard]] static std::string registrationAddress(const std::string& domain, const std::string& token,
                                                         const std::string& appId, const std::string& clientId,
                                                         const std::string& environment);

private:
    struct Registration;
    std::shared_ptr<Registration> registration;
    std::int64_t regDate = 0;
};

} // namespace vellmoor
