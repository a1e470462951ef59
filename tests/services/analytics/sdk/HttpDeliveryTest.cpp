// The two HTTP senders on the manual runtime's scripted transport: the result word of every outcome for each
// endpoint, requests the HTTP layer refuses, the request each operation makes, refused empty input, requests
// in flight side by side, and a sender dropped while its requests are out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/Http.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/HttpEventSender.hpp"
#include "services/analytics/ta/TAEventSender.hpp"
#include "support/ManualRuntime.hpp"

namespace {

using platform::net::HttpHeader;
using platform::net::HttpMethod;
using platform::net::HttpOutcome;
using platform::net::HttpResponse;
using services::analytics::sdk::EventCorruptedException;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessageBatch;
using services::analytics::sdk::HttpEventSender;
using services::analytics::sdk::IEventSender;
using services::analytics::ta::TAEventSender;

// Ends in "/" because the senders join base and path as they are, without adding a separator.
constexpr const char* kBase = "https://collector.test/base/";

EventMessage message(const std::string& id) {
    EventMessage m;
    m.eventName = "Custom";
    m.eventId = id;
    m.payload["level"] = 3;
    return m;
}

enum class Kind { Sdk, Ta };
enum class Op { Track, Batch, Ping };

// Returns the base type for both kinds, so one test body can run on either and still ask for
// requestsInFlight, which is called on HttpEventSender.
std::unique_ptr<HttpEventSender> makeSender(Kind kind, platform::runtime::Runtime& runtime, const std::string& base) {
    if (kind == Kind::Ta) return std::make_unique<TAEventSender>(runtime, base);
    return std::make_unique<HttpEventSender>(runtime, base);
}

const char* pathOf(Op op) {
    switch (op) {
        case Op::Track:
            return "api/event/track";
        case Op::Batch:
            return "api/event/batch";
        case Op::Ping:
            return "api/event/ping";
    }
    // Reached only by a value outside the three enumerators. It keeps the function from ending
    // without a return value.
    return "";
}

// Gives the three operations one shape so that tests can loop over them. The batch carries two
// messages, so it can't be confused with a single send.
void start(IEventSender& sender, Op op, IEventSender::Callback callback) {
    switch (op) {
        case Op::Track:
            sender.send(message("ID-1"), std::move(callback));
            break;
        case Op::Batch:
            sender.sendBatch(EventMessageBatch{{message("ID-1"), message("ID-2")}, "2026-01-01"}, std::move(callback));
            break;
        case Op::Ping:
            sender.sendPing(std::move(callback));
            break;
    }
}

/// The words one request's callback and its sender's events received.
struct Heard {
    // Callback words and event words are kept apart, since one request reports through both and
    // each should receive its word exactly once.
    std::vector<std::string> callbacks;
    std::vector<std::string> events;
};

// The listeners hold a reference to heard, so it must live as long as the sender can still
// dispatch.
void listen(IEventSender& sender, Heard& heard) {
    for (const auto word : {IEventSender::COMPLETE, IEventSender::SERVER_DECLINE, IEventSender::ERROR})
        sender.addEventListener(word, [&heard](platform::events::Event& e) { heard.events.push_back(e.type()); });
}

// Several requests may share one Heard, and their words then appear in the order of the answers.
// It is captured by reference and has to outlive the requests.
IEventSender::Callback into(Heard& heard) {
    return [&heard](const std::string& word) { heard.callbacks.push_back(word); };
}

HttpResponse reply(HttpOutcome outcome, int status, std::string body = "{}") {
    HttpResponse r;
    r.outcome = outcome;
    r.status = status;
    r.body = std::move(body);
    return r;
}

TEST(HttpDelivery, EveryOutcomeGivesOneWordForEachEndpointOfBothSenders) {
    struct Row {
        const char* name;
        HttpResponse response;
        const char* word;
    };
    // Any completed 200, 201 or 204 is "complete", whatever the body holds. 400, 403 and 500 are
    // "server_decline", and the rest are "error". A 500 cut off in mid-body still declines, while
    // a 200 cut off is an error. The size cap is 64 * 1024 = 65,536 bytes: exactly that passes,
    // and one byte more is an error.
    const std::vector<Row> rows = {
        {"200", reply(HttpOutcome::Completed, 200), "complete"},
        {"201", reply(HttpOutcome::Completed, 201), "complete"},
        {"204 with no body", reply(HttpOutcome::Completed, 204, ""), "complete"},
        {"200 with a body that is not JSON", reply(HttpOutcome::Completed, 200, "\x01\xff<html>"), "complete"},
        {"400", reply(HttpOutcome::Completed, 400), "server_decline"},
        {"403", reply(HttpOutcome::Completed, 403), "server_decline"},
        {"500", reply(HttpOutcome::Completed, 500), "server_decline"},
        {"500 cut off in mid-body", reply(HttpOutcome::IoError, 500, ""), "server_decline"},
        {"404", reply(HttpOutcome::Completed, 404), "error"},
        {"401", reply(HttpOutcome::Completed, 401), "error"},
        {"502", reply(HttpOutcome::Completed, 502), "error"},
        {"503", reply(HttpOutcome::Completed, 503), "error"},
        {"a redirect, refused", reply(HttpOutcome::Completed, 302), "error"},
        {"304", reply(HttpOutcome::Completed, 304), "error"},
        {"no connection", reply(HttpOutcome::IoError, 0, ""), "error"},
        {"a time-out after a 200 status", reply(HttpOutcome::IoError, 200, ""), "error"},
        {"an oversized reply", reply(HttpOutcome::Completed, 200, std::string(64 * 1024 + 1, 'x')), "error"},
        {"a reply of exactly the cap", reply(HttpOutcome::Completed, 200, std::string(64 * 1024, 'x')), "complete"},
        {"a security refusal", reply(HttpOutcome::SecurityError, 0, ""), "error"},
    };
    // Two senders, three operations and 19 rows make 114 runs. Each gets a world of its own, so no
    // scripted reply or open request carries over.
    for (const Kind kind : {Kind::Sdk, Kind::Ta})
        for (const Op op : {Op::Track, Op::Batch, Op::Ping})
            for (const Row& row : rows) {
                SCOPED_TRACE(std::string(kind == Kind::Ta ? "TA " : "SDK ") + pathOf(op) + ", " + row.name);
                testing_support::ManualRuntime world;
                world.http->respond(std::string(kBase) + pathOf(op), row.response);
                auto sender = makeSender(kind, *world.runtime, kBase);
                Heard heard;
                listen(*sender, heard);
                start(*sender, op, into(heard));
                // The answer must not come before the call returns, or a caller could be
                // re-entered while still setting up.
                EXPECT_TRUE(heard.callbacks.empty()) << "answered inside the call";
                // More frames than an answer needs, so a word delivered twice would show up as a
                // second entry.
                for (int i = 0; i < 3; ++i) world.runtime->pumpFrame();
                EXPECT_EQ(heard.callbacks, std::vector<std::string>{row.word});
                EXPECT_EQ(heard.events, std::vector<std::string>{row.word});
                // An answered request must also leave the sender's own count, whatever its outcome
                // was.
                EXPECT_EQ(sender->requestsInFlight(), 0u);
            }
}

TEST(HttpDelivery, ARequestTheHttpLayerRefusesAnswersErrorOnALaterTurn) {
    // Plain http to an outside host, an empty base, a scheme that is not HTTP, and a base with no
    // scheme at all.
    for (const char* base : {"http://collector.example.com/", "", "ftp://collector.example.com/", "collector/"}) {
        SCOPED_TRACE(base);
        testing_support::ManualRuntime world;
        // The scripted reply is a success, so an "error" below can't have come from the script.
        world.http->respond("", reply(HttpOutcome::Completed, 200));
        HttpEventSender sender(*world.runtime, base);
        Heard heard;
        for (const Op op : {Op::Track, Op::Batch, Op::Ping}) start(sender, op, into(heard));
        // Even a refusal known at once is held back until a later turn, so callers see one order
        // of events for all failures.
        EXPECT_TRUE(heard.callbacks.empty());
        world.runtime->pumpFrame();
        EXPECT_EQ(heard.callbacks, (std::vector<std::string>{"error", "error", "error"}));
    }
}

/// A transport whose send fails at once.
class ThrowingTransport final : public platform::net::IHttpTransport {
public:
    // Throws before there is a request id or a completion to wait for, so the sender has to
    // produce the answer by itself.
    RequestId send(platform::net::HttpRequest, Completion) override { throw std::runtime_error("no handles"); }
    void cancel(RequestId) override {}
    void pump() override {}
    [[nodiscard]] std::size_t activeCount() const override { return 0; }
};

TEST(HttpDelivery, ATransportThatFailsToIssueStillAnswersErrorOnce) {
    platform::runtime::Runtime::Services services;
    services.http = std::make_unique<ThrowingTransport>();
    platform::runtime::Runtime runtime(std::move(services));
    HttpEventSender sender(runtime, kBase);
    Heard heard;
    listen(sender, heard);
    sender.send(message("ID-1"), into(heard));
    // The exception from the transport doesn't reach the caller of send. It arrives later as the
    // word "error", once to the callback and once as an event.
    EXPECT_TRUE(heard.callbacks.empty());
    for (int i = 0; i < 3; ++i) runtime.pumpFrame();
    EXPECT_EQ(heard.callbacks, std::vector<std::string>{"error"});
    EXPECT_EQ(heard.events, std::vector<std::string>{"error"});
}

TEST(HttpDelivery, EachOperationMakesItsRequest) {
    testing_support::ManualRuntime world;
    // No final "/": the path runs straight on.
    HttpEventSender sender(*world.runtime, "https://collector.test/v2");
    EventMessage odd = message("ID-1");
    // An empty name is still a name. Only a missing one is refused, as the test on empty input
    // shows.
    odd.eventName = "";
    // The first two escaped bytes form a valid é in UTF-8. 0xFF can't occur in UTF-8 at all, so a
    // strict JSON dump would throw on it.
    odd.payload["name"] = std::string("caf\xc3\xa9 \xff");
    sender.send(odd);
    sender.sendBatch(EventMessageBatch{{message("ID-2")}, "2026-01-01T00:00:00.000Z"});
    sender.sendPing();

    // No frame has been pumped, so the requests were handed to the transport during the calls
    // themselves.
    const auto& requests = world.http->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].url, "https://collector.test/v2api/event/track");
    EXPECT_EQ(requests[1].url, "https://collector.test/v2api/event/batch");
    EXPECT_EQ(requests[2].url, "https://collector.test/v2api/event/ping");
    EXPECT_EQ(requests[0].method, HttpMethod::Post);
    EXPECT_EQ(requests[1].method, HttpMethod::Post);
    EXPECT_EQ(requests[2].method, HttpMethod::Get);
    for (const auto& r : requests) {
        ASSERT_EQ(r.headers.size(), 1u);
        EXPECT_EQ(r.headers[0].name, "Content-Type");
        EXPECT_EQ(r.headers[0].value, "application/json");
        // The same 65,536 bytes that divide "complete" from "error" in the table of outcomes.
        EXPECT_EQ(r.maxBodyBytes, 64u * 1024u);
        EXPECT_FALSE(r.followRedirects);
    }
    // The empty name is sent; the byte that is not UTF-8 is replaced, not thrown over.
    const auto track = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(track["eventName"], "");
    EXPECT_EQ(track["eventId"], "ID-1");
    // The bytes ef bf bd are U+FFFD, the replacement character. The valid é before it must come
    // through unchanged.
    EXPECT_EQ(track["payload"]["name"], "caf\xc3\xa9 \xef\xbf\xbd");
    // The whole body is compared as text: -1 means no indentation, and the replace handler puts
    // U+FFFD where the default one would throw.
    EXPECT_EQ(requests[0].body, odd.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // A batch of one still goes to the batch endpoint, whole.
    const auto batch = nlohmann::json::parse(requests[1].body);
    ASSERT_EQ(batch["eventMessages"].size(), 1u);
    EXPECT_EQ(batch["eventMessages"][0]["eventId"], "ID-2");
    EXPECT_EQ(batch["sentTime"], "2026-01-01T00:00:00.000Z");
    EXPECT_TRUE(requests[2].body.empty());
}

