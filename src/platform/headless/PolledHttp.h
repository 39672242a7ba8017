#pragma once

#include "runtime/services/Http.h"

#include <vector>

namespace vellmoor {

class CallLog;

/// HTTP whose answers a host hands out between frames.
class PolledHttp : public Http {
public:
    /// Calls back the requests that have finished.
    virtual void poll() = 0;
    /// Whether a request is under way.
    [[nodiscard]] virtual bool busy() const = 0;
};

/// Sends nothing: each request fails, without an answer, at the next poll. What a build without a server host gets.
class OfflineHttp final : public PolledHttp {
public:
    OfflineHttp() = default;
    OfflineHttp(const OfflineHttp&) = delete;
    OfflineHttp& operator=(const OfflineHttp&) = delete;
    ~OfflineHttp() override;

    [[nodiscard]] std::unique_ptr<HttpRequest> get(const std::string& address,
                                                   std::function<void(const HttpResponse&)> done) override;
    void poll() override;
    [[nodiscard]] bool busy() const override;

private:
    struct Pending;
    std::vector<std::shared_ptr<Pending>> pending;
};

/// Passes requests on, and notes each address in a log.
class RecordingHttp final : public PolledHttp {
public:
    RecordingHttp(PolledHttp& inner, CallLog& log) : inner(inner), log(log) {}

    [[nodiscard]] std::unique_ptr<HttpRequest> get(const std::string& address,
                                                   std::function<void(const HttpResponse&)> done) override;
    void poll() override { inner.poll(); }
    [[nodiscard]] bool busy() const override { return inner.busy(); }

private:
    PolledHttp& inner;
    CallLog& log;
};

} // namespace vellmoor
