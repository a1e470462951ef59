// The HTTP senders over the real curl transport against the kit's analytics collector: what arrives, the word of
// every fault on each endpoint (each request answered exactly once, within the time-out), ids the collector
// declines, and the collector as tools/fake-services serves and plans it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FakeServices.hpp"
#include "platform/time/Clock.hpp"
#include "services/analytics/sdk/HttpEventSender.hpp"
#include "services/analytics/ta/TAEventSender.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/CollectorFake.hpp"
#include "support/kit/KitServer.hpp"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;
using kit::CollectorFake;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessageBatch;
using services::analytics::sdk::HttpEventSender;
using services::analytics::sdk::IEventSender;

// Sends analytics events through a LoopbackRuntime to an in-process server with a collector double
// mounted on it, then compares the word each callback got with what the collector recorded. A send
// only starts a request; replies arrive while world.frame() is pumped, so a test sends, waits with
// waitAll or server.waitFor, and only then reads words and records. Faults are planned on the
// server by path, declines on the collector by event id, and both must be set before the send they
// are meant for. The last test builds a second server and runtime around the tool's fakes. This
// 300 ms time-out goes to both runtimes and must stay below the 1000 ms stall in the fault table.
constexpr long kTimeoutMs = 300;

// Name and payload are fixed, so the id alone tells two messages apart in the collector's records.
EventMessage message(const std::string& id) {
    EventMessage m;
    m.eventName = "Custom";
    m.eventId = id;
    m.payload["n"] = 1;
    return m;
}

/// The words one request got.
struct Answers {
    // A list and not a single string, so that a second answer to the same request shows as a
    // second entry instead of overwriting the first.
    std::vector<std::string> words;
};

// The callback keeps a reference, so the Answers must stay alive and in place for as long as its
// request may still be answered.
IEventSender::Callback into(Answers& answers) {
    return [&answers](const std::string& word) { answers.words.push_back(word); };
}

// gtest builds a new fixture for each test, so planned faults, declines and recorded ids do not
// carry over from one test to the next.
class SendersOverHttps : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp also keeps gtest from running the test body, so no test sends
        // to a server that failed to start.
        ASSERT_TRUE(server.ok());
        collector.mountOn(server);
    }

    /// Pumps frames until every answer has come, or the deadline.
    bool waitAll(const std::vector<Answers*>& answers, std::chrono::milliseconds within = 5s) {
        // This waits for at least one word per request, not exactly one; the callers find
        // duplicates by comparing with a one-element vector. False means the deadline passed with
        // some request unanswered.
        return server.waitFor(
            [&] { return std::all_of(answers.begin(), answers.end(), [](Answers* a) { return !a->words.empty(); }); },
            Steady::now() + within, [&] { world.frame(); });
    }

    /// Frames for a while, for answers that must not come.
    void linger(std::chrono::milliseconds span) {
        // The condition is never true, so the wait lasts the whole span; its result says nothing
        // and is dropped.
        server.waitFor([] { return false; }, Steady::now() + span, [&] { world.frame(); });
    }

    // world is built from server, so server has to be declared first; members are destroyed in
    // reverse order, which also ends world before the server.
    kit::KitServer server;
    CollectorFake collector;
    kit::LoopbackRuntime world{server, kTimeoutMs};
};

