// The tracking factory and the multi-provider sender over the in-process provider fakes: which senders exist,
// what each call hands on and answers, refused input, and the own service failing under the queue worker.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/Extensions.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/net/FakeHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/AirMultipleProvidersSender.hpp"
#include "services/analytics/TrackingFactory.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/DebugEventLogger.hpp"
#include "services/analytics/sdk/EventCorruptedException.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/QueueWorker.hpp"
#include "support/RecordingHitSink.hpp"
#include "support/RecordingMobileAnalytics.hpp"
#include "support/RecordingOfferWall.hpp"
#include "support/TempFolderTest.hpp"

namespace {

using namespace services::analytics;
using sdk::EventCorruptedException;
using sdk::EventMessage;
using sdk::EventMessageBatch;
using sdk::IEventSender;
using testing_support::RecordingHitSink;
using testing_support::RecordingMobileAnalytics;
using testing_support::RecordingOfferWall;

// Both addresses end in a slash, because the expected URLs append paths such as api/event/track
// directly. They differ, so a request's URL tells which one was used.
constexpr const char* kOwnServer = "https://collector.test/own/";
constexpr const char* kDefaultServer = "https://collector.test/default/";

// Everything is off by default, so a test names only the providers it turns on, as in {.gam =
// true}.
struct Switches {
    bool ga = false;
    bool tj = false;
    bool ta = false;
    bool gam = false;
};

// The provider records are filled in for switched-off providers too; the flags alone decide which
// senders are made. An empty ownServer is accepted and leads to the default address.
std::shared_ptr<const AnalyticConfiguration> configuration(
    Switches on, std::string ownServer = kOwnServer,
    const ValidationOptions& validation = ValidationOptions::Silent()) {
    return std::make_shared<AnalyticConfiguration>(
        on.ga, GAInfo("game.test", "UA-TEST-1"), on.tj, TapjoyInfo("tj-key", {{"sandbox", true}}), on.ta,
        TAInfo(SessionInfo{"1.0", "app-1", "host-1"}, std::move(ownServer), validation), on.gam, GAMInfo("MO-TEST-1"));
}

/// A message with one event for every provider.
EventMessage message(const std::optional<std::string>& id, const std::optional<std::string>& name = "Custom") {
    // std::nullopt as id or name gives the incomplete message that the sender has to refuse.
    EventMessage m;
    m.eventId = id;
    m.eventName = name;
    // Each record is stored as JSON text in a string under the provider's key, not as a nested
    // object.
    m.payload["gaEvent"] = R"({"category":"c","action":"a","label":null,"value":null})";
    m.payload["gamEvent"] = R"({"category":"c","action":"a","label":null,"value":null,"params":null})";
    m.payload["tjEvent"] = R"({"name":"n","category":"c","param1":null,"param2":null,"values":null})";
    return m;
}

// Sets up a runtime whose clock, HTTP transport and provider extensions are under the test's
// control. Manual time moves only through clock->advance(), and HTTP replies arrive while frames
// are pumped.
class DispatchTest : public e2e_test::TempFolderTest {
protected:
    void SetUp() override {
        // Has to run first, as dir_ from the base fixture is used below for the private files.
        TempFolderTest::SetUp();
        platform::runtime::Runtime::Services services;
        auto ownedClock = std::make_unique<platform::time::ManualClock>();
        // The raw pointer is taken before the move: the runtime owns the clock afterwards, but the
        // test still has to steer it. The HTTP fake is handled the same way.
        clock = ownedClock.get();
        services.clock = std::move(ownedClock);
        auto ownedHttp = std::make_unique<platform::net::FakeHttpTransport>();
        http = ownedHttp.get();
        services.http = std::move(ownedHttp);
        services.privateFiles = std::make_unique<platform::files::PrivateFiles>(dir_);
        runtime = std::make_unique<platform::runtime::Runtime>(std::move(services));
        auto& extensions = runtime->extensions();
        // The factories read the fixture's member when they are called and hand out the same
        // recorder each time, so one object holds everything that was sent.
        extensions.setMobileAnalytics([this](platform::runtime::Runtime&) { return mobile; });
        extensions.setOfferWall([this](platform::runtime::Runtime&) { return offerWall; });
        extensions.setWebTrackerHits([this](platform::runtime::Runtime&) { return hits; });
    }

