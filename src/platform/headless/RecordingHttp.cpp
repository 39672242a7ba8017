/*
 * Notes each address before handing the request on, and leaves the callback and the handle to the
 * inner client.
 */
#include "platform/headless/RecordingHttp.h"

#include "platform/headless/CallLog.h"

namespace vellmoor {

std::unique_ptr<HttpRequest> RecordingHttp::get(const std::string& address,
                                                std::function<void(const HttpResponse&)> done) {
    log.record({"http", address, {}});
    return inner.get(address, std::move(done));
}

} // namespace vellmoor
