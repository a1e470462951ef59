// The loopback kit's faults as the curl transport sees them: each ends its request once, with the outcome the
// layer gives it, before the time-out has passed by a second; and the kit's own plan, record and trust.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/CurlHttpTransport.hpp"
#include "support/kit/KitServer.hpp"

namespace platform::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Kind = kit::Fault::Kind;

// Rows that end by the time-out get the short one; the others a roomier one, so that a slow handshake on a busy
// machine is not taken for the fault.
constexpr long kTimeoutMs = 300;
constexpr long kRoomyTimeoutMs = 3000;
// Limit on the reply body that post() puts on its requests: 256 * 1024 = 262144 bytes. The
// oversized faults ask for four times that, 1048576 bytes, so they clearly pass it.
constexpr std::size_t kReplyCap = 256 * 1024;
constexpr const char* kNormalBody = R"({"ok":true})";

// Connecting and the whole transfer share one limit, so a request has a single known time by which
// it must end, whichever phase it is stuck in.
HttpLimits testLimits(long timeoutMs = kRoomyTimeoutMs) {
    return HttpLimits{.connectTimeoutMs = timeoutMs, .totalTimeoutMs = timeoutMs};
}

/// What one request came to: how many times its completion ran and the last reply.
struct Ending {
    // Zero means the request never ended; anything above one means that the completion ran again.
    int completions = 0;
    HttpResponse reply;
    bool endedInTime = false;
};

/// Sends one request, pumps until it ends (at most the time-out plus 1 s), then pumps on a little to catch a
/// second completion.
Ending sendOnce(kit::KitServer& server, CurlHttpTransport& transport, HttpRequest request,
                long timeoutMs = kRoomyTimeoutMs) {
    // The completion writes into this local, and the count is raised before the reply is stored,
    // so a second call would show in the count even if it brought the same reply.
    Ending ending;
    transport.send(std::move(request), [&](const HttpResponse& r) {
        ++ending.completions;
        ending.reply = r;
    });
    // The transport delivers completions from pump, so the waits below are handed this to run
    // while they wait; without it no completion would arrive.
    const auto pump = [&] { transport.pump(); };
    // With the short time-out of 300 ms the deadline is 1300 ms from now; with the roomy 3000 ms
    // it is 4000 ms.
    ending.endedInTime = server.waitFor([&] { return ending.completions > 0; },
                                        Clock::now() + std::chrono::milliseconds(timeoutMs) + 1s, pump);
    // The condition is never true, so this pumps for the full 30 ms, and its result carries no
    // information.
    server.waitFor([] { return false; }, Clock::now() + 30ms, pump);
    return ending;
}

// A small JSON POST that the tests use as their standard request; a caller may change the fields
// before sending it, as the recording test does.
HttpRequest post(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.method = HttpMethod::Post;
    request.body = "{}";
    request.contentType = "application/json";
    request.maxBodyBytes = kReplyCap;
    return request;
}