// Bad input is the caller's mistake, so it is thrown inside the call. That differs from a failed
// request, which is answered later through the callback.
TEST(HttpDelivery, EmptyInputIsRefusedAtOnceWithoutARequestOrACallback) {
    struct Case {
        const char* name;
        std::function<void(IEventSender&, IEventSender::Callback)> call;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"no id",
         [](IEventSender& s, IEventSender::Callback cb) {
             EventMessage m = message("x");
             // Takes the id away altogether, which is not the same as an empty string.
             m.eventId.reset();
             s.send(m, std::move(cb));
         },
         "EventMessage must be not empty."},
        {"no name",
         [](IEventSender& s, IEventSender::Callback cb) {
             EventMessage m = message("x");
             m.eventName.reset();
             s.send(m, std::move(cb));
         },
         "EventMessage must be not empty."},
        {"an empty batch", [](IEventSender& s, IEventSender::Callback cb) { s.sendBatch({}, std::move(cb)); },
         "EventMessageBatch must be not empty."},
    };
    for (const Kind kind : {Kind::Sdk, Kind::Ta})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            testing_support::ManualRuntime world;
            auto sender = makeSender(kind, *world.runtime, kBase);
            Heard heard;
            try {
                c.call(*sender, into(heard));
                // Reached only if the call didn't throw. Without this line, a sender that accepted
                // the input could pass unnoticed.
                ADD_FAILURE() << "accepted";
            } catch (const EventCorruptedException& e) {
                EXPECT_STREQ(e.what(), c.text);
            }
            // Gives a late answer the chance to show itself before the checks that nothing was
            // requested or called.
            for (int i = 0; i < 2; ++i) world.runtime->pumpFrame();
            EXPECT_TRUE(world.http->requests().empty());
            EXPECT_TRUE(heard.callbacks.empty());
        }
}

