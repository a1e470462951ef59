// The scriptable transport that tests and offline runs use.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/net/FakeHttpTransport.hpp"

namespace platform::net {
namespace {

// Drives the fake through its real interface: send queues a request, and the completion runs
// inside a later pump, so the tests capture the reply in a local and pump before checking it.
// Scripts are registered with respond under a URL and looked up for each request; with no script
// the request fails. The completions capture locals by reference, so those locals must outlive the
// pump that delivers the reply.
HttpResponse reply(int status, std::string body) {
    return HttpResponse{.outcome = HttpOutcome::Completed, .status = status, .body = std::move(body)};
}

TEST(FakeHttpTransport, UnscriptedRequestsFailOnTheNextPumpAsNetworkOff) {
    FakeHttpTransport fake;
    std::optional<HttpResponse> got;
    fake.send({.url = "https://api.example.com/x"}, [&](const HttpResponse& r) { got = r; });
    // Send must not call back before it returns; until the pump the request only counts as active.
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(fake.activeCount(), 1u);
    fake.pump();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, HttpOutcome::IoError);
    EXPECT_EQ(got->errorText, "network is off");
    EXPECT_EQ(got->url, "https://api.example.com/x");
    EXPECT_EQ(fake.activeCount(), 0u);
}

TEST(FakeHttpTransport, ExactUrlBeatsPrefixAndLongerPrefixBeatsShorter) {
    FakeHttpTransport fake;
    fake.respond("https://api.example.com/", reply(200, "root"));
    fake.respond("https://api.example.com/users/", reply(200, "users"));
    fake.respond("https://api.example.com/users/7", reply(404, "exact"));
    const struct {
        const char* url;
        const char* body;
    } cases[] = {{"https://api.example.com/other", "root"},
                 {"https://api.example.com/users/8", "users"},
                 {"https://api.example.com/users/7", "exact"},
                 {"https://api.example.com/users/7?full=1", "exact"}};
    // The body tells which script answered. For /users/8 both prefixes fit and the longer one
    // wins; /users/7?full=1 begins with all three scripted URLs, and again the longest answers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<HttpResponse> got;
        fake.send({.url = c.url}, [&](const HttpResponse& r) { got = r; });
        fake.pump();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->body, c.body);
    }
}

TEST(FakeHttpTransport, RespondingAgainReplacesTheScript) {
    FakeHttpTransport fake;
    fake.respond("https://a/", reply(200, "one"));
    fake.respond("https://a/", reply(200, "two"));
    std::string body;
    fake.send({.url = "https://a/"}, [&](const HttpResponse& r) { body = r.body; });
    fake.pump();
    EXPECT_EQ(body, "two");
}

TEST(FakeHttpTransport, RefusedUrlsGetSecurityErrorEvenWhenScripted) {
    FakeHttpTransport fake;
    // The script is there to show that the URL check comes first: if the lookup won, the outcome
    // would be Completed.
    fake.respond("http://example.com/", reply(200, "should not be seen"));
    std::optional<HttpResponse> got;
    fake.send({.url = "http://example.com/"}, [&](const HttpResponse& r) { got = r; });
    fake.pump();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->outcome, HttpOutcome::SecurityError);
}

TEST(FakeHttpTransport, RecordsRequestsAndHonoursCancelAndReentrancy) {
    FakeHttpTransport fake;
    std::vector<std::string> order;
    // Captured by reference because the first completion needs an id that exists only after the
    // second send; by the time pump runs it has been filled in.
    IHttpTransport::RequestId second = 0;
    fake.send({.url = "https://a/", .method = HttpMethod::Post, .body = "x=1"}, [&](const HttpResponse&) {
        order.emplace_back("a");
        fake.cancel(second);
        fake.send({.url = "https://c/"}, [&](const HttpResponse&) { order.emplace_back("c"); });
    });
    second = fake.send({.url = "https://b/"}, [&](const HttpResponse&) { order.emplace_back("b"); });
    fake.pump();
    EXPECT_EQ(order, std::vector<std::string>{"a"});  // "c" waits for the next pump
    fake.pump();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));

    // Sending is what records a request, so the cancelled "b" still holds index 1 and the nested
    // "c" lands at index 2.
    ASSERT_EQ(fake.requests().size(), 3u);
    EXPECT_EQ(fake.requests()[0].method, HttpMethod::Post);
    EXPECT_EQ(fake.requests()[0].body, "x=1");
    EXPECT_EQ(fake.requests()[2].url, "https://c/");
}

}  // namespace
}  // namespace platform::net