// One server is shared by the tests of this suite, and nothing here resets it between them. Its
// hit counts, request record, routes and plans carry over, so a test should use paths of its own,
// or compare counts taken before and after.
class KitFaults : public ::testing::Test {
protected:
    // Created once before the first test of the suite and deleted after the last, so the tests
    // share its port and authority.
    static void SetUpTestSuite() { server_ = new kit::KitServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // The null check comes first so that ok() is not called through a null pointer. A fatal
    // failure here keeps the test body from running without a working server.
    void SetUp() override { ASSERT_TRUE(server_ != nullptr && server_->ok()); }

    static kit::KitServer* server_;
};
kit::KitServer* KitFaults::server_ = nullptr;

TEST_F(KitFaults, EachFaultEndsTheRequestOnceWithTheLayersOutcome) {
    // One row of the table: the fault to plan and what the transport must report for it. The
    // defaulted members at the end let short rows leave them out.
    struct Case {
        const char* name;
        kit::Fault fault;
        HttpOutcome outcome;
        int status;                  // expected status; -1: any
        std::string body;            // expected body prefix when Completed
        std::size_t bodySize = 0;    // expected body size when not 0
        std::string errorMention{};  // a word the error text names
        bool endsByTimeOut = false;
    };
    // The time-out rows are sized so that the server cannot finish first: a 2000 ms stall, or 200
    // bytes at 20 ms each, about 4000 ms, against a limit of 300 ms. The drip that must succeed
    // needs about 4 * 10 = 40 ms of its 3000 ms.
    const std::vector<Case> cases = {
        {"stalled past the time-out", kit::Fault::stall(2000ms), HttpOutcome::IoError, 0, "", 0, "", true},
        {"slow drip past the time-out", kit::Fault::drip(200, 20ms), HttpOutcome::IoError, -1, "", 0, "", true},
        {"slow drip within the time-out", kit::Fault::drip(4, 10ms), HttpOutcome::Completed, 200, "xxxx", 4},
        {"403", kit::Fault::withStatus(403), HttpOutcome::Completed, 403, R"({"error":"planned 403"})"},
        {"404", kit::Fault::withStatus(404), HttpOutcome::Completed, 404, R"({"error":"planned 404"})"},
        {"500", kit::Fault::withStatus(500), HttpOutcome::Completed, 500, R"({"error":"planned 500"})"},
        {"502", kit::Fault::withStatus(502), HttpOutcome::Completed, 502, R"({"error":"planned 502"})"},
        {"503", kit::Fault::withStatus(503), HttpOutcome::Completed, 503, R"({"error":"planned 503"})"},
        {"an HTML error page", kit::Fault::of(Kind::HtmlPage), HttpOutcome::Completed, 200, "<!DOCTYPE html>"},
        {"truncated JSON", kit::Fault::of(Kind::TruncatedJson), HttpOutcome::Completed, 200, R"({"token":"3f9a")"},
        {"random bytes", kit::Fault::of(Kind::RandomBytes, 4096), HttpOutcome::Completed, 200, "", 4096},
        {"an empty body", kit::Fault::of(Kind::EmptyBody), HttpOutcome::Completed, 200, ""},
        {"JSON of the wrong kind", kit::Fault::of(Kind::WrongJson), HttpOutcome::Completed, 200, "[1,"},
        {"oversized, length declared", kit::Fault::of(Kind::OversizedDeclared, 4 * kReplyCap), HttpOutcome::IoError, -1,
         "", 0, "too large"},
        {"oversized, chunked", kit::Fault::of(Kind::OversizedChunked, 4 * kReplyCap), HttpOutcome::IoError, -1, "", 0,
         "too large"},
        {"reset in mid-body", kit::Fault::of(Kind::ResetMidBody, 64 * 1024), HttpOutcome::IoError, -1, ""},
        // Only https redirects are followed.
        {"redirect to plain http", kit::Fault::of(Kind::RedirectPlainHttp), HttpOutcome::IoError, -1, ""},
    };
    const std::string pem = server_->authorityPem();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // A path per row keeps hit counts and leftover plans apart, so the count for a row starts
        // at zero.
        const std::string path = "/fault/" + std::to_string(i);
        // The normal handler stands behind the plan: had the fault not been applied, the reply
        // would be a 200 with the normal body, which fits none of the rows.
        server_->serve(path, kit::Reply{.body = kNormalBody});
        server_->plan(path, c.fault);
        const long timeoutMs = c.endsByTimeOut ? kTimeoutMs : kRoomyTimeoutMs;
        // Limits and authority are given at construction, so each row needs its own transport;
        // activeCount below then speaks of this row's request alone.
        CurlHttpTransport transport(testLimits(timeoutMs), pem);
        const Ending ending = sendOnce(*server_, transport, post(server_->url(path)), timeoutMs);

        EXPECT_TRUE(ending.endedInTime) << c.name << ": not ended within the time-out plus 1 s";
        EXPECT_EQ(ending.completions, 1) << c.name;
        EXPECT_EQ(transport.activeCount(), 0u) << c.name;
        // One hit shows that the transport did not send the request again after the fault. The
        // rows that end by the time-out are left out of this check.
        if (!c.endsByTimeOut) {
            EXPECT_EQ(server_->hits(path), 1u) << c.name;
        }
        const HttpResponse& r = ending.reply;
        EXPECT_EQ(r.outcome, c.outcome) << c.name << ": " << r.errorText;
        if (c.status >= 0) {
            EXPECT_EQ(r.status, c.status) << c.name;
        }
        if (c.outcome == HttpOutcome::Completed) {
            EXPECT_TRUE(r.body.starts_with(c.body)) << c.name << ": " << r.body.substr(0, 80);
            // There are three ways to check a body. A given size is compared exactly, as for the
            // 4096 random bytes whose content cannot be foretold. With neither size nor prefix the
            // body must be empty, which needs its own check because every string starts with "".
            // Otherwise the prefix check above is enough.
            if (c.bodySize > 0) {
                EXPECT_EQ(r.body.size(), c.bodySize) << c.name;
            } else if (c.body.empty()) {
                EXPECT_TRUE(r.body.empty()) << c.name;
            }
        } else {
            // A request that broke off in mid-body may already have received bytes; the reply must
            // not pass them on as if they were a result.
            EXPECT_TRUE(r.body.empty()) << c.name << ": a failed request hands out no body";
            EXPECT_FALSE(r.errorText.empty()) << c.name;
            if (!c.errorMention.empty()) {
                EXPECT_NE(r.errorText.find(c.errorMention), std::string::npos) << c.name << ": " << r.errorText;
            }
        }
    }
}