// Two kinds of sender share one collector here: the ids show that both reach it, the request loop
// that they use the same method, header and query rules.
TEST_F(SendersOverHttps, WhatEachEndpointReceives) {
    HttpEventSender sdk(world.runtime, collector.baseUrl(server));
    services::analytics::ta::TAEventSender ta(world.runtime, collector.baseUrl(server));
    Answers track, batch, ping, taTrack;
    sdk.send(message("ID-1"), into(track));
    // One callback covers both messages of a batch, so the four requests here carry four ids: one,
    // two, none for the ping, and one.
    sdk.sendBatch(EventMessageBatch{{message("ID-2"), message("ID-3")}, "2026-01-01T00:00:00.000Z"}, into(batch));
    sdk.sendPing(into(ping));
    ta.send(message("ID-4"), into(taTrack));
    ASSERT_TRUE(waitAll({&track, &batch, &ping, &taTrack}));
    for (const Answers* a : {&track, &batch, &ping, &taTrack})
        EXPECT_EQ(a->words, std::vector<std::string>{"complete"});

    auto ids = collector.accepted();
    // The requests are in flight together and may arrive in another order than they were sent, so
    // the ids are sorted before comparing.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"ID-1", "ID-2", "ID-3", "ID-4"}));
    EXPECT_EQ(collector.handled(CollectorFake::kPing), 1u);
    for (const auto& request : server.requests()) {
        SCOPED_TRACE(request.path);
        EXPECT_EQ(request.method, request.path.ends_with("ping") ? "GET" : "POST");
        // Counting the headers catches a content type sent twice, which a lookup by name need not
        // show. Header names are case-insensitive in HTTP, hence the lower-casing.
        const auto contentTypes = std::count_if(request.headers.begin(), request.headers.end(), [](const auto& h) {
            std::string name = h.first;
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            return name == "content-type";
        });
        EXPECT_EQ(contentTypes, 1);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_TRUE(request.query.empty());
        if (request.path.ends_with("ping")) {
            EXPECT_TRUE(request.body.empty());
        }
    }
}

// Each row puts one fault on all three endpoints and expects the same word from each. The table
// shows that 400, 403 and 500 count as a decline while 404 and 503 are errors, and that a 200
// completes whatever its body holds, as long as the body is within the size cap and arrives whole.
TEST_F(SendersOverHttps, EveryFaultOnEveryEndpointAnswersOnceWithItsWord) {
    using Kind = kit::Fault::Kind;
    struct Row {
        const char* name;
        kit::Fault fault;
        const char* word;
        // False by default, so a row that gives three values plans its fault; the row that sets it
        // leaves its empty fault unused.
        bool down = false;
    };
    // Sizes are chosen around the cap: 64 * 1024 + 1 = 65537 bytes is refused, 4096 random bytes
    // complete, and the reset row uses 32 KiB so that its error comes from the broken connection
    // and not from the size.
    const std::vector<Row> rows = {
        {"the collector down", {}, "error", true},
        {"stalled past the time-out", kit::Fault::stall(1000ms), "error"},
        {"400", kit::Fault::withStatus(400), "server_decline"},
        {"403", kit::Fault::withStatus(403), "server_decline"},
        {"500", kit::Fault::withStatus(500), "server_decline"},
        {"503", kit::Fault::withStatus(503), "error"},
        {"404", kit::Fault::withStatus(404), "error"},
        {"a redirect to plain http", kit::Fault::of(Kind::RedirectPlainHttp), "error"},
        {"a redirect to another host", kit::Fault::of(Kind::RedirectOtherHost), "error"},
        {"garbage with 200", kit::Fault::of(Kind::RandomBytes, 4096), "complete"},
        {"an HTML page with 200", kit::Fault::of(Kind::HtmlPage), "complete"},
        {"oversized, length declared", kit::Fault::of(Kind::OversizedDeclared, 1024 * 1024), "error"},
        {"oversized, chunked", kit::Fault::of(Kind::OversizedChunked, 1024 * 1024), "error"},
        {"just over the cap", kit::Fault::of(Kind::OversizedDeclared, 64 * 1024 + 1), "error"},
        {"a reset in mid-reply", kit::Fault::of(Kind::ResetMidBody, 32 * 1024), "error"},
    };
    HttpEventSender sender(world.runtime, collector.baseUrl(server));
    // The callbacks refer to these objects, and a growing vector moves its elements; holding them
    // by pointer keeps the addresses stable. They are kept until the end so that a late second
    // answer is still counted.
    std::vector<std::unique_ptr<Answers>> all;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.down) {
            ASSERT_TRUE(server.takeDown());
        } else {
            // One request per endpoint follows, so a plan meets a single request in its own row.
            for (const auto endpoint : {CollectorFake::kTrack, CollectorFake::kBatch, CollectorFake::kPing})
                server.plan(collector.pathOf(endpoint), row.fault);
        }
        auto& track = *all.emplace_back(std::make_unique<Answers>());
        auto& batch = *all.emplace_back(std::make_unique<Answers>());
        auto& ping = *all.emplace_back(std::make_unique<Answers>());
        // Taken before the first send, so the bound of 300 ms + 2 s = 2300 ms covers the row's
        // three requests together.
        const auto started = Steady::now();
        sender.send(message("ID-T"), into(track));
        sender.sendBatch(EventMessageBatch{{message("ID-B")}, std::nullopt}, into(batch));
        sender.sendPing(into(ping));
        ASSERT_TRUE(waitAll({&track, &batch, &ping}));
        // The stall ends by the time-out, with room for a slow machine.
        EXPECT_LT(Steady::now() - started, std::chrono::milliseconds(kTimeoutMs) + 2s);
        for (const Answers* a : {&track, &batch, &ping}) EXPECT_EQ(a->words, std::vector<std::string>{row.word});
        // The server has to be back before the next row, which plans a reply and expects it to be
        // served.
        if (row.down) {
            ASSERT_TRUE(server.bringUp());
        }
    }
    // Gives stray second answers time to arrive before the final count over 15 rows of 3 requests,
    // 45 Answers in all.
    linger(300ms);
    for (const auto& a : all) EXPECT_EQ(a->words.size(), 1u);
    EXPECT_EQ(sender.requestsInFlight(), 0u);
}