    // Returns a sender that is ready for use. initialize() is a separate step that the constructor
    // does not take over.
    std::shared_ptr<AirMultipleProvidersSender> sender(Switches on, std::string ownServer = kOwnServer) {
        auto made = std::make_shared<AirMultipleProvidersSender>(*runtime, configuration(on, std::move(ownServer)),
                                                                 kDefaultServer);
        made->initialize();
        return made;
    }

    /// Provider hand-overs seen so far: offer-wall events, web hits, mobile hits.
    [[nodiscard]] std::vector<std::size_t> seen() const {
        std::size_t events = 0;
        // call[0] is the name of the recorded call. Only trackEvent counts as a hand-over, so
        // other recorded offer-wall calls do not change the number.
        for (const auto& call : offerWall->calls) events += call[0] == "trackEvent" ? 1 : 0;
        return {events, hits->hits.size(), mobile->hits.size()};
    }

    // Both pointers refer to objects owned by the runtime and are valid only while it lives.
    platform::time::ManualClock* clock = nullptr;
    platform::net::FakeHttpTransport* http = nullptr;
    std::unique_ptr<platform::runtime::Runtime> runtime;
    std::shared_ptr<RecordingMobileAnalytics> mobile = std::make_shared<RecordingMobileAnalytics>();
    std::shared_ptr<RecordingOfferWall> offerWall = std::make_shared<RecordingOfferWall>();
    std::shared_ptr<RecordingHitSink> hits = std::make_shared<RecordingHitSink>();
};

// With the mobile provider alone there is no network reply to wait for, so the callback runs
// inside send(), sendBatch() and sendPing().
TEST_F(DispatchTest, TheShippedConfigurationAnswersCompleteBeforeItReturns) {
    TrackingFactory factory(*runtime, configuration({.gam = true}), std::string(kDefaultServer));
    const auto made = factory.createEventSender();
    ASSERT_NE(std::dynamic_pointer_cast<AirMultipleProvidersSender>(made), nullptr);  // Silent: no debug logger

    std::vector<std::string> words;
    // Appends each word, so an unwanted second answer would show up as an extra entry.
    auto into = [&words](const std::string& word) { words.push_back(word); };
    made->send(message("ID-1"), into);
    EXPECT_EQ(words, std::vector<std::string>{"complete"});
    EXPECT_EQ(mobile->hits.size(), 1u);
    // A batch is one call with one answer, but each message in it makes its own hit: 1 + 2 = 3.
    made->sendBatch(EventMessageBatch{{message("ID-2"), message("ID-3")}, std::nullopt}, into);
    EXPECT_EQ(words, (std::vector<std::string>{"complete", "complete"}));
    EXPECT_EQ(mobile->hits.size(), 3u);
    made->sendPing(into);
    EXPECT_EQ(words.size(), 3u);
    EXPECT_EQ(words.back(), "complete");
    // There is one entry after three calls: the service is asked for once with its id and then
    // used again.
    EXPECT_EQ(mobile->services, std::vector<std::string>{"MO-TEST-1"});
    EXPECT_TRUE(http->requests().empty());
}

// The trace lines come in the order of creation: TA, GA, Tapjoy, GAM. GAM alone leaves a line when
// it is switched off.
TEST_F(DispatchTest, EachSwitchMakesItsSenderInOrder) {
    struct Row {
        Switches on;
        std::vector<std::string> traces;
    };
    const std::vector<Row> rows = {
        {{}, {"--- GAM Sender not created ---"}},
        {{.gam = true}, {"--- GAM Sender created ---"}},
        {{.ga = true, .tj = true, .ta = true, .gam = true},
         {"--- TA Sender created ---", "--- GA Sender created ---", "--- Tapjoy Sender created ---",
          "--- GAM Sender created ---"}},
        {{.ga = true, .tj = true},
         {"--- GA Sender created ---", "--- Tapjoy Sender created ---", "--- GAM Sender not created ---"}},
    };
    for (const auto& row : rows) {
        // Opened before the sender is made, since the lines are written while sender() runs.
        platform::trace::TraceCapture capture;
        const auto made = sender(row.on);
        std::vector<std::string> traces;
        for (const auto& line : capture.lines())
            if (line.find(" Sender ") != std::string::npos) traces.push_back(line);
        EXPECT_EQ(traces, row.traces);
        // The accessor of a switched-off provider gives null, so callers have to check it before
        // use.
        EXPECT_EQ(made->gaSender() != nullptr, row.on.ga);
        EXPECT_EQ(made->tjSender() != nullptr, row.on.tj);
        EXPECT_EQ(made->taSender() != nullptr, row.on.ta);
        EXPECT_EQ(made->gamSender() != nullptr, row.on.gam);
    }
}

// A caller that waits for the callback, such as the queue worker, gets its answer even when no
// provider is left to do any work.
TEST_F(DispatchTest, WithEverythingOffItStillAnswersCompleteAndNothingGoesOut) {
    const auto made = sender({});
    std::vector<std::string> words;
    made->send(message("ID-1"), [&words](const std::string& word) { words.push_back(word); });
    made->sendBatch(EventMessageBatch{{message("ID-2")}, std::nullopt},
                    [&words](const std::string& word) { words.push_back(word); });
    EXPECT_EQ(words, (std::vector<std::string>{"complete", "complete"}));
    EXPECT_EQ(seen(), (std::vector<std::size_t>{0, 0, 0}));
    // A few frames give a deferred request the chance to appear; a check straight after the calls
    // could miss it.
    for (int i = 0; i < 3; ++i) runtime->pumpFrame();
    EXPECT_TRUE(http->requests().empty());
}

// With the own service on, its reply decides when the callback runs. The other providers have had
// the message by then.
TEST_F(DispatchTest, EveryProviderGetsTheMessageAndTheOwnServiceAnswers) {
    const auto made = sender({.ga = true, .tj = true, .ta = true, .gam = true});
    http->respond(std::string(kOwnServer) + "api/event/track",
                  platform::net::HttpResponse{platform::net::HttpOutcome::Completed, 200, {}, "{}"});
    std::vector<std::string> words;
    made->send(message("ID-1"), [&words](const std::string& word) { words.push_back(word); });
    EXPECT_EQ(seen(), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_TRUE(words.empty());  // the own service answers later
    // Pumps at most three frames and stops once the answer is there, so a missing answer fails the
    // test instead of hanging it.
    for (int i = 0; i < 3 && words.empty(); ++i) runtime->pumpFrame();
    EXPECT_EQ(words, std::vector<std::string>{"complete"});
    // Only the own service uses this transport; the other providers end in their recorders.
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].url, std::string(kOwnServer) + "api/event/track");
}

