/*
 * Finds the push environment in the bundled application descriptor, then subscribes for a device
 * token and sends it to the push server over HTTP. The constructor gathers what the request needs
 * into one shared Registration; without an app root or an environment it stays null, and _regist
 * then does nothing. The notification handlers work on that Registration, not on the RvPushIOS
 * object.
 */
#include "ads/RvPushIOS.h"

#include "ads/AdText.h"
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
    // One handle is added for each token sent, and the handles stay until the Registration goes.
    std::vector<std::unique_ptr<HttpRequest>> requests;

    void log(std::string_view line) const { main.platform.device.log("push: " + std::string(line)); }

    void send(const std::string& token) {
        // The token identifies the device, so it stays out of the log.
        if (domain.empty()) {
            log("no push server is configured; the token is not sent");
            return;
        }
        // The answer handler captures a plain this, so the Registration must still be alive when
        // the answer comes.
        requests.push_back(main.platform.http.get(
            registrationAddress(domain, token, appId, clientId, environment),
            [this](const HttpResponse& response) { log("registration answered " + std::to_string(response.status)); }));
    }
};

namespace {

// Cuts out the first match only, and leaves the text alone when there is none.
void eraseFirst(std::string& text, std::string_view part) {
    if (const auto at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

} // namespace

std::optional<std::string> RvPushIOS::pushEnvironment(std::string_view descriptor) {
    auto text = adtext::withoutBlanks(descriptor);
    // A commented-out entry contains the same tag that the searches below look for. With
    // production commented out and development live, leaving the comment in would give
    // "production".
    eraseFirst(text, "<!--<string>development</string>-->");
    eraseFirst(text, "<!--<string>production</string>-->");
    if (text.find("<string>production</string>") != std::string::npos) return "production";
    if (text.find("<string>development</string>") != std::string::npos) return "development";
    return std::nullopt;
}

std::string RvPushIOS::registrationAddress(const std::string& domain, const std::string& token,
                                           const std::string& appId, const std::string& clientId,
                                           const std::string& environment) {
    return "http://" + domain + "/APN/regist.php?registration_id=" + adtext::queryValue(token) +
           "&app_id=" + adtext::queryValue(appId) + "&client_id=" + adtext::queryValue(clientId) +
           "&apn_div=" + adtext::queryValue(environment);
}

RvPushIOS::RvPushIOS(std::string app_id, std::string client_id, std::string domain) {
    auto* main = Main::getInstance();
    if (!main) return;
    const auto descriptor = main->platform.device.readBundled("assets/app.xml");
    const auto environment = pushEnvironment(descriptor.value_or(""));
    // A missing descriptor was read as empty text, so it ends here too.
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
    // Whole seconds are compared: a call 59 seconds after the last accepted one is refused, one
    // after 60 seconds passes.
    if (now - regDate < 60) {
        registration->log("_reggistZUMI " + std::to_string(now - regDate));
        return;
    }
    // Stamped before the support check, so an attempt on a device without notifications uses up
    // the minute as well.
    regDate = now;
    auto* notifications = main.platform.notifications;
    if (!notifications || notifications->supportedStyles() < 1) {
        registration->log("Remote Notifications not supported on this Platform !");
        return;
    }
    // Each handler copies this shared pointer, so the Registration lives as long as the service
    // keeps one of them. Capturing this would leave them dangling once a caller drops the object.
    auto held = registration;
    notifications->subscribe(NotificationHandlers{
        .token = [held](const std::string& token) { held->send(token); },
        .notification = [held](const std::string&) { held->log("a notification arrived"); },
        .status = [held](const std::string& status) { held->log("status " + status); },
    });
}

} // namespace vellmoor