// Declines are set by event id on the collector, so requests to the same endpoint get different
// replies in one round.
TEST_F(SendersOverHttps, DeclinedIdsAreRefusedWithTheirStatusAndTheRestTaken) {
    collector.decline("ID-BAD", 400);
    collector.decline("ID-BROKEN", 500);
    collector.decline("ID-ODD", 302);  // not a decline status: ignored
    HttpEventSender sender(world.runtime, collector.baseUrl(server));
    Answers bad, broken, batch, odd, good;
    sender.send(message("ID-BAD"), into(bad));
    sender.send(message("ID-BROKEN"), into(broken));
    // One declined id refuses the whole batch: ID-OK is heard but missing from the accepted ids.
    // With it the five requests carry six ids, ID-BROKEN twice.
    sender.sendBatch(EventMessageBatch{{message("ID-OK"), message("ID-BROKEN")}, std::nullopt}, into(batch));
    sender.send(message("ID-ODD"), into(odd));
    sender.send(message("ID-GOOD"), into(good));
    ASSERT_TRUE(waitAll({&bad, &broken, &batch, &odd, &good}));
    EXPECT_EQ(bad.words, std::vector<std::string>{"server_decline"});
    EXPECT_EQ(broken.words, std::vector<std::string>{"server_decline"});
    EXPECT_EQ(batch.words, std::vector<std::string>{"server_decline"});
    EXPECT_EQ(odd.words, std::vector<std::string>{"complete"});
    EXPECT_EQ(good.words, std::vector<std::string>{"complete"});
    auto taken = collector.accepted();
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::string>{"ID-GOOD", "ID-ODD"}));
    // Every id is recorded as heard, the declined ones with their status.
    EXPECT_EQ(collector.received().size(), 6u);

    // The same id is taken once the declines are cleared, so a refusal leaves no lasting mark on
    // it.
    collector.clearDeclines();
    Answers again;
    sender.send(message("ID-BAD"), into(again));
    ASSERT_TRUE(waitAll({&again}));
    EXPECT_EQ(again.words, std::vector<std::string>{"complete"});
}