// The request is already on record when send() returns, so no frame has to be pumped before its
// URL is read.
TEST_F(DispatchTest, WithoutItsOwnAddressTheOwnServiceUsesTheDefaultOne) {
    const auto made = sender({.ta = true}, "");
    made->send(message("ID-1"));
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_EQ(http->requests()[0].url, std::string(kDefaultServer) + "api/event/track");
}

// The input is checked once, ahead of all providers, so a refused message cannot reach some of
// them and miss the others.
TEST_F(DispatchTest, EmptyInputIsRefusedBeforeAnySenderSeesIt) {
    // One sender serves all rows, so the zero counts also show that an earlier refusal left
    // nothing behind.
    const auto made = sender({.ga = true, .tj = true, .ta = true, .gam = true});
    struct Row {
        const char* what;
        std::function<void(IEventSender&, IEventSender::Callback)> call;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"no id", [](IEventSender& s, IEventSender::Callback c) { s.send(message(std::nullopt), c); },
         "EventMessage must be not empty."},
        {"no name", [](IEventSender& s, IEventSender::Callback c) { s.send(message("ID-1", std::nullopt), c); },
         "EventMessage must be not empty."},
        {"empty batch", [](IEventSender& s, IEventSender::Callback c) { s.sendBatch(EventMessageBatch{}, c); },
         "EventMessageBatch must be not empty."},
    };
    for (const auto& row : rows) {
        bool called = false;
        // A try block rather than EXPECT_THROW, because the text and the index of the exception
        // are checked too. ADD_FAILURE covers the path on which nothing is thrown.
        try {
            row.call(*made, [&called](const std::string&) { called = true; });
            ADD_FAILURE() << row.what << ": accepted";
        } catch (const EventCorruptedException& e) {
            EXPECT_STREQ(e.what(), row.text) << row.what;
            // index is 0 for a single message and also for the empty batch, which has no element
            // at that position.
            EXPECT_EQ(e.index, 0) << row.what;
        }
        // A refusal is reported by the exception alone, so a caller that only waits for the
        // callback would never hear of it.
        EXPECT_FALSE(called) << row.what;
        EXPECT_EQ(seen(), (std::vector<std::size_t>{0, 0, 0})) << row.what;
        EXPECT_TRUE(http->requests().empty()) << row.what;
    }
}