TEST_F(KitFaults, ARedirectToAnotherHostIsFollowedOverHttpsOnly) {
    // The kit's certificate also names localhost, so the other host is reachable and verified.
    server_->serve("/moved", kit::Reply{.body = kNormalBody});
    // The plan covers one request only. The first request to /moved gets the redirect, and the one
    // that follows it to the other host finds the plan used up and gets the normal body.
    server_->plan("/moved", kit::Fault::of(Kind::RedirectOtherHost));
    CurlHttpTransport transport(testLimits(), server_->authorityPem());
    const Ending ending = sendOnce(*server_, transport, post(server_->url("/moved")));
    ASSERT_TRUE(ending.endedInTime);
    EXPECT_EQ(ending.completions, 1);
    EXPECT_EQ(ending.reply.outcome, HttpOutcome::Completed) << ending.reply.errorText;
    EXPECT_EQ(ending.reply.status, 200);
    EXPECT_EQ(ending.reply.body, kNormalBody);
    // The reply carries the URL that finally answered, not the one that was sent, and this is how
    // the change of host shows.
    EXPECT_TRUE(ending.reply.url.starts_with("https://localhost:")) << ending.reply.url;
    // Both hosts lead to the same server and path, so the redirect and the followed request add up
    // to two hits.
    EXPECT_EQ(server_->hits("/moved"), 2u);
}

TEST_F(KitFaults, APlanOnOnePathUnderAPrefixFaultsThatPathOnceAndKeepsThePrefixsHandler) {
    server_->routePrefix("/svc/", [](const kit::Recorded&) { return kit::Reply{.body = kNormalBody}; });
    // Planned for the full path, not the prefix. The sequence below shows it: /svc/other does not
    // use up the plan, the first /svc/one gets the 503, and the second is back with the prefix's
    // handler.
    server_->plan("/svc/one", kit::Fault::withStatus(503));
    CurlHttpTransport transport(testLimits(), server_->authorityPem());
    const struct {
        const char* path;
        int status;
    } sent[] = {{"/svc/other", 200}, {"/svc/one", 503}, {"/svc/one", 200}, {"/svc/other", 200}};
    for (const auto& s : sent) {
        const Ending ending = sendOnce(*server_, transport, post(server_->url(s.path)));
        ASSERT_TRUE(ending.endedInTime) << s.path;
        EXPECT_EQ(ending.reply.status, s.status) << s.path;
        if (s.status == 200) {
            EXPECT_EQ(ending.reply.body, kNormalBody) << s.path;
        }
    }
}

