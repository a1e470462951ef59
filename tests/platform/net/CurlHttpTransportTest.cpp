// CurlHttpTransport and UrlLoader against a loopback server run by the test itself.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/CurlHttpTransport.hpp"
#include "platform/net/UrlLoader.hpp"

namespace platform::net {
using namespace platform::events;
namespace {

using namespace std::chrono_literals;

// What the server saw of one request, copied out so that tests can read it after the request
// object is gone. A header that was not sent is left as an empty string.
struct SeenRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string custom;  // the X-Custom header
};

// 1024 bytes: each byte value four times over. Zero bytes, line breaks and bytes that are not
// valid UTF-8 would expose a transport that treats a body as text.
std::string binaryBlob() {
    std::string blob;
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b) blob.push_back(static_cast<char>(b));
    return blob;
}

// Handlers run on threads of the server while the test thread reads the results, so `seen_` is
// only touched under `mutex_` and `stopping_` is atomic. The constructor waits for the server to
// come up but does not report failure; callers have to ask running().
class LoopbackServer {
public:
    LoopbackServer() {
        // Runs before a route is looked up, so requests to unknown paths are recorded too.
        // Unhandled lets the normal routing go on. As the record is written before the reply, a
        // test that has its reply will find the request in seen().
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            seen_.push_back(
                {req.method, req.path, req.get_header_value("Content-Type"), req.get_header_value("X-Custom")});
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello, world", "text/plain");
        });
        server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(binaryBlob(), "application/octet-stream");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
        server_.Delete(
            "/item", [](const httplib::Request&, httplib::Response& res) { res.set_content("deleted", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Up to 300 * 10 ms = 3 s, far longer than the short time-out used against it. The
            // flag ends the wait early, so that destroying the server does not take that long.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        // The address is built when the request arrives, by which time `port_` is set.
        server_.Get("/redirect",
                    [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(url("/text")); });
        // /sized?n=N[&chunked=1]: N bytes, with or without a Content-Length.
        server_.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            // std::stoul throws if `n` is missing or not a number, so each request to this path
            // has to give it.
            const std::string body(std::stoul(req.get_param_value("n")), 'x');
            if (req.has_param("chunked")) {
                // The provider runs after this handler has returned, so it keeps its own copy of
                // the body. The chunked form sends no length, and the client learns the size only
                // as the bytes arrive.
                res.set_chunked_content_provider("text/plain", [body](std::size_t, httplib::DataSink& sink) {
                    sink.write(body.data(), body.size());
                    sink.done();
                    return true;
                });
            } else {
                res.set_content(body, "text/plain");
            }
        });
        // The system picks a free port, so test runs side by side do not clash. Binding comes
        // before the thread starts, which means `port_` is set before a handler can read it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The server comes up on its own thread. The wait ends after 5 s at the latest, even
        // without success.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    }
    // The order matters: the flag releases a handler still waiting in /slow, stop() ends the
    // listening loop, and only then can join() return. Destroying the thread unjoined would end
    // the whole program.
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    // The handlers and the thread hold `this`, so a copy would still work on the old object.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy made under the lock, so the caller can go through it while requests are still
    // coming in.
    [[nodiscard]] std::vector<SeenRequest> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    [[nodiscard]] bool running() const { return server_.is_running(); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

/// Pumps like the frame loop does until `done` holds or the deadline passes.
bool pumpUntil(IHttpTransport& transport, const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Reached only if `done` does not hold yet, so a result that arrives at the last moment
        // still counts.
        if (std::chrono::steady_clock::now() > deadline) return false;
        transport.pump();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The condition never holds, so the wait always runs its full span and the false it returns means
// nothing here.
void pumpFor(IHttpTransport& transport, std::chrono::milliseconds span) {
    pumpUntil(
        transport, [] { return false; }, span);
}

// The name has to match exactly, including upper and lower case, and the first match wins. A
// missing header gives the same empty string as an empty value.
std::string headerValue(const HttpResponse& response, const std::string& name) {
    for (const auto& h : response.headers)
        if (h.name == name) return h.value;
    return {};
}

class CurlHttpTransportTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    void SetUp() override { ASSERT_TRUE(server.running()); }

    /// Sends and pumps until the reply; checks the completion never runs inside send().
    HttpResponse roundTrip(HttpRequest request, CurlHttpTransport& via) {
        std::optional<HttpResponse> reply;
        via.send(std::move(request), [&](const HttpResponse& r) { reply = r; });
        EXPECT_FALSE(reply.has_value()) << "completion ran inside send()";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a time-out the default response is returned in place of reading
        // an empty optional.
        EXPECT_TRUE(pumpUntil(via, [&] { return reply.has_value(); }));
        return reply.value_or(HttpResponse{});
    }
    HttpResponse roundTrip(HttpRequest request) { return roundTrip(std::move(request), transport); }

    // Declared before the transport and therefore destroyed after it: open transfers are dropped
    // first, and then the server stops.
    LoopbackServer server;
    CurlHttpTransport transport;
};

TEST_F(CurlHttpTransportTest, GetReturnsTextAndBinaryBodiesUnchanged) {
    const struct {
        const char* path;
        std::string body;
    } cases[] = {{"/text", "hello, world"}, {"/binary", binaryBlob()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse r = roundTrip({.url = server.url(c.path)});
        EXPECT_EQ(r.outcome, HttpOutcome::Completed);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.url, server.url(c.path));
    }
    // A finished request must not stay in the count.
    EXPECT_EQ(transport.activeCount(), 0u);
}

TEST_F(CurlHttpTransportTest, ResponseHeadersAreCollected) {
    const HttpResponse r = roundTrip({.url = server.url("/text")});
    EXPECT_EQ(headerValue(r, "X-Reply"), "yes");
    EXPECT_EQ(headerValue(r, "Content-Type"), "text/plain");
}

TEST_F(CurlHttpTransportTest, PostSendsBodyContentTypeAndHeaders) {
    // The length is given because the text holds a zero byte, where the plain constructor would
    // stop: 7 characters and 3 more bytes make 10.
    const std::string body = std::string("a=1&b=2\0\x01\xff", 10);
    // An empty content type is replaced by the one for forms; a given one is sent as it is.
    const struct {
        std::string contentType;
        std::string expected;
    } cases[] = {{"", "application/x-www-form-urlencoded"}, {"application/json", "application/json"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const HttpResponse r = roundTrip({.url = server.url("/echo"),
                                          .method = HttpMethod::Post,
                                          .headers = {{"X-Custom", "42"}},
                                          .body = body,
                                          .contentType = c.contentType});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, body);  // echoed by the server
        // seen() returns a temporary list, so the last entry is copied out before that list is
        // gone.
        const SeenRequest seen = server.seen().back();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.contentType, c.expected);
        EXPECT_EQ(seen.custom, "42");
    }
}

TEST_F(CurlHttpTransportTest, DeleteUsesTheDeleteMethod) {
    const HttpResponse r = roundTrip({.url = server.url("/item"), .method = HttpMethod::Delete});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "deleted");
    EXPECT_EQ(server.seen().back().method, "DELETE");
}

