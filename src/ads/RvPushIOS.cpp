#include "ads/RvPushIOS.h"

#include "runtime/Platform.h"
#include "runtime/services/Clock.h"
#include "runtime/services/Device.h"
#include "runtime/services/Http.h"
#include "runtime/services/Notifications.h"
#include "system/Main.h"

#include <vector>

namespace vellmoor {

/// What outlives the object: the identity to send and the request under way.
struct RvPushIOS::Registration {
    Main& main;
    std::string appId;
    std::string clientId;
    std::string domain;
    std::string environment;
    std::vector<std::unique_ptr<HttpRequest>> requests;

    void log(std::string_view line) const { main.platform.device.log("push: " + std::string(line)); }

    void send(const std::string& token) {
        // The token identifies the device, so it stays out of the log.
        if (domain.empty()) {
            log("no push server is configured; the token is not sent");
            return;
        }
        requests.push_back(main.platform.http.get(
            registrationAddress(domain, token, appId, clientId, environment),
            [this](const HttpResponse& response) { log("registration answered " + std::to_string(response.status)); }));
    }
};

namespace {
std::string squeezed(std::string_view text) {
    static constexpr std::string_view ideographicSpace = "\u3000";
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') continue;
        if (text.substr(i, ideographicSpace.size()) == ideographicSpace) {
            i += ideographicSpace.size() - 1;
            continue;
        }
        result.push_back(c);
    }
    return result;
}

void eraseFirst(std::string& text, std::string_view part) {
    if (const auto at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

std::string queryValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    for (const unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            result.push_back(static_cast<char>(c));
        } else {
            result += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return result;
}
} // namespace

std::optional<std::string> RvPushIOS::pushEnvironment(std::string_view descriptor) {
    auto text = squeezed(descriptor);
    eraseFirst(text, "<!--<string>development</string>-->");
    eraseFirst(text, "<!--<string>production</string>-->");
    if (text.find("<string>production</string>") != std::string::npos) return "production";
    if (text.find("<string>development</string>") != std::string::npos) return "development";
    return std::nullopt;
}

std::string RvPushIOS::registrationAddress(const std::string& domain, const std::string& token,
                                           const std::string& appId, const std::string& clientId,
                                           const std::string& environment) {
    return "http://" + domain + "/APN/regist.php?registration_id=" + queryValue(token) +
           "&app_id=" + queryValue(appId) + "&client_id=" + queryValue(clientId) +
           "&apn_div=" + queryValue(environment);
}

RvPushIOS::RvPushIOS(std::string app_id, std::string client_id, std::string domain) {
    auto* main = Main::getInstance();
    if (!main) return;
    const auto descriptor = main->platform.device.readBundled("assets/app.xml");
    const auto environment = pushEnvironment(descriptor.value_or(""));
    if (!environment) {
        main->platform.device.log("push: ERROR:app.xml");
        return;
    }
    registration = std::make_shared<Registration>(
        Registration{*main, std::move(app_id), std::move(client_id), std::move(domain), *environment, {}});
}

void RvPushIOS::_regist() {
    if (!registration) return;
    auto& main = registration->main;
    const std::int64_t now = main.platform.clock.wallTime() / 1000;
    if (now - regDate < 60) {
        registration->log("_reggistZUMI " + std::to_string(now - regDate));
        return;
    }
    regDate = now;
    auto* notifications = main.platform.notifications;
    if (!notifications || notifications->supportedStyles() < 1) {
        registration->log("Remote Notifications not supported on this Platform !");
        return;
    }
    auto held = registration;
    notifications->subscribe(NotificationHandlers{
        .token = [held](const std::string& token) { held->send(token); },
        .notification = [held](const std::string&) { held->log("a notification arrived"); },
        .status = [held](const std::string& status) { held->log("status " + status); },
    });
}

} // namespace vellmoor
