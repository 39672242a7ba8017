#pragma once

#include "platform/web/CurlHttp.h"

namespace vellmoor {

class CallLog;

/// The web as the driver's app sees it: real requests, each address noted in a log.
class RecordingHttp final : public Http {
public:
    RecordingHttp(CurlHttp& inner, CallLog& log) : inner(inner), log(log) {}

    [[nodiscard]] std::unique_ptr<HttpRequest> get(const std::string& address,
                                                   std::function<void(const HttpResponse&)> done) override;

private:
    CurlHttp& inner;
    CallLog& log;
};

} // namespace vellmoor
