/*
 * Runs HTTP GET requests on one libcurl multi handle, without a thread of its own. `get` prepares
 * a transfer and stores it in the state under the next id; `poll` lets libcurl work, marks the
 * transfers that ended and then calls them back. libcurl holds raw pointers to a transfer, so its
 * handle must leave the multi handle before the transfer is destroyed. The caller's request object
 * holds only an id and a weak reference to the state, and dropping it cancels what is still stored
 * under that id.
 */
#include "platform/web/CurlHttp.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <vector>

namespace vellmoor {

namespace {

// Stays at one heap address while its owner moves into the map and out again, since libcurl keeps
// that address for `collect` and `poll`. `easy` is set only once the multi handle has accepted it;
// null means that the request could not start.
struct Transfer {
    CURL* easy = nullptr;
    std::function<void(const HttpResponse&)> done;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    bool finished = false; // ended, waiting for the next poll to call back
    HttpResponse response;

    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
    }
};

// Taking fewer bytes than offered makes libcurl end the transfer with an error. With a bound of
// 4194304 and 4194300 bytes held, a piece of 4 still fits and a piece of 5 ends it.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

/// An http or https address with a host. The host is looked for by hand first, since libcurl reads
/// "http:///path" as an address of the host "path".
bool fetchable(const std::string& address) {
    std::string_view rest = address;
    // Takes the prefix off `rest` only when all of it matches, so a failed try for http leaves the
    // text whole for https. Only the address is lowered: prefixes must be given in lower case.
    auto starts = [&](std::string_view prefix) {
        if (rest.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(rest[i])) != prefix[i]) return false;
        }
        rest.remove_prefix(prefix.size());
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    if (rest.empty() || rest.find_first_of("/?#@") == 0) return false;
    CURLU* url = curl_url();
    if (url == nullptr) return false;
    bool ok = false;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        std::string_view kind = scheme;
        ok = (kind == "http" || kind == "https") && host[0] != '\0';
    }
    // Either may still be null here, which `curl_free` accepts. `kind` looks into `scheme`, so it
    // must not be read after this.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return ok;
}

} // namespace

struct CurlHttp::State {
    CURLM* multi = nullptr;
    Limits limits;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;

    // An id that is no longer stored is ignored, as when its request was already called back. The
    // handle leaves the multi handle first, because erasing the transfer cleans it up.
    void cancel(std::uint64_t id) {
        auto found = transfers.find(id);
        if (found == transfers.end()) return;
        if (found->second->easy != nullptr) curl_multi_remove_handle(multi, found->second->easy);
        transfers.erase(found);
    }
};

/// Cancels its transfer when dropped.
class CurlHttp::Request final : public HttpRequest {
public:
    Request(std::weak_ptr<State> state, std::uint64_t id) : state(std::move(state)), id(id) {}
    // A request may outlive the `CurlHttp` that made it; the lock then fails and nothing is left
    // to cancel.
    ~Request() override {
        if (auto alive = state.lock()) alive->cancel(id);
    }

private:
    std::weak_ptr<State> state;
    std::uint64_t id;
};

CurlHttp::CurlHttp(Limits limits) : state(std::make_shared<State>()) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    state->multi = curl_multi_init();
    state->limits = limits;
}

CurlHttp::~CurlHttp() {
    // Pending transfers end without a callback. The order matters: handles leave the multi handle,
    // then are cleaned up with their transfers, and the multi handle goes last.
    for (auto& [id, transfer] : state->transfers) {
        if (transfer->easy != nullptr) curl_multi_remove_handle(state->multi, transfer->easy);
    }
    state->transfers.clear();
    if (state->multi != nullptr) curl_multi_cleanup(state->multi);
}

std::unique_ptr<HttpRequest> CurlHttp::get(const std::string& address, std::function<void(const HttpResponse&)> done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->maxBody = state->limits.maxBody;
    transfer->response.address = address;
    CURL* easy = fetchable(address) && state->multi != nullptr ? curl_easy_init() : nullptr;
    if (easy != nullptr) {
        const Limits& limits = state->limits;
        curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout));
        // Refuses an answer that declares a larger size; `collect` holds the bound for one that
        // declares none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Lets `poll` find the transfer again from the bare handle in libcurl's message.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (curl_multi_add_handle(state->multi, easy) == CURLM_OK) {
            transfer->easy = easy;
        } else {
            curl_easy_cleanup(easy);
        }
    }
    if (transfer->easy == nullptr) transfer->finished = true; // fails at the next poll
    std::uint64_t id = state->nextId++;
    state->transfers.emplace(id, std::move(transfer));
    return std::make_unique<Request>(state, id);
}

void CurlHttp::poll() {
    int running = 0;
    curl_multi_perform(state->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer == nullptr) continue;
        CURLcode result = message->data.result;
        HttpResponse& response = transfer->response;
        // A failed or cut transfer hands over neither status nor body, so a partial body never
        // reaches the callback.
        if (result == CURLE_OK && !transfer->tooLarge) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(transfer->body);
        }
        char* effective = nullptr;
        if (curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) {
            response.address = effective;
        }
        transfer->finished = true;
    }

    // Called back in the order of the requests. A callback may drop any request, its own included, or make new ones.
    std::vector<std::uint64_t> ended;
    // Ids only grow and the map is sorted by them, which gives the order of the requests. The ids
    // are copied because callbacks may change the map; a request made in a callback waits for the
    // next poll.
    for (const auto& [id, transfer] : state->transfers) {
        if (transfer->finished) ended.push_back(id);
    }
    for (std::uint64_t id : ended) {
        auto found = state->transfers.find(id);
        // An earlier callback of this round cancelled it.
        if (found == state->transfers.end()) continue;
        // Taken out of the map before the call, so that a callback dropping its own request finds
        // nothing to cancel and does not destroy the function that is running.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        state->transfers.erase(found);
        if (transfer->easy != nullptr) curl_multi_remove_handle(state->multi, transfer->easy);
        if (transfer->done) transfer->done(transfer->response);
    }
}

std::size_t CurlHttp::pending() const {
    return state->transfers.size();
}

} // namespace vellmoor