TEST(HttpDelivery, RequestsInFlightTogetherEachGetTheirOwnWord) {
    testing_support::ManualRuntime world;
    HttpEventSender sender(*world.runtime, kBase);
    Heard first;
    Heard second;
    Heard third;
    // The reply for this address is scripted again between the two sends, before any frame runs.
    // Each request must keep the reply that was set when it was sent: 200 for the first and 500
    // for the second.
    world.http->respond(std::string(kBase) + "api/event/track", reply(HttpOutcome::Completed, 200));
    sender.send(message("ID-1"), into(first));
    world.http->respond(std::string(kBase) + "api/event/track", reply(HttpOutcome::Completed, 500));
    sender.send(message("ID-2"), into(second));
    // No reply is scripted for the ping address, and the expected word for it is "error".
    sender.sendPing(into(third));
    EXPECT_EQ(sender.requestsInFlight(), 3u);
    for (int i = 0; i < 3; ++i) world.runtime->pumpFrame();
    // Each request has its own Heard, so a word given to the wrong callback would show.
    EXPECT_EQ(first.callbacks, std::vector<std::string>{"complete"});
    EXPECT_EQ(second.callbacks, std::vector<std::string>{"server_decline"});
    EXPECT_EQ(third.callbacks, std::vector<std::string>{"error"});
}