// An exception from a provider leaves send() unchanged. It is not turned into an error word, and
// providers later in the order are not reached.
TEST_F(DispatchTest, AProviderErrorEndsTheCallWithoutAnAnswer) {
    class ThrowingOfferWall final : public platform::ext::offerwall::UnsupportedOfferWallExtension {
    public:
        void trackEvent(const std::optional<std::string>&, const std::optional<std::string>&,
                        const std::optional<std::string>&, const std::optional<std::string>&,
                        const nlohmann::ordered_json&) override {
            throw std::runtime_error("offer wall down");
        }
    };
    // Done before the sender is made, so it gets this extension whether it asks for it at
    // initialisation or at the first event.
    runtime->extensions().setOfferWall(
        [](platform::runtime::Runtime&) { return std::make_shared<ThrowingOfferWall>(); });
    const auto made = sender({.tj = true, .gam = true});
    bool called = false;
    EXPECT_THROW(made->send(message("ID-1"), [&called](const std::string&) { called = true; }), std::runtime_error);
    EXPECT_FALSE(called);
    EXPECT_TRUE(mobile->hits.empty());  // the offer wall goes first
}

// Built directly and not through the fixture's sender(), which would call initialize().
TEST_F(DispatchTest, UsedBeforeInitializeItRefuses) {
    AirMultipleProvidersSender made(*runtime, configuration({.gam = true}), kDefaultServer);
    EXPECT_THROW(made.send(message("ID-1")), std::logic_error);
    // The refused call must not have opened the mobile service on its way either.
    EXPECT_TRUE(mobile->services.empty());
}

TEST_F(DispatchTest, TheFactoryNeedsTheOwnServiceRecordAndLogsInDebug) {
    // The own service is switched off here, yet its missing record alone makes the factory's
    // constructor throw. A mobile-only configuration therefore still has to carry a TAInfo.
    auto withoutOwnRecord = std::make_shared<AnalyticConfiguration>(false, std::nullopt, false, std::nullopt, false,
                                                                    std::nullopt, true, GAMInfo("MO-TEST-1"));
    EXPECT_THROW(TrackingFactory(*runtime, withoutOwnRecord), std::invalid_argument);

    // RaiseErrors makes the factory wrap the sender in the debug logger, while Silent returns the
    // plain multi-provider sender.
    TrackingFactory factory(*runtime, configuration({.gam = true}, kOwnServer, ValidationOptions::RaiseErrors()));
    const auto made = factory.createEventSender();
    EXPECT_NE(std::dynamic_pointer_cast<sdk::DebugEventLogger>(made), nullptr);
    std::vector<std::string> words;
    // The logger passes on both directions: the hit reaches the recorder and the word reaches the
    // caller.
    made->send(message("ID-1"), [&words](const std::string& word) { words.push_back(word); });
    EXPECT_EQ(words, std::vector<std::string>{"complete"});
    EXPECT_EQ(mobile->hits.size(), 1u);
    // The log is read through a file system obtained from the same factory, so the logger and
    // createFileSystem() have to use the same place.
    EXPECT_TRUE(factory.createFileSystem()->loadData("log").has_value());
}