TEST_F(KitFaults, ADownServerOrAClosedPortEndsTheRequestAsAnIoError) {
    server_->serve("/down", kit::Reply{.body = kNormalBody});
    const std::string pem = server_->authorityPem();
    // Taken before the server goes down and compared afterwards, since the shared record already
    // holds requests from other tests.
    const std::size_t heardBefore = server_->requests().size();

    ASSERT_TRUE(server_->takeDown());
    // Two ways to find nobody listening: the server's own port after it was taken down, and a port
    // that the kit reports as closed. Both must look the same to the caller.
    for (const std::string& url :
         {server_->url("/down"), "https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort()) + "/down"}) {
        CurlHttpTransport transport(testLimits(), pem);
        const Ending ending = sendOnce(*server_, transport, post(url));
        EXPECT_TRUE(ending.endedInTime) << url;
        EXPECT_EQ(ending.completions, 1) << url;
        EXPECT_EQ(ending.reply.outcome, HttpOutcome::IoError) << url;
        // No HTTP reply came, so there is no status to report.
        EXPECT_EQ(ending.reply.status, 0) << url;
    }
    EXPECT_EQ(server_->requests().size(), heardBefore);

    // Back up on the same port, it answers again.
    ASSERT_TRUE(server_->bringUp());
    CurlHttpTransport transport(testLimits(), pem);
    const Ending ending = sendOnce(*server_, transport, post(server_->url("/down")));
    EXPECT_EQ(ending.reply.outcome, HttpOutcome::Completed) << ending.reply.errorText;
    EXPECT_EQ(ending.reply.body, kNormalBody);
}

TEST_F(KitFaults, APlanCoversTheNextRequestsThenTheHandlerAnswers) {
    server_->serve("/planned", kit::Reply{.body = kNormalBody});
    // Plans for one path queue up in the order they are added. Here two 503s come first, then one
    // empty body, then the handler, which gives 503, 503, 200, 200 over four requests.
    server_->plan("/planned", kit::Fault::withStatus(503), 2);
    server_->plan("/planned", kit::Fault::of(Kind::EmptyBody));
    CurlHttpTransport transport(testLimits(), server_->authorityPem());
    std::vector<int> statuses;
    std::vector<std::string> bodies;
    for (int i = 0; i < 4; ++i) {
        const Ending ending = sendOnce(*server_, transport, post(server_->url("/planned")));
        statuses.push_back(ending.reply.status);
        bodies.push_back(ending.reply.body);
    }
    EXPECT_EQ(statuses, (std::vector<int>{503, 503, 200, 200}));
    // The empty-body fault also answers 200, so only the body tells the third reply from the
    // fourth.
    EXPECT_EQ(bodies[2], "");
    EXPECT_EQ(bodies[3], kNormalBody);

    // Three faults are waiting when the plan is cleared; the 200 shows that the next request meets
    // none of them.
    server_->plan("/planned", kit::Fault::withStatus(500), 3);
    server_->clearPlan("/planned");
    EXPECT_EQ(sendOnce(*server_, transport, post(server_->url("/planned"))).reply.status, 200);
}

TEST_F(KitFaults, EveryRequestIsRecordedWithItsMethodPathQueryHeadersAndBody) {
    // The handler echoes the path it was given, so the reply also proves that the query was split
    // off before the handler ran.
    server_->routePrefix("/svc/", [](const kit::Recorded& r) { return kit::Reply{.body = "\"" + r.path + "\""}; });
    CurlHttpTransport transport(testLimits(), server_->authorityPem());
    HttpRequest request = post(server_->url("/svc/op?a=1&b=two"));
    request.body = R"({"n":7})";
    request.headers.push_back({"X-Kit-Probe", "probe value"});
    const Ending ending = sendOnce(*server_, transport, request);
    ASSERT_EQ(ending.reply.outcome, HttpOutcome::Completed) << ending.reply.errorText;
    EXPECT_EQ(ending.reply.body, "\"/svc/op\"");

    // No handler serves this path. The server answers 404 and still records the request, which is
    // checked at the end.
    HttpRequest get;
    get.url = server_->url("/nowhere");
    EXPECT_EQ(sendOnce(*server_, transport, get).reply.status, 404);

    const std::vector<kit::Recorded> heard = server_->requests();
    // The server's record also holds what earlier tests sent, so the two requests are found from
    // the end: the POST is second to last and the GET is last.
    ASSERT_GE(heard.size(), 2u);
    const kit::Recorded& first = heard[heard.size() - 2];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/svc/op");
    EXPECT_EQ(first.query, "a=1&b=two");
    EXPECT_EQ(first.body, R"({"n":7})");
    // Sent as X-Kit-Probe and asked for in lower case: the lookup ignores the case of header
    // names.
    EXPECT_EQ(first.header("x-kit-probe"), "probe value");
    EXPECT_EQ(first.header("Content-Type"), "application/json");
    EXPECT_EQ(first.header("REMOTE_ADDR"), "") << "only what the client sent is a header";
    EXPECT_EQ(heard.back().method, "GET");
    EXPECT_EQ(heard.back().path, "/nowhere");
}

TEST(KitRequestLog, ALogLineKeepsTheRequestButNoSecret) {
    // The fields are method, path, query, headers and body. The header name is in lower case and
    // the body ends in a byte that is not valid UTF-8, to try both the redaction and the JSON
    // writing.
    const kit::Recorded request{"POST",
                                "/pushNotifications/setTags",
                                "x=1",
                                {{"authorization", "Bearer s3cr3t-t0ken"}, {"X-Other", "kept"}},
                                "{\"tags\":{\"level\":\"4\"}}\xff"};
    const std::string line = request.logLine();
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    // An entry must stay on one line, so that a log can be read line by line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto json = nlohmann::json::parse(line);  // bytes that are not UTF-8 are replaced, not thrown on
    EXPECT_EQ(json["method"], "POST");
    EXPECT_EQ(json["path"], "/pushNotifications/setTags");
    EXPECT_EQ(json["query"], "x=1");
    // The scheme is kept and the token gives way to its length: "s3cr3t-t0ken" has 12 characters.
    EXPECT_EQ(json["headers"]["authorization"], "Bearer [redacted, 12 characters]");
    EXPECT_EQ(json["headers"]["X-Other"], "kept");
    // Compared by prefix because the stray last byte comes out as a replacement character.
    EXPECT_TRUE(json["body"].get<std::string>().starts_with(R"({"tags":{"level":"4"}})"));

    // Without a blank there is no scheme to tell apart, so the whole value is hidden and counted:
    // "no-scheme-token" has 15 characters.
    const kit::Recorded bare{"POST", "/p", "", {{"Authorization", "no-scheme-token"}}, ""};
    EXPECT_EQ(nlohmann::json::parse(bare.logLine())["headers"]["Authorization"], "[redacted, 15 characters]");
}

TEST_F(KitFaults, TheKitIsTrustedWithItsAuthorityAndRefusedWithout) {
    server_->serve("/trust", kit::Reply{.body = kNormalBody});
    struct Case {
        const char* name;
        std::string pem;
        bool trusted;
    };
    // A second authority that did not sign the server's certificate, so a transport given only
    // this one must refuse the connection.
    const kit::TestAuthority stranger("Soliva Stranger Authority");
    const Case cases[] = {
        {"its authority", server_->authorityPem(), true},
        {"the system's only", "", false},
        {"another authority", stranger.pem(), false},
    };
    for (const Case& c : cases) {
        CurlHttpTransport transport(testLimits(), c.pem);
        // The rows share one path, so each is judged by the difference. A refused certificate ends
        // the connection before any request is sent, and the count must then stay where it was.
        const std::size_t before = server_->hits("/trust");
        const Ending ending = sendOnce(*server_, transport, post(server_->url("/trust")));
        EXPECT_EQ(ending.completions, 1) << c.name;
        EXPECT_EQ(ending.reply.outcome, c.trusted ? HttpOutcome::Completed : HttpOutcome::IoError)
            << c.name << ": " << ending.reply.errorText;
        EXPECT_EQ(server_->hits("/trust") - before, c.trusted ? 1u : 0u) << c.name;
    }
}

}  // namespace
}  // namespace platform::net