TEST(HttpDelivery, WithoutACallbackTheWordIsStillDispatched) {
    testing_support::ManualRuntime world;
    world.http->respond(std::string(kBase) + "api/event/ping", reply(HttpOutcome::Completed, 403));
    TAEventSender sender(*world.runtime, kBase);
    Heard heard;
    listen(sender, heard);
    // The callback is optional. The event is then the only way the result is heard.
    sender.sendPing();
    world.runtime->pumpFrame();
    EXPECT_EQ(heard.events, std::vector<std::string>{"server_decline"});
}

TEST(HttpDelivery, ADroppedSenderCancelsItsRequestsAndCallsNothing) {
    testing_support::ManualRuntime world;
    world.http->respond(kBase, reply(HttpOutcome::Completed, 200));
    // Declared outside the block, because the callbacks refer to it and the frames below run after
    // the sender is gone.
    Heard heard;
    {
        HttpEventSender sender(*world.runtime, kBase);
        sender.send(message("ID-1"), into(heard));
        sender.sendPing(into(heard));
    }
    // Checked before any frame, so the cancelling has to happen in the destructor and not on a
    // later turn.
    EXPECT_EQ(world.http->activeCount(), 0u);
    for (int i = 0; i < 3; ++i) world.runtime->pumpFrame();
    EXPECT_TRUE(heard.callbacks.empty());
}

