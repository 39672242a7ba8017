/*
 * Queues offline requests until the host polls, then calls each live one back with an empty
 * response that carries only its address. The queue entry and the caller's handle share one
 * `cancelled` flag, so dropping the handle silences the callback. The recording wrapper notes an
 * address and passes the request on.
 */
#include "platform/headless/PolledHttp.h"

#include "platform/headless/CallLog.h"

#include <algorithm>

namespace vellmoor {

struct OfflineHttp::Pending {
    std::string address;
    std::function<void(const HttpResponse&)> done;
    bool cancelled = false;
};

namespace {

class OfflineRequest final : public HttpRequest {
public:
    explicit OfflineRequest(std::weak_ptr<bool> cancel) : cancel(std::move(cancel)) {}
    ~OfflineRequest() override {
        // The lock fails once the request itself is gone, so a handle may outlive it.
        if (const auto flag = cancel.lock()) *flag = true;
    }

private:
    std::weak_ptr<bool> cancel;
};

} // namespace

OfflineHttp::~OfflineHttp() = default;

std::unique_ptr<HttpRequest> OfflineHttp::get(const std::string& address,
                                              std::function<void(const HttpResponse&)> done) {
    auto request = std::make_shared<Pending>(Pending{address, std::move(done)});
    pending.push_back(request);
    // The handle shares the request's life, so that destroying it, even from inside `done`, cancels it.
    return std::make_unique<OfflineRequest>(std::shared_ptr<bool>(request, &request->cancelled));
}

void OfflineHttp::poll() {
    // The queue is emptied first, so a request made inside a callback waits for the next poll and
    // cannot upset this loop.
    const auto due = std::exchange(pending, {});
    for (const auto& request : due) {
        if (request->cancelled) continue;
        request->cancelled = true;
        request->done(HttpResponse{0, {}, request->address});
    }
}

bool OfflineHttp::busy() const {
    // Cancelled requests stay queued until the next poll, but do not count as work.
    return std::any_of(pending.begin(), pending.end(), [](const auto& request) { return !request->cancelled; });
}

std::unique_ptr<HttpRequest> RecordingHttp::get(const std::string& address,
                                                std::function<void(const HttpResponse&)> done) {
    log.record({"http", address, {}});
    return inner.get(address, std::move(done));
}

} // namespace vellmoor
