#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vellmoor {

struct HttpResponse {
    /// 0 when no answer came: no host, a refused connection, a time-out or an answer that was too large.
    int status = 0;
    std::string body;
    /// Where the answer came from, after redirects.
    std::string address;

    [[nodiscard]] bool ok() const { return status >= 200 && status < 300; }
};

/// A request under way. Destroying it cancels the request.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
};

/// Fetches http and https addresses without ever blocking a frame.
class Http {
public:
    virtual ~Http() = default;

    /// `done` is called once, between frames and never from inside `get`. It may destroy the request.
    [[nodiscard]] virtual std::unique_ptr<HttpRequest> get(const std::string& address,
                                                           std::function<void(const HttpResponse&)> done) = 0;
};

} // namespace vellmoor
