#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedRuntime.hpp"
#include "platform/ext/standin/StandInClient.hpp"
#include "platform/ext/standin/StandInLocalNotificationExtension.hpp"
#include "platform/ext/standin/StandInPushNotificationExtension.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using Json = nlohmann::ordered_json;
using platform::events::Event;
using platform::ext::ILocalNotificationExtension;
using platform::ext::IPushNotificationExtension;
using platform::ext::LocalNotificationEvent;
using platform::ext::PushNotificationExtensionEvent;
using platform::ext::standin::LocalNotificationStandInService;
using platform::ext::standin::PushNotificationStandInService;
using platform::ext::standin::StandInClient;
using platform::ext::standin::StandInLocalNotificationExtension;
using platform::ext::standin::StandInPushNotificationExtension;
using platform::net::HttpOutcome;
using platform::net::HttpResponse;
using platform::runtime::Runtime;
using platform::trace::TraceCapture;

using ext_test::kAddress;

/// A runtime on the manual clock, with a scriptable transport.
struct StandIns : ::testing::Test, ext_test::ScriptedRuntime {
    // Lives as long as the fixture, so traced() also finds lines from an extension the test has
    // already destroyed.
    TraceCapture traces;

    // The clock moves before the three frames, so work that has just fallen due runs in them, and
    // an answer that needs a further turn still gets one.
    void advance(double ms) {
        clock->advance(ms);
        frames();
    }
    // Matches any part of a line. The tests use it both ways: to find an expected message and to
    // show that a token was not written.
    [[nodiscard]] bool traced(const std::string& part) const {
        for (const auto& line : traces.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

// The two vectors grow together, so titles[i] and extras[i] belong to the same arrival. The
// listener keeps a pointer to this object, which must therefore stay in place for as long as the
// extension may still send events.
struct Arrivals {
    std::vector<std::string> titles;
    std::vector<Json> extras;
    void listen(ILocalNotificationExtension& ext) {
        ext.addEventListener(ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, [this](Event& e) {
            // An unchecked cast: it holds only while ARRIVED_WHILE_RUNNING is sent as a
            // LocalNotificationEvent.
            auto& n = static_cast<LocalNotificationEvent&>(e);
            titles.push_back(n.title());
            extras.push_back(n.extra());
        });
    }
};

TEST_F(StandIns, LocalNotificationArrivesWhenDueAndNeverInsideACall) {
    // The test keeps its own share of the service, so it can read the pending notifications and
    // the badge directly instead of through events.
    auto service = std::make_shared<LocalNotificationStandInService>(runtime->clock());
    StandInLocalNotificationExtension ext(*runtime, service);
    Arrivals arrivals;
    arrivals.listen(ext);
    EXPECT_TRUE(ext.isSupported());
    ext.registerForNotifications();
    // The delay is in seconds: 172800 is two days. The id is repeated in the extra data, which is
    // how the arrival is recognised below.
    ext.scheduleNotification(5561, 172800, "Come back", "Come back", "", {{"id", 5561}});
    ext.scheduleNotification(7, 10, "cancelled", "m", "", {{"id", 7}});
    // Schedule and cancel are both issued before any frame runs, so they have to take effect in
    // call order: of the two notifications just one is left.
    ext.cancelNotification(7);
    ext.setBadgeNumber(3);
    frames();
    EXPECT_EQ(service->notifications().size(), 1u);
    EXPECT_EQ(service->badge(), 3);

    // Two days pass on the wall clock (moving the frame clock as far would make the null audio device mix them).
    clock->setWallStart(clock->wallClockMs() - static_cast<std::int64_t>(clock->nowMs()) + 172800LL * 1000 - 1000);
    // Wall time minus elapsed time gives the wall clock's start, which was moved on by 172,800,000
    // - 1,000 ms. The notification is now one second short of due, so these frames must bring
    // nothing.
    frames();
    EXPECT_TRUE(arrivals.titles.empty());
    // The first step uses up the missing second. The other two would expose a second delivery,
    // because the whole list of titles is compared.
    for (int second = 0; second < 3; ++second) advance(1000);
    ASSERT_EQ(arrivals.titles, std::vector<std::string>{"Come back"});
    EXPECT_EQ(arrivals.extras[0], (Json{{"id", 5561}}));
    // Delivery also takes the notification off the service's pending list.
    EXPECT_TRUE(service->notifications().empty());

    // One scheduled a second ahead arrives on a later frame, not in the call.
    ext.scheduleNotification(9, 0, "now", "m", "", Json::object());
    EXPECT_EQ(arrivals.titles.size(), 1u);
    advance(1000);
    EXPECT_EQ(arrivals.titles.back(), "now");
}

TEST_F(StandIns, LocalModeKeepsItsStateInTheStoreAndDropsWhatFellDueWhileClosed) {
    auto& sharedStore = runtime->sharedObjects();  // in memory, kept across the two extensions
    {
        // The inner scope destroys this extension, so the second one below can know of the
        // notifications only through the store.
        StandInLocalNotificationExtension ext(*runtime, "local");
        ext.registerForNotifications();
        ext.scheduleNotification(5561, 10, "soon", "m", "", {{"id", 5561}});
        ext.scheduleNotification(5562, 604800, "later", "m", "", {{"id", 5562}});
        frames();
    }
    const auto object = sharedStore.getLocal(StandInClient::STORE_NAME);
    const auto* kept = std::get_if<std::string>(object->get(LocalNotificationStandInService::NAME));
    // get_if gives null when the value is missing or is not a string, so this has to stop the test
    // before kept is dereferenced.
    ASSERT_NE(kept, nullptr);
    const Json state = Json::parse(*kept);
    ASSERT_EQ(state["notifications"].size(), 2u);
    // What is stored is the due moment on the wall clock, not the remaining delay: now +
    // 604,800,000 ms for a week. A restart therefore does not begin the wait again.
    EXPECT_EQ(state["notifications"][1]["fireAtMs"], clock->wallClockMs() + 604800LL * 1000);
    EXPECT_EQ(kept->find("token"), std::string::npos);

    // Moves the clock without pumping a frame. Sixty seconds pass the 10-second delay of 5561 but
    // leave 5562 almost its whole week.
    clock->advance(60'000);  // closed meanwhile: 5561 fell due
    StandInLocalNotificationExtension again(*runtime, "local");
    Arrivals arrivals;
    // Listening starts before registration, so a late delivery of 5561 would be recorded.
    arrivals.listen(again);
    again.registerForNotifications();
    frames();
    EXPECT_TRUE(traced("notification 5561 fell due while the game was closed and is dropped"));
    // One more second shows that 5561 is gone and not merely put off to a later check.
    advance(1000);
    EXPECT_TRUE(arrivals.titles.empty());
    // Looks the value up again, because kept was obtained before the second extension rewrote the
    // state.
    const Json after = Json::parse(std::get<std::string>(*object->get(LocalNotificationStandInService::NAME)));
    ASSERT_EQ(after["notifications"].size(), 1u);
    EXPECT_EQ(after["notifications"][0]["id"], 5562);
}

TEST_F(StandIns, DamagedStoredStateStartsAfresh) {
    const auto object = runtime->sharedObjects().getLocal(StandInClient::STORE_NAME);
    // The broken JSON is in the store before the extension exists, so it is the first state the
    // extension finds.
    object->set(LocalNotificationStandInService::NAME, std::string("{not json"));
    StandInLocalNotificationExtension ext(*runtime, "local");
    ext.registerForNotifications();
    frames();
    EXPECT_TRUE(traced("is damaged"));
    // The damage is reported but does not carry over into the registration, which leaves no
    // failure in the trace.
    EXPECT_FALSE(traced("failed"));
}

// One record for three event types, so the order between different types can be checked too.
// types[i] and data[i] describe the same event.
struct PushEvents {
    std::vector<std::string> types;
    std::vector<PushNotificationExtensionEvent::Data> data;
    void listen(IPushNotificationExtension& ext) {
        for (auto type :
             {IPushNotificationExtension::TOKEN_REGISTERED, IPushNotificationExtension::TOKEN_REGISTRATION_FAILED,
              IPushNotificationExtension::NOTIFICATION_RECEIVED})
            ext.addEventListener(type, [this](Event& e) {
                // Type and data are copied out, as the event itself need not outlive the listener
                // call.
                types.push_back(e.type());
                data.push_back(static_cast<PushNotificationExtensionEvent&>(e).data());
            });
    }
};

TEST_F(StandIns, PushRegistersThenFetchesQueuedMessagesAtOnceAndEveryMinute) {
    auto service = std::make_shared<PushNotificationStandInService>(runtime->clock());
    // Queued before the extension registers, so it has to come from the fetch that follows
    // registration. The payload is 65,536 characters long.
    service->queueMessage({"notification", std::string(64 * 1024, 'p'), 1, "first"});
    StandInPushNotificationExtension ext(*runtime, service);
    PushEvents events;
    events.listen(ext);
    EXPECT_TRUE(ext.isSupported());
    EXPECT_TRUE(ext.areNotificationsAvailable());
    ext.initOneSignal("app-id", "123456789012", true);
    ext.setTags({{"level", "3"}});
    // Neither call may send an event from inside itself; the first ones appear once frames run.
    EXPECT_TRUE(events.types.empty());
    frames();
    ASSERT_EQ(events.types.size(), 2u);
    EXPECT_EQ(events.types[0], IPushNotificationExtension::TOKEN_REGISTERED);
    // The service makes up this token, so the test can check its length but not its value.
    EXPECT_GE(events.data[0].token.size(), 32u);
    EXPECT_EQ(events.types[1], IPushNotificationExtension::NOTIFICATION_RECEIVED);
    EXPECT_EQ(events.data[1].payload.size(), 64u * 1024);  // raw: the manager cuts it
    EXPECT_EQ(events.data[1].title, "first");
    EXPECT_EQ(service->registration()->appId, "app-id");
    EXPECT_EQ(service->tags(), (Json{{"level", "3"}}));

    // The first fetch is over by now, so this message waits for the next poll: nothing at 59,000
    // ms, delivered when the further 1,000 ms complete the minute.
    service->queueMessage({"notification", "second", 0, "second"});
    advance(59'000);
    EXPECT_EQ(events.types.size(), 2u);
    advance(1'000);
    ASSERT_EQ(events.types.size(), 3u);
    EXPECT_EQ(events.data[2].payload, "second");
    EXPECT_FALSE(traced(events.data[0].token));
}

TEST_F(StandIns, PushRegistrationRefusedByTheServiceFailsOnALaterTurn) {
    auto service = std::make_shared<PushNotificationStandInService>(runtime->clock());
    StandInPushNotificationExtension ext(*runtime, service);
    PushEvents events;
    events.listen(ext);
    ext.initOneSignal("", "1", true);
    frames();
    ASSERT_EQ(events.types,
              std::vector<std::string>{std::string(IPushNotificationExtension::TOKEN_REGISTRATION_FAILED)});
    // The service's refusal status reaches the listener as text in errorId.
    EXPECT_EQ(events.data[0].errorId, "400");
    EXPECT_FALSE(events.data[0].errorMessage.empty());
}

TEST_F(StandIns, OverHttpsEachFaultEndsInAFailureOnALaterTurn) {
    struct Fault {
        const char* what;
        HttpResponse response;
    };
    auto completed = [](int status, std::string body) {
        HttpResponse r;
        r.outcome = HttpOutcome::Completed;
        r.status = status;
        r.body = std::move(body);
        return r;
    };
    HttpResponse down;
    down.outcome = HttpOutcome::IoError;
    down.errorText = "Couldn't connect to server";
    HttpResponse redirect;
    redirect.outcome = HttpOutcome::IoError;
    redirect.errorText = "redirect refused";
    // The faults fall into three groups: the transport gives no reply, the reply has an error
    // status, or a 200 reply has an unusable body. The oversized body is valid JSON with a token,
    // but its padding alone is 307,200 bytes, above the 262,144-byte limit set on requests.
    const std::vector<Fault> faults = {
        {"down", down},
        {"redirect", redirect},
        {"500", completed(500, R"({"error":"boom"})")},
        {"503 html", completed(503, "<html>Service Unavailable</html>")},
        {"truncated", completed(200, R"({"tok)")},
        {"empty", completed(200, "")},
        {"wrong kind", completed(200, "[1,2]")},
        {"token of the wrong type", completed(200, R"({"token":7})")},
        {"oversized", completed(200, "{\"token\":\"x\",\"pad\":\"" + std::string(300 * 1024, 'x') + "\"}")},
        {"401", completed(401, R"({"error":"expired"})")},
    };
    for (const Fault& fault : faults) {
        // Drops the previous fault's answer to the same address, so each round meets just its own.
        http->clearResponses();
        http->respond(std::string(kAddress) + "/pushNotifications/signIn", fault.response);
        StandInPushNotificationExtension ext(*runtime, kAddress);
        PushEvents events;
        events.listen(ext);
        ext.initOneSignal("app", "1", true);
        EXPECT_TRUE(events.types.empty()) << fault.what;
        frames();
        ASSERT_EQ(events.types.size(), 1u) << fault.what;
        EXPECT_EQ(events.types[0], IPushNotificationExtension::TOKEN_REGISTRATION_FAILED) << fault.what;
        EXPECT_FALSE(events.data[0].errorId.empty()) << fault.what;
        EXPECT_FALSE(events.data[0].errorMessage.empty()) << fault.what;
        advance(61'000);  // no poll after a failed registration
        EXPECT_EQ(events.types.size(), 1u) << fault.what;
    }
}

TEST_F(StandIns, OverHttpsRequestsCarryTheTokenAndTheCaps) {
    respond("/pushNotifications/signIn", 200, R"({"token":"tok-123456","expiresInSeconds":3600})");
    respond("/pushNotifications/messages", 200,
            R"({"messages":[{"notificationType":"notification","payload":"{\"a\":1}","badge":0,"title":"hi"}]})");
    // The address is given with a trailing slash here; the URLs checked below show that it is not
    // doubled.
    StandInPushNotificationExtension ext(*runtime, std::string(kAddress) + "/");
    PushEvents events;
    events.listen(ext);
    ext.initOneSignal("app", "42", true);
    frames();
    ASSERT_EQ(events.types.size(), 2u);
    EXPECT_EQ(events.data[0].token, "tok-123456");
    EXPECT_EQ(events.data[1].payload, "{\"a\":1}");

    const auto& requests = http->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, std::string(kAddress) + "/pushNotifications/signIn");
    EXPECT_EQ(Json::parse(requests[0].body), (Json{{"appId", "app"}, {"projectNumber", "42"}}));
    // There is no token before the sign-in has been answered, so this request goes out without an
    // Authorization header.
    EXPECT_TRUE(requests[0].headers.empty());
    EXPECT_EQ(requests[1].url, std::string(kAddress) + "/pushNotifications/messages");
    ASSERT_EQ(requests[1].headers.size(), 1u);
    EXPECT_EQ(requests[1].headers[0].name, "Authorization");
    EXPECT_EQ(requests[1].headers[0].value, "Bearer tok-123456");
    // These limits apply to both requests. With redirects off, the bearer token is not carried on
    // to another address.
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, platform::net::HttpMethod::Post);
        EXPECT_EQ(r.contentType, "application/json");
        EXPECT_EQ(r.maxBodyBytes, 256u * 1024);
        EXPECT_FALSE(r.followRedirects);
    }
    EXPECT_FALSE(traced("tok-123456"));
}

TEST_F(StandIns, ARefusedTokenSignsInAgainOnceThenFails) {
    respond("/pushNotifications/signIn", 200, R"({"token":"tok-aaaaaaaa"})");
    respond("/pushNotifications/messages", 401, R"({"error":"expired"})");
    StandInPushNotificationExtension ext(*runtime, kAddress);
    ext.initOneSignal("app", "1", true);
    // Six frames leave room for the whole chain: sign-in, refused fetch, second sign-in, second
    // refused fetch.
    frames(6);
    int signIns = 0;
    int fetches = 0;
    for (const auto& r : http->requests()) {
        signIns += r.url.ends_with("/signIn") ? 1 : 0;
        fetches += r.url.ends_with("/messages") ? 1 : 0;
    }
    // The first 401 leads to one new sign-in and one repeat of the fetch. The second 401 ends the
    // attempt, otherwise these counts would keep growing with the frames.
    EXPECT_EQ(signIns, 2);
    EXPECT_EQ(fetches, 2);
    EXPECT_TRUE(traced("fetching messages failed: status 401"));
    EXPECT_FALSE(traced("tok-aaaaaaaa"));
}

TEST_F(StandIns, AnExtensionGoneBeforeItsAnswersHearsNothing) {
    respond("/pushNotifications/signIn", 200, R"({"token":"tok"})");
    auto local = std::make_unique<StandInLocalNotificationExtension>(
        *runtime, std::make_shared<LocalNotificationStandInService>(runtime->clock()));
    auto push = std::make_unique<StandInPushNotificationExtension>(*runtime, kAddress);
    int heard = 0;
    push->addEventListener(IPushNotificationExtension::TOKEN_REGISTERED, [&](Event&) { ++heard; });
    local->registerForNotifications();
    local->scheduleNotification(1, 0, "t", "m", "", Json::object());
    push->initOneSignal("app", "1", true);
    // Both extensions go before a single frame has run, while their calls are still waiting for an
    // answer.
    local.reset();
    push.reset();
    // Goes past the one-second notification and the one-minute poll, so work left behind by either
    // extension would come up here.
    advance(61'000);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(http->activeCount(), 0u);
}

TEST_F(StandIns, AListenerMayLetTheExtensionGo) {
    auto service = std::make_shared<LocalNotificationStandInService>(runtime->clock());
    auto ext = std::make_unique<StandInLocalNotificationExtension>(*runtime, service);
    int heard = 0;
    ext->addEventListener(ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, [&](Event&) {
        ++heard;
        // Destroys the extension from inside its own event, while a second notification due at the
        // same moment is still to be handled. The code that sends the events must not touch the
        // extension after this returns.
        ext.reset();
    });
    ext->registerForNotifications();
    ext->scheduleNotification(1, 0, "a", "m", "", Json::object());
    ext->scheduleNotification(2, 0, "b", "m", "", Json::object());
    advance(1000);
    // Another second gives the second notification a chance to arrive; heard must still be 1.
    advance(1000);
    EXPECT_EQ(heard, 1);
}

}  // namespace