TEST_F(CurlHttpTransportTest, ErrorStatusCompletesWithStatusAndBody) {
    const HttpResponse r = roundTrip({.url = server.url("/missing")});
    EXPECT_EQ(r.outcome, HttpOutcome::Completed);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "not here");
}

TEST_F(CurlHttpTransportTest, HeaderWithLineBreakIsRefusedUnsent) {
    // Sent as it stands, the line break would end the first header and start a second one,
    // X-Injected. The request has to fail before a single byte goes out, which the empty list
    // confirms.
    const HttpResponse r = roundTrip({.url = server.url("/text"), .headers = {{"X-Custom", "1\r\nX-Injected: 2"}}});
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(CurlHttpTransportTest, TotalTimeOutEndsWithIoError) {
    // 300 ms against a handler that takes about 3 s, so the time-out comes first.
    CurlHttpTransport quick(HttpLimits{.totalTimeoutMs = 300});
    const HttpResponse r = roundTrip({.url = server.url("/slow")}, quick);
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    // No reply arrived, so there is no status to report.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.errorText.empty());
}

TEST_F(CurlHttpTransportTest, BodyLimitIsEnforcedWithOrWithoutContentLength) {
    CurlHttpTransport limited(HttpLimits{.maxBodyBytes = 1000});
    // The limit itself still fits: 1000 bytes pass and 1001 do not. The chunked rows announce no
    // length, so the limit has to be checked against the bytes received as well. A body that is
    // too large is not handed over in part.
    const struct {
        const char* query;
        bool fits;
    } cases[] = {{"n=1000", true}, {"n=1001", false}, {"n=1000&chunked=1", true}, {"n=100000&chunked=1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const HttpResponse r = roundTrip({.url = server.url(std::string("/sized?") + c.query)}, limited);
        if (c.fits) {
            EXPECT_EQ(r.outcome, HttpOutcome::Completed);
            EXPECT_EQ(r.body.size(), 1000u);
        } else {
            EXPECT_EQ(r.outcome, HttpOutcome::IoError);
            EXPECT_NE(r.errorText.find("too large"), std::string::npos) << r.errorText;
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST_F(CurlHttpTransportTest, RefusedUrlsFailWithSecurityErrorAndNeverReachTheServer) {
    const std::string port = std::to_string(server.port());
    // Plain http is refused for a host other than the loopback address, and writing the scheme in
    // capitals makes no difference. What stands before an '@' is user data and not the host, so a
    // loopback address in that place must not count. The last row is an empty URL.
    const std::string urls[] = {
        "http://example.com/",
        "HTTP://example.com/",
        "ftp://127.0.0.1:" + port + "/text",
        "file:///etc/passwd",
        "http://127.0.0.1@evil.com/",
        "http://127.0.0.1:" + port + "@localhost:" + port + "/text",  // would reach us if userinfo were ignored
        "",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        const HttpResponse r = roundTrip({.url = url});
        EXPECT_EQ(r.outcome, HttpOutcome::SecurityError);
        EXPECT_EQ(r.status, 0);
    }
    // The server is new for this test, so the empty list covers all rows at once.
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(CurlHttpTransportTest, RedirectToPlainHttpIsNotFollowed) {
    // The target is /text on this same server, which can be fetched directly. The refusal
    // therefore concerns the redirect and not the address.
    const HttpResponse r = roundTrip({.url = server.url("/redirect")});
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    // ASSERT, because the next line reads the first entry.
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].path, "/redirect");
}

TEST_F(CurlHttpTransportTest, HttpsToAPlainPortFailsTheHandshake) {
    // The server answers in plain HTTP, so no TLS session can come about. The 5 s limit lies below
    // the 10 s that roundTrip() waits, so even a handshake that hangs ends with an IoError in
    // time.
    CurlHttpTransport quick(HttpLimits{.totalTimeoutMs = 5000});
    const HttpResponse r = roundTrip({.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/text"}, quick);
    EXPECT_EQ(r.outcome, HttpOutcome::IoError);
    EXPECT_EQ(r.status, 0);
}

TEST_F(CurlHttpTransportTest, CancelledRequestsNeverComplete) {
    int calls = 0;
    const auto count = [&](const HttpResponse&) { ++calls; };
    // The three requests cover different states: one that would soon succeed, one that would run
    // for long, and one that is refused and only waits to report its failure. None may call back
    // once it is cancelled.
    transport.cancel(transport.send({.url = server.url("/text")}, count));
    transport.cancel(transport.send({.url = server.url("/slow")}, count));
    transport.cancel(transport.send({.url = "file:///etc/passwd"}, count));
    EXPECT_EQ(transport.activeCount(), 0u);
    transport.cancel(12345);  // unknown ids are ignored
    // Long enough for the quick reply to arrive if its transfer were still running.
    pumpFor(transport, 200ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(CurlHttpTransportTest, CompletionMayCancelASiblingDueInTheSamePump) {
    bool siblingCalled = false;
    IHttpTransport::RequestId sibling = 0;
    bool firstCalled = false;
    // Refused addresses need no network, so both completions are due in the very first pump. The
    // first one cancels the second while the transport is working through them. `sibling` is
    // captured by reference because its id is known only after the next send().
    transport.send({.url = "ftp://a/"}, [&](const HttpResponse&) {
        firstCalled = true;
        transport.cancel(sibling);
    });
    sibling = transport.send({.url = "ftp://b/"}, [&](const HttpResponse&) { siblingCalled = true; });
    transport.pump();
    // A second pump shows that the cancelled completion was not merely put off.
    transport.pump();
    EXPECT_TRUE(firstCalled);
    EXPECT_FALSE(siblingCalled);
    EXPECT_EQ(transport.activeCount(), 0u);
}

TEST_F(CurlHttpTransportTest, CompletionMaySendNewRequestsThatCompleteOnLaterPumps) {
    int pumps = 0;
    int refusedAtPump = -1;
    std::optional<HttpResponse> chained;
    int firstAtPump = -1;
    transport.send({.url = server.url("/text")}, [&](const HttpResponse&) {
        firstAtPump = pumps;
        // This request is refused at once and could be reported immediately. It still has to wait
        // for a later pump, or a completion that keeps sending such requests would hold a single
        // pump forever.
        transport.send({.url = "ftp://x/"}, [&](const HttpResponse&) { refusedAtPump = pumps; });
        transport.send({.url = server.url("/binary")}, [&](const HttpResponse& r) { chained = r; });
    });
    const bool done = pumpUntil(transport, [&] {
        // The condition is checked once before each pump, so the counter numbers the pumps: a
        // completion sees the number of the pump it runs in.
        ++pumps;
        return chained.has_value() && refusedAtPump >= 0;
    });
    ASSERT_TRUE(done);
    EXPECT_GT(refusedAtPump, firstAtPump);
    EXPECT_EQ(chained->body, binaryBlob());
}

TEST_F(CurlHttpTransportTest, DestroyingTheTransportDropsTransfersInFlight) {
    bool called = false;
    {
        CurlHttpTransport shortLived;
        shortLived.send({.url = server.url("/slow")}, [&](const HttpResponse&) { called = true; });
        // One pump gets the first transfer under way, so the block ends with one request in flight
        // and one whose failure is due.
        shortLived.pump();
        shortLived.send({.url = "ftp://x/"}, [&](const HttpResponse&) { called = true; });  // due, not yet run
    }
    // `called` lives longer than the transport, so a completion run during its destruction would
    // show here.
    EXPECT_FALSE(called);
}

TEST_F(CurlHttpTransportTest, UrlLoaderSendsEventsInOrderAndKeepsErrorBodies) {
    // An error status still sends both status events and keeps the body in `data`, but it ends
    // with `ioError` in place of `progress` and `complete`.
    const struct {
        const char* path;
        std::vector<std::string> events;
        std::string data;
    } cases[] = {
        {"/text", {"open", "httpResponseStatus", "httpStatus", "progress", "complete"}, "hello, world"},
        {"/missing", {"open", "httpResponseStatus", "httpStatus", "ioError"}, "not here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new loader for each row, so no listeners or data are left over from the row before.
        UrlLoader loader(transport);
        std::vector<std::string> events;
        std::string errorText;
        for (const char* type : {"open", "httpResponseStatus", "httpStatus", "progress", "complete", "ioError"}) {
            loader.addEventListener(type, [&](Event& e) {
                events.push_back(e.type());
                // as<ErrorEvent>() gives null for other kinds of event, so the text is taken only
                // from an error.
                if (const auto* error = e.as<ErrorEvent>()) errorText = error->text;
            });
        }
        loader.load({.url = server.url(c.path)});
        // load() returns before the reply is there; the events arrive while the transport is
        // pumped.
        ASSERT_TRUE(pumpUntil(transport, [&] { return !loader.loading(); }));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(loader.data, c.data);
        if (c.events.back() == "ioError") {
            EXPECT_EQ(errorText, "Error #2032: Stream Error. URL: " + server.url(c.path));
        }
    }
}

}  // namespace
}  // namespace platform::net