TEST(HttpDelivery, AnOwnerMayDropTheSenderFromItsAnswer) {
    testing_support::ManualRuntime world;
    world.http->respond(kBase, reply(HttpOutcome::Completed, 200));
    auto sender = std::make_unique<HttpEventSender>(*world.runtime, kBase);
    Heard heard;
    // From the callback: the second request in flight is cancelled with it.
    sender->send(message("ID-1"), [&](const std::string& word) {
        heard.callbacks.push_back(word);
        // This destroys the sender while it is still delivering the answer, so the delivery must
        // not touch the sender after the callback returns.
        sender.reset();
    });
    sender->send(message("ID-2"), into(heard));
    for (int i = 0; i < 3; ++i) world.runtime->pumpFrame();
    // One word only: ID-2 was in flight when the sender went away, and its callback must stay
    // silent.
    EXPECT_EQ(heard.callbacks, std::vector<std::string>{"complete"});

    // From a listener of the sender's event: the callback is not called on a dropped sender.
    auto other = std::make_unique<HttpEventSender>(*world.runtime, kBase);
    // The event is dispatched before the callback runs, so a listener can drop the sender in
    // between. The callback must then be skipped.
    other->addEventListener(IEventSender::COMPLETE, [&](platform::events::Event&) { other.reset(); });
    other->sendPing(into(heard));
    for (int i = 0; i < 3; ++i) world.runtime->pumpFrame();
    EXPECT_EQ(other, nullptr);
    // Still just the entry from the first half, so the ping added nothing.
    EXPECT_EQ(heard.callbacks, std::vector<std::string>{"complete"});
}

TEST(HttpDelivery, TheTaSenderNamesItselfInATraceOnEachSendAndBatch) {
    testing_support::ManualRuntime world;
    // In place before the sender is made, so no line is missed.
    platform::trace::TraceCapture trace;
    TAEventSender sender(*world.runtime, kBase);
    sender.send(message("ID-1"));
    sender.sendBatch(EventMessageBatch{{message("ID-2")}, std::nullopt});
    sender.sendPing();
    int named = 0;
    int bodies = 0;
    for (const auto& line : trace.lines()) {
        named += line.find("TAEventSender") != std::string::npos ? 1 : 0;
        bodies += line.find("\"eventId\"") != std::string::npos ? 1 : 0;
    }
    // Three operations but two lines: the ping is not traced under this name. The counters go up
    // once per line, however often the text occurs in it.
    EXPECT_EQ(named, 2);
    EXPECT_EQ(bodies, 2);
}

}  // namespace
