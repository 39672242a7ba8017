#include "system/store/MyDB.h"

#include <algorithm>

namespace vellmoor {

MyDB::MyDB(Http& http, std::function<double()> random, MyFileObject::Log log)
    : http(http), random(std::move(random)), log(std::move(log)) {}

void MyDB::_install(const std::string& domain, const std::string& appName, MyFileObject& store, int os) {
    so = &store;
    // Without an app server nothing is sent, and `install` stays 0 for a build that has one.
    if (domain.empty()) {
        log("install report: no app server is set; nothing is sent");
        return;
    }
    // A whole number from 1 to 99999, so that no cache between here and the server answers in its place.
    int ram = std::clamp(static_cast<int>(random() * 99999) + 1, 1, 99999);
    std::string address = "http://" + domain + "/install/" + appName + "_install.php?ram=" + std::to_string(ram) +
                          "&os=" + std::to_string(os);
    myLoader = http.get(address, [this](const HttpResponse& response) { onAnswer(response); });
}

void MyDB::onAnswer(const HttpResponse& response) {
    // Only an answer of the script itself counts: an error page means the report was not recorded.
    if (response.ok()) {
        so->keys().set(IntKey::install, 1);
        (void)so->flush();
    } else {
        log("install report: no answer from the app server (status " + std::to_string(response.status) +
            "); it is sent again at the next start");
    }
    myLoader.reset(); // this request; it allows being dropped from its own callback
}

} // namespace vellmoor
