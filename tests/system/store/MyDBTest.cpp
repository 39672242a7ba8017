/*
 * Checks the install report from the address it builds to the record it leaves in the save. The
 * first three cases use a fake Http that holds each request, so the state can be checked while the
 * report is under way, before an answer is chosen. A status from 200 to 299 records `install` and
 * writes it out; the other statuses tried, like an empty server name, leave the store as it was.
 * The last case takes the same path through libcurl, over several starts on one storage.
 */
#include "system/store/MyDB.h"

#include "platform/storage/MemoryStorage.h"
#include "platform/storage/ObjectCodec.h"
#include "platform/web/CurlHttp.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <mutex>

namespace vellmoor {
namespace {

/// An Http that keeps each request until the test answers it.
class HeldHttp final : public Http {
public:
    struct Held {
        std::string address;
        std::function<void(const HttpResponse&)> done;
    };
    std::unique_ptr<HttpRequest> get(const std::string& address,
                                     std::function<void(const HttpResponse&)> done) override {
        held.push_back({address, std::move(done)});
        return std::make_unique<HttpRequest>();
    }
    void answer(int status, std::string body = {}) {
        // Taken out of the list before its callback runs, because a callback that sent another
        // request would grow `held` and move the elements under it.
        Held request = std::move(held.front());
        held.erase(held.begin());
        request.done(HttpResponse{status, std::move(body), request.address});
    }
    std::vector<Held> held;
};

void ignore(std::string_view) {}

/// A report on a store in memory, through held requests, with the lines it logs.
struct Reporting {
    // The order matters twice: the report is built last and destroyed first, so what it refers to
    // outlives it, and the tests unpack the members by position.
    MemoryStorage storage;
    MyFileObject store{"dova", storage, ignore};
    HeldHttp http;
    std::vector<std::string> lines;
    MyDB report{http, [] { return 0.25; }, [this](std::string_view line) { lines.emplace_back(line); }};
};

TEST(MyDB, TheReportNamesTheScriptARandomNumberAndThePlatform) {
    MemoryStorage storage;
    MyFileObject store("dova", storage, ignore);
    HeldHttp http;
    struct Case {
        double random;
        int os;
        const char* address;
    };
    // The number stays within 1 to 99999: 0.0 gives 1, 0.5 gives 50000, and 1.0 is held at 99999
    // instead of running past the top.
    const Case cases[] = {
        {0.0, MyDB::iOS, "http://app.example/install/dova_install.php?ram=1&os=1"},
        {0.99999999, MyDB::otherPlatform, "http://app.example/install/dova_install.php?ram=99999&os=2"},
        {1.0, MyDB::otherPlatform, "http://app.example/install/dova_install.php?ram=99999&os=2"}, // a faulty source
        {0.5, MyDB::otherPlatform, "http://app.example/install/dova_install.php?ram=50000&os=2"},
    };
    for (const Case& test : cases) {
        MyDB report(
            http, [&] { return test.random; }, ignore);
        report._install("app.example", "dova", store, test.os);
        ASSERT_EQ(http.held.size(), 1U);
        EXPECT_EQ(http.held[0].address, test.address);
        // Dropped unanswered, so `install` stays unrecorded in the store that the cases share.
        http.held.clear();
    }
}

TEST(MyDB, AnAnswerRecordsTheReportAndAFailureLeavesTheStoreAlone) {
    for (int status : {200, 204, 0, 404, 500}) {
        Reporting run;
        auto& [storage, store, http, lines, report] = run;
        report._install("app.example", "dova", store, MyDB::otherPlatform);
        EXPECT_TRUE(report.sending());
        // Counted after the send, so the writes that opened the store stay out of the comparison
        // and a recorded answer must add exactly one.
        int writes = storage.writes;
        http.answer(status); // an empty answer counts as much as any
        EXPECT_FALSE(report.sending());
        bool recorded = status >= 200 && status < 300;
        EXPECT_EQ(store.keys().get(IntKey::install), recorded ? 1 : 0) << status;
        EXPECT_EQ(storage.writes, writes + (recorded ? 1 : 0)) << status;
        if (recorded) {
            // Decoded from the stored bytes, which shows that the record was flushed and not just
            // set in memory.
            EXPECT_EQ(decodeObject(storage.files["dova_prim"].bytes).object.at("install"),
                      StoredValue(std::int32_t{1}));
        } else {
            EXPECT_FALSE(store.keys().contains(IntKey::install)) << status;
            EXPECT_EQ(lines.size(), 1U) << status;
        }
    }
}

TEST(MyDB, WithoutAnAppServerNothingIsSentAndTheLogSaysSo) {
    Reporting run;
    auto& [storage, store, http, lines, report] = run;
    const int writes = storage.writes;
    report._install("", "dova", store, MyDB::otherPlatform);
    EXPECT_TRUE(http.held.empty());
    EXPECT_FALSE(report.sending());
    EXPECT_EQ(lines, std::vector<std::string>{"install report: no app server is set; nothing is sent"});
    EXPECT_FALSE(store.keys().contains(IntKey::install));
    EXPECT_EQ(storage.writes, writes);
}

// Through libcurl to a server on this machine: a refused connection leaves `install` at 0, and the next start's
// report reaches the server once and is recorded.
TEST(MyDB, TheReportReachesARealServerAfterARefusedStart) {
    MemoryStorage storage;
    CurlHttp http(CurlHttp::Limits{.maxBody = 4096, .timeout = 2000, .connectTimeout = 1000, .maxRedirects = 0});
    // Polls until the report has settled, about once a millisecond. After five seconds it returns
    // without failing, and the expectations after the call catch the unfinished report.
    auto frames = [&](const MyDB& report) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (report.sending() && std::chrono::steady_clock::now() < deadline) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    {
        MyFileObject store("dova", storage, ignore);
        MyDB report(
            http, [] { return 0.5; }, ignore);
        report._install("127.0.0.1:" + std::to_string(refusingPort()), "dova", store, MyDB::otherPlatform);
        frames(report);
        EXPECT_FALSE(report.sending());
        EXPECT_EQ(store.keys().get(IntKey::install), 0);
    }

    // The handler runs on a server thread, so the list needs the lock there and in the final
    // check.
    std::mutex lock;
    std::vector<std::string> received;
    LoopbackServer server([&](httplib::Server& routes) {
        routes.Get("/install/dova_install.php", [&](const httplib::Request& request, httplib::Response& out) {
            std::lock_guard guard(lock);
            received.push_back(request.get_param_value("ram") + "/" + request.get_param_value("os"));
            out.status = 200;
        });
    });
    storage.relaunch();
    {
        MyFileObject store("dova", storage, ignore);
        ASSERT_EQ(store.keys().get(IntKey::install), 0);
        MyDB report(
            http, [] { return 0.5; }, ignore);
        report._install("127.0.0.1:" + std::to_string(server.port), "dova", store, MyDB::iOS);
        frames(report);
        EXPECT_EQ(store.keys().get(IntKey::install), 1);
    }
    storage.relaunch();
    MyFileObject store("dova", storage, ignore);
    EXPECT_EQ(store.keys().get(IntKey::install), 1); // so no later start reports again
    std::lock_guard guard(lock);
    // A single entry: the refused start reached no handler, and the second start asked once.
    EXPECT_EQ(received, std::vector<std::string>{"50000/1"});
}

} // namespace
} // namespace vellmoor
