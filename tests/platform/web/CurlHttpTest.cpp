/*
 * Tests CurlHttp against a small server on the same machine. A request begins with get, moves on
 * only when poll is called, and ends in one callback from inside poll; the returned handle keeps
 * it alive, and dropping the handle cancels it. A request that fails for any reason answers with
 * status 0 and an empty body. Frames takes the place of a host's frame loop and measures how long
 * a poll holds it up.
 */
#include "platform/web/CurlHttp.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace vellmoor {
namespace {

using namespace std::chrono_literals;
using Clocked = std::chrono::steady_clock;

/// Polls as a host's frames do, until `finished` or five seconds; remembers the longest poll.
struct Frames {
    CurlHttp& http;
    Clocked::duration longest{};

    bool until(const std::function<bool()>& finished) {
        auto deadline = Clocked::now() + 5s;
        while (!finished() && Clocked::now() < deadline) {
            // Only the poll is timed; the pause after it does not count.
            auto start = Clocked::now();
            http.poll();
            longest = std::max(longest, Clocked::now() - start);
            std::this_thread::sleep_for(1ms);
        }
        // Asked once more, since the last poll before the deadline may have brought the end.
        return finished();
    }
};

class CurlHttpTest : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it and still stands while requests are
    // being torn down.
    LoopbackServer server{[](httplib::Server& routes) {
        routes.Get("/ok",
                   [](const httplib::Request&, httplib::Response& out) { out.set_content("전력", "text/plain"); });
        routes.Get("/empty", [](const httplib::Request&, httplib::Response& out) { out.status = 204; });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& out) { out.status = 404; });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& out) {
            out.set_content(std::string(300000, 'x'), "text/plain");
        });
        // The delay of 1500 ms lies well above the client's timeout of 400 ms, so "late" never
        // arrives.
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& out) {
            std::this_thread::sleep_for(1500ms);
            out.set_content("late", "text/plain");
        });
        routes.Get("/to-ok", [](const httplib::Request&, httplib::Response& out) { out.set_redirect("/ok"); });
        routes.Get("/to-file",
                   [](const httplib::Request&, httplib::Response& out) { out.set_redirect("file:///etc/hostname"); });
        routes.Get("/loop", [](const httplib::Request&, httplib::Response& out) { out.set_redirect("/loop"); });
    }};
    // Each limit is set for one route: 100000 bytes against the 300000 of /big, 400 ms against
    // /slow, and 3 redirects against the endless /loop.
    CurlHttp http{CurlHttp::Limits{.maxBody = 100000, .timeout = 400, .connectTimeout = 400, .maxRedirects = 3}};
    Frames frames{http};

    std::optional<HttpResponse> fetch(const std::string& address) {
        std::optional<HttpResponse> answer;
        // The handle must stay in scope while polling, or the request would be cancelled at once.
        // As it is declared after the answer, it also goes first, so no callback can write to an
        // answer that is gone.
        auto request = http.get(address, [&](const HttpResponse& response) { answer = response; });
        frames.until([&] { return answer.has_value(); });
        return answer;
    }
};

