// A request that refuses redirects ends as an IoError naming the redirect, over the transport and the URL loader;
// one that allows them still follows an https redirect.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/net/CurlHttpTransport.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/net/UrlLoader.hpp"
#include "support/LoopbackHttps.hpp"

namespace platform::net {
namespace {

using namespace std::chrono_literals;

// Reads the file in binary mode so the PEM text reaches the transport byte for byte. A file that
// cannot be opened gives an empty string rather than an error.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Drives the transport from the test's own thread until `done` holds. The condition is tested
// before each pump, so one that already holds returns true without pumping. The 15 s limit lies
// well beyond the fixture's 5000 ms transfer timeout, so a stalled transfer should end with its
// own reply before this gives up and returns false.
bool pumpUntil(IHttpTransport& transport, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        transport.pump();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class RedirectRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can
        // dereference `transport` without checking it.
        ASSERT_TRUE(server.ok());
        // The transport can only be built here, because it takes the authority file that the
        // running server provides. Without that authority the server's certificate would be
        // refused and each fetch would fail for the wrong reason.
        transport.emplace(HttpLimits{.totalTimeoutMs = 5000}, contents(server.caFile()));
        server.serve("/target", "arrived", "text/plain");
    }

    // Turns the callback interface into a plain call. If no reply comes in time, the failure is
    // recorded but not fatal, and the caller gets a default response to run its checks on.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> reply;
        transport->send(std::move(request), [&](const HttpResponse& r) { reply = r; });
        EXPECT_TRUE(pumpUntil(*transport, [&] { return reply.has_value(); }));
        return reply.value_or(HttpResponse{});
    }

    testing_support::LoopbackHttps server;
    // Declared after `server`, so it is destroyed first and the server outlives the client that
    // talks to it.
    std::optional<CurlHttpTransport> transport;
};

TEST_F(RedirectRefusal, EveryRedirectStatusEndsAsAnIoErrorAndTheTargetIsNeverAsked) {
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        // Each status gets its own path, such as "/moved301", so one server can hold the five
        // redirects side by side.
        const std::string path = "/moved" + std::to_string(status);
        server.serveRedirect(path, status, server.url("/target"));
        const HttpResponse r = fetch({.url = server.url(path), .followRedirects = false});
        EXPECT_EQ(r.outcome, HttpOutcome::IoError);
        EXPECT_NE(r.errorText.find("redirect refused"), std::string::npos) << r.errorText;
        EXPECT_NE(r.errorText.find(std::to_string(status)), std::string::npos) << r.errorText;
        EXPECT_NE(r.errorText.find("/target"), std::string::npos) << r.errorText;
        EXPECT_TRUE(r.body.empty());
    }
    // The count covers the five requests together, so a single redirect followed by mistake would
    // make it non-zero.
    EXPECT_EQ(server.hits("/target"), 0u);
}

TEST_F(RedirectRefusal, AllowedRedirectsAreStillFollowedAndOtherStatusesStillComplete) {
    server.serveRedirect("/moved", 302, server.url("/target"));
    server.serveStatus("/missing", 404);
    // `followRedirects` is left at its default here, so this also fixes that default as "follow".
    const HttpResponse followed = fetch({.url = server.url("/moved")});
    EXPECT_EQ(followed.outcome, HttpOutcome::Completed);
    EXPECT_EQ(followed.body, "arrived");
    // Must be checked before the loop below, which asks for "/target" directly and adds a hit of
    // its own.
    EXPECT_EQ(server.hits("/target"), 1u);

    // Refusing redirects must not touch other statuses. A 404 still counts as Completed, because
    // the outcome tells whether the exchange finished and not whether the server was pleased.
    for (const char* path : {"/target", "/missing"}) {
        SCOPED_TRACE(path);
        const HttpResponse r = fetch({.url = server.url(path), .followRedirects = false});
        EXPECT_EQ(r.outcome, HttpOutcome::Completed);
    }
}

TEST_F(RedirectRefusal, RefusalAndBodyCapTogether) {
    server.serve("/big", std::string(4096, 'x'), "text/plain");
    // The body of 4096 bytes passes the cap of 1024, and there is no redirect involved. The error
    // must therefore name the size even though the refusal flag is set as well.
    const HttpResponse r = fetch({.url = server.url("/big"), .maxBodyBytes = 1024, .followRedirects = false});
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    EXPECT_NE(r.errorText.find("too large"), std::string::npos) << r.errorText;
}

TEST_F(RedirectRefusal, TheUrlLoaderPassesTheFlagAndTheCapDown) {
    server.serveRedirect("/moved", 302, server.url("/target"));
    server.serve("/big", std::string(4096, 'x'), "text/plain");
    // Each row pairs a request with the ending it should have. The last row shows that a cap of 0
    // means no cap, since the 4096-byte body then completes.
    const struct {
        const char* path;
        std::size_t cap;
        bool follow;
        bool completes;
    } cases[] = {
        {"/moved", 0, false, false},
        {"/moved", 0, true, true},
        {"/big", 1024, true, false},
        {"/big", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.follow ? " follow" : " refuse") + " cap " + std::to_string(c.cap));
        // The server keeps counting from row to row, so each row compares against the count taken
        // before its own load.
        const std::size_t targetHits = server.hits("/target");
        UrlLoader loader(*transport);
        bool completed = false;
        std::optional<std::string> error;
        auto onComplete = loader.subscribe(events::Event::COMPLETE, [&](events::Event&) { completed = true; });
        auto onError =
            loader.subscribe(ErrorEvent::IO_ERROR, [&](events::Event& e) { error = static_cast<ErrorEvent&>(e).text; });
        loader.load({.url = server.url(c.path), .maxBodyBytes = c.cap, .followRedirects = c.follow});
        // Either event ends the wait. The two checks that follow then require the expected one to
        // have come and the other to be absent.
        ASSERT_TRUE(pumpUntil(*transport, [&] { return completed || error.has_value(); }));
        EXPECT_EQ(completed, c.completes) << error.value_or("");
        EXPECT_EQ(error.has_value(), !c.completes);
        // Only the row that follows "/moved" may reach the target, for a difference of 1. The
        // refused row and both "/big" rows must leave it at 0.
        EXPECT_EQ(server.hits("/target") - targetHits, c.follow && std::string(c.path) == "/moved" ? 1u : 0u);
    }
}

// The script says Completed with status 302, yet the refusing request must see an IoError, so the
// fake has to apply the refusal itself. The request that allows redirects gets the scripted reply
// as Completed.
TEST(FakeRedirectRefusal, AScriptedRedirectEndsAsTheRealTransportEndsIt) {
    FakeHttpTransport fake;
    fake.respond("https://example.com/moved", HttpResponse{.outcome = HttpOutcome::Completed, .status = 302});
    std::optional<HttpResponse> refused;
    std::optional<HttpResponse> allowed;
    fake.send({.url = "https://example.com/moved", .followRedirects = false},
              [&](const HttpResponse& r) { refused = r; });
    fake.send({.url = "https://example.com/moved"}, [&](const HttpResponse& r) { allowed = r; });
    // One pump answers both waiting requests.
    fake.pump();
    ASSERT_TRUE(refused && allowed);
    EXPECT_EQ(refused->outcome, HttpOutcome::IoError);
    EXPECT_NE(refused->errorText.find("redirect refused"), std::string::npos);
    EXPECT_EQ(allowed->outcome, HttpOutcome::Completed);
}

}  // namespace
}  // namespace platform::net
