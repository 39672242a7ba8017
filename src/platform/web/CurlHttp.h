#pragma once

#include "runtime/services/Clock.h"
#include "runtime/services/Http.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace vellmoor {

/// HTTP over libcurl, run from the frame thread: `get` only queues a request, and `poll`, which the host calls once a
/// frame, moves every transfer on without ever waiting and calls back the ones that ended. Only http and https are
/// fetched, redirects included; answers are bounded in size and time. An address without a host fails at the next
/// poll, without leaving the machine.
class CurlHttp final : public Http {
public:
    struct Limits {
        std::size_t maxBody = 4U << 20U;
        Milliseconds timeout = 20000; // the whole request, redirects included
        Milliseconds connectTimeout = 10000;
        long maxRedirects = 5;
    };

    explicit CurlHttp(Limits limits);
    CurlHttp() : CurlHttp(Limits{}) {}
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    [[nodiscard]] std::unique_ptr<HttpRequest> get(const std::string& address,
                                                   std::function<void(const HttpResponse&)> done) override;

    /// Runs the transfers as far as they go without waiting, then calls back those that ended, each once.
    void poll();
    /// Requests not yet called back nor cancelled.
    [[nodiscard]] std::size_t pending() const;

    struct State;

private:
    class Request;

    std::shared_ptr<State> state;
};

} // namespace vellmoor