TEST_F(CurlHttpTest, AnswersComeBackWithStatusBodyAndFinalAddress) {
    auto ok = fetch(server.address("/ok"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, "전력");
    EXPECT_EQ(ok->address, server.address("/ok"));

    auto redirected = fetch(server.address("/to-ok"));
    ASSERT_TRUE(redirected);
    EXPECT_EQ(redirected->status, 200);
    // The address is the one that answered after the redirect, not the one asked for.
    EXPECT_EQ(redirected->address, server.address("/ok"));

    auto empty = fetch(server.address("/empty"));
    ASSERT_TRUE(empty);
    // Any successful status counts, not only 200, and an empty body is no failure.
    EXPECT_TRUE(empty->ok());
    EXPECT_EQ(empty->body, "");

    auto missing = fetch(server.address("/missing"));
    ASSERT_TRUE(missing);
    // A refusal by the server is still an answer and keeps its status; 0 is left for requests that
    // got none.
    EXPECT_EQ(missing->status, 404);
    EXPECT_FALSE(missing->ok());
}

TEST_F(CurlHttpTest, WhatCannotBeFetchedSafelyEndsWithoutAnAnswer) {
    const std::string cases[] = {
        server.address("/big"),     // larger than allowed
        server.address("/slow"),    // slower than allowed
        server.address("/to-file"), // a redirect away from http
        server.address("/loop"),    // too many redirects
        "http://127.0.0.1:" + std::to_string(refusingPort()) + "/ok",
    };
    for (const std::string& address : cases) {
        auto start = Clocked::now();
        auto answer = fetch(address);
        ASSERT_TRUE(answer) << address;
        // The callback comes all the same, so a caller waiting for it is never left hanging.
        EXPECT_EQ(answer->status, 0) << address;
        // Nothing of a body that was cut off is handed on, not even the part of /big that fitted.
        EXPECT_EQ(answer->body, "") << address;
        // Less than the 1500 ms that /slow takes, so it must have been the timeout that ended it,
        // with room for a slow machine above 400 ms.
        EXPECT_LT(Clocked::now() - start, 1200ms) << address;
    }
}

TEST_F(CurlHttpTest, AnAddressWithoutHostOrOfAnotherKindFailsAtTheNextPoll) {
    for (const char* address : {"", "http://", "http:///install/dova_install.php", "https://", "file:///etc/hostname",
                                "ftp://127.0.0.1/", "127.0.0.1/ok", "javascript:alert(1)"}) {
        std::optional<HttpResponse> answer;
        auto request = http.get(address, [&](const HttpResponse& response) { answer = response; });
        // A caller may rely on get returning first, so that it holds the handle before its
        // callback runs.
        EXPECT_FALSE(answer) << "called back from inside get: " << address;
        // One poll has to be enough, as no network is involved in refusing an address.
        http.poll();
        ASSERT_TRUE(answer) << address;
        EXPECT_EQ(answer->status, 0) << address;
    }
    EXPECT_EQ(http.pending(), 0U);
}

TEST_F(CurlHttpTest, NoPollWaitsForTheNetwork) {
    // Keeps all four handles, since a request whose handle is gone would never answer.
    std::vector<std::unique_ptr<HttpRequest>> requests;
    int answers = 0;
    for (int i = 0; i < 4; ++i) {
        auto start = Clocked::now();
        requests.push_back(http.get(server.address("/slow"), [&](const HttpResponse&) { ++answers; }));
        EXPECT_LT(Clocked::now() - start, 50ms);
    }
    // The answers are failures by timeout, which count here as well: what matters is that four
    // waiting requests never hold up a poll.
    ASSERT_TRUE(frames.until([&] { return answers == 4; }));
    EXPECT_LT(frames.longest, 50ms);
}

TEST_F(CurlHttpTest, ADroppedRequestNeverAnswers) {
    bool called = false;
    auto dropped = http.get(server.address("/ok"), [&](const HttpResponse&) { called = true; });
    // Gets the request under way first, so that a transfer in progress is dropped and not one that
    // never began.
    http.poll();
    dropped.reset();
    EXPECT_EQ(http.pending(), 0U);
    // Polling goes on for a while to give a late answer the chance to show itself.
    auto until = Clocked::now() + 200ms;
    while (Clocked::now() < until) http.poll();
    EXPECT_FALSE(called);
}

TEST_F(CurlHttpTest, ACallbackMayDropAnyRequestItsOwnIncluded) {
    // Both end at the same poll; the first drops itself and the second, which then never answers.
    std::unique_ptr<HttpRequest> first;
    // The callbacks refer to both handles, which therefore have to be declared before either
    // request is made.
    std::unique_ptr<HttpRequest> second;
    int firstAnswers = 0;
    int secondAnswers = 0;
    std::optional<HttpResponse> third;
    first = http.get("", [&](const HttpResponse&) {
        ++firstAnswers;
        // Drops the request whose callback is running. The lines after it still use the captured
        // references, so the client must keep the callback alive until it returns.
        first.reset();
        second.reset();
        // Starting a request from inside a callback must work too. It takes the place of the one
        // just dropped and is answered by later polls.
        second = http.get(server.address("/ok"), [&](const HttpResponse& response) { third = response; });
    });
    second = http.get("", [&](const HttpResponse&) { ++secondAnswers; });
    http.poll();
    EXPECT_EQ(firstAnswers, 1);
    // The second request had failed as well and was due at this same poll, so the client has to
    // check before each callback that the request still exists.
    EXPECT_EQ(secondAnswers, 0);
    ASSERT_TRUE(frames.until([&] { return third.has_value(); }));
    EXPECT_EQ(third->status, 200);
    // The finished request no longer counts as pending, although its handle is still held.
    EXPECT_EQ(http.pending(), 0U);
}

} // namespace
} // namespace vellmoor