// A hand-over to the providers is neither undone nor remembered when the own service fails. The
// retry goes through the whole sender again, so each provider gets ID-1 once per attempt.
TEST_F(DispatchTest, WhenTheOwnServiceFailsTheWorkerRetriesAndTheProvidersSeeTheMessageAgain) {
    const auto made = sender({.ga = true, .tj = true, .ta = true, .gam = true});
    // Shared between the worker and the test: its offline flag is where the failed request becomes
    // visible.
    auto environment =
        std::make_shared<sdk::AirEnvironment>(SessionInfo{"1.0", "app-1", "host-1"}, runtime->privateFiles(),
                                              runtime->ids(), sdk::AirEnvironment::DeviceFacts{});
    auto queue = std::make_shared<sdk::MemoryQueue>();
    sdk::QueueWorker worker(*runtime, queue, made, environment, Settings(100, 20, 5, std::nullopt));
    auto queued = std::make_shared<EventMessage>(message("ID-1"));
    queue->enqueue(queued);

    worker.sendEvents();  // no reply scripted: the own service's request fails
    // The providers have the message before the own service's failure is known.
    EXPECT_EQ(seen(), (std::vector<std::size_t>{1, 1, 1}));
    // The failure arrives with a frame and not with the send, so the loop waits for the flag, for
    // three frames at most.
    for (int i = 0; i < 3 && !environment->isOffline(); ++i) runtime->pumpFrame();
    EXPECT_TRUE(environment->isOffline());
    // The message has to stay queued after a failure, or there would be nothing left to retry.
    EXPECT_EQ(queue->count(), 1);

    clock->advance(60000);  // the offline check pings; the multi-provider sender answers at once
    // Moving the clock fires nothing by itself; due timers run in this call. No frame is needed,
    // because the ping is answered without the network.
    runtime->timers().advance();
    EXPECT_FALSE(environment->isOffline());
    // Scripted under the base address without a path, and it still answers the request that the
    // worker makes below that address.
    http->respond(std::string(kOwnServer),
                  platform::net::HttpResponse{platform::net::HttpOutcome::Completed, 200, {}, "{}"});
    worker.sendEvents();
    // The counts add up over both attempts: 1 + 1 = 2 for each provider.
    EXPECT_EQ(seen(), (std::vector<std::size_t>{2, 2, 2}));
    // The message leaves the queue when the own service's answer arrives, which again takes a
    // frame.
    for (int i = 0; i < 3 && queue->count() > 0; ++i) runtime->pumpFrame();
    EXPECT_EQ(queue->count(), 0);
}

// After a declined batch the worker sends its messages one at a time. The providers have no part
// in that decision and get each message in both rounds.
TEST_F(DispatchTest, ABatchTheOwnServiceDeclinesIsResentMessageByMessageAndTheProvidersSeeThemAgain) {
    const auto made = sender({.ta = true, .gam = true});
    auto environment =
        std::make_shared<sdk::AirEnvironment>(SessionInfo{"1.0", "app-1", "host-1"}, runtime->privateFiles(),
                                              runtime->ids(), sdk::AirEnvironment::DeviceFacts{});
    auto queue = std::make_shared<sdk::MemoryQueue>();
    sdk::QueueWorker worker(*runtime, queue, made, environment, Settings(100, 20, 5, std::nullopt));
    queue->enqueue(std::make_shared<EventMessage>(message("ID-1")));
    queue->enqueue(std::make_shared<EventMessage>(message("ID-2")));
    // The batch path answers 400 and the track path below answers 200, so the queue can empty only
    // through single sends.
    http->respond(std::string(kOwnServer) + "api/event/batch",
                  platform::net::HttpResponse{platform::net::HttpOutcome::Completed, 400, {}, "{}"});
    http->respond(std::string(kOwnServer) + "api/event/track",
                  platform::net::HttpResponse{platform::net::HttpOutcome::Completed, 200, {}, "{}"});

    worker.sendEvents();
    // One hit for each message in the batch, made before the own service's refusal has arrived.
    EXPECT_EQ(mobile->hits.size(), 2u);
    // These frames deliver the 400, so the next sendEvents() works on single messages.
    for (int i = 0; i < 3; ++i) runtime->pumpFrame();
    worker.sendEvents();
    // Two hits from the batch and two from the single sends.
    EXPECT_EQ(mobile->hits.size(), 4u);
    for (int i = 0; i < 3 && queue->count() > 0; ++i) runtime->pumpFrame();
    EXPECT_EQ(queue->count(), 0);
}

}  // namespace