// These requests go straight through the runtime's HTTP client, because the point is the
// collector's own checks on input that does not have the form the senders give it.
TEST_F(SendersOverHttps, TheCollectorRefusesWhatIsNotAnEvent) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        std::string body;
        int status;
    };
    // The wrong method gives 405, a body without a usable event 400, and a path outside the
    // mounted base 404.
    const std::vector<Case> cases = {
        {"a GET of track", "GET", collector.pathOf(CollectorFake::kTrack), "", 405},
        {"a POST of ping", "POST", collector.pathOf(CollectorFake::kPing), "{}", 405},
        {"a track without an id", "POST", collector.pathOf(CollectorFake::kTrack), R"({"eventName": "x"})", 400},
        {"a batch without messages", "POST", collector.pathOf(CollectorFake::kBatch), R"({"eventMessages": []})", 400},
        {"a body that is not JSON", "POST", collector.pathOf(CollectorFake::kBatch), "eventMessages", 400},
        {"outside the base path", "GET", "/api/event/ping", "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::net::HttpRequest request;
        request.url = server.url(c.path);
        request.method = c.method == "GET" ? platform::net::HttpMethod::Get : platform::net::HttpMethod::Post;
        request.body = c.body;
        request.contentType = "application/json";
        // -1 stands for no reply yet; it is reset for each case so that the wait cannot end on the
        // previous case's status.
        int status = -1;
        world.runtime.http().send(request, [&](const platform::net::HttpResponse& r) { status = r.status; });
        ASSERT_TRUE(server.waitFor([&] { return status != -1; }, Steady::now() + 5s, [&] { world.frame(); }));
        EXPECT_EQ(status, c.status);
    }
    // A refused request leaves no id behind, not even as heard, unlike an id refused by a planned
    // decline.
    EXPECT_TRUE(collector.received().empty());
}

// Uses its own server and runtime, since the fixture's world is bound to the fixture's server, and
// takes the sender's address from the settings the tool hands out.
TEST_F(SendersOverHttps, TheToolServesThePlansAndDeclinesTheCollector) {
    const platform::time::SystemClock clock;
    fake_services::Fakes fakes(clock);
    kit::KitServer toolServer;
    ASSERT_TRUE(toolServer.ok());
    fakes.mountOn(toolServer);
    const auto settings = fakes.settings(toolServer.origin());
    const std::string base = settings["analytics"]["defaultServerUrl"].get<std::string>();
    EXPECT_EQ(base, toolServer.origin() + "/collector/");
    EXPECT_EQ(settings["analytics"]["serverUrl"], base);

    // 500 is taken as a decline status and 404 is not. The refused second call leaves the first in
    // force: ID-NO is still answered with server_decline.
    EXPECT_TRUE(fakes.declineEvent("ID-NO", 500));
    EXPECT_FALSE(fakes.declineEvent("ID-NO", 404));
    // The last argument is how many requests get the fault: with 1, the first ping meets 503 and
    // reports error, the second completes. An unknown endpoint is refused instead of planned.
    EXPECT_TRUE(fakes.planFault(toolServer, "/collector/api/event/ping", 503, 1));
    EXPECT_FALSE(fakes.planFault(toolServer, "/collector/api/event/other", 503, 1));

    kit::LoopbackRuntime toolWorld(toolServer, kTimeoutMs);
    HttpEventSender sender(toolWorld.runtime, base);
    Answers no, yes, ping, pingAgain;
    sender.send(message("ID-NO"), into(no));
    sender.send(message("ID-YES"), into(yes));
    sender.sendPing(into(ping));
    const auto all = [&] { return !no.words.empty() && !yes.words.empty() && !ping.words.empty(); };
    ASSERT_TRUE(toolServer.waitFor(all, Steady::now() + 5s, [&] { toolWorld.frame(); }));
    // Sent only after the first ping was answered, so it is certain which of the two met the
    // single planned fault.
    sender.sendPing(into(pingAgain));
    ASSERT_TRUE(
        toolServer.waitFor([&] { return !pingAgain.words.empty(); }, Steady::now() + 5s, [&] { toolWorld.frame(); }));
    EXPECT_EQ(no.words, std::vector<std::string>{"server_decline"});
    EXPECT_EQ(yes.words, std::vector<std::string>{"complete"});
    EXPECT_EQ(ping.words, std::vector<std::string>{"error"});
    EXPECT_EQ(pingAgain.words, std::vector<std::string>{"complete"});
    EXPECT_EQ(fakes.collector().accepted(), std::vector<std::string>{"ID-YES"});
}

}  // namespace
