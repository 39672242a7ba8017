#pragma once

#include "runtime/services/Http.h"
#include "system/store/MyFileObject.h"

#include <functional>
#include <memory>
#include <string>

namespace vellmoor {

/// Reports the app's installation to the app server with one GET request. Once an answer has come, the save key
/// `install` becomes 1 and is flushed, so that no later start reports again; a report that fails is dropped, and the
/// next start sends a new one.
class MyDB {
public:
    /// Platform codes of the report.
    static constexpr int iOS = 1;
    static constexpr int otherPlatform = 2;

    /// `random` is uniform in [0, 1).
    MyDB(Http& http, std::function<double()> random, MyFileObject::Log log);

    /// Sends the report to the app server `domain`. `appName` is the product prefix that names the server's script,
    /// `so` the store that records the answer, `os` the platform code. Without a server it only says so in the log.
    void _install(const std::string& domain, const std::string& appName, MyFileObject& so, int os);

    /// Whether a report is under way.
    [[nodiscard]] bool sending() const { return myLoader != nullptr; }

private:
    void onAnswer(const HttpResponse& response);

    Http& http;
    std::function<double()> random;
    MyFileObject::Log log;
    MyFileObject* so = nullptr;
    std::unique_ptr<HttpRequest> myLoader;
};

} // namespace vellmoor
