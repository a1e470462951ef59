/*
 * Calls the local and push notification services directly through handle(), with no HTTP between,
 * on a manual clock that the tests move by hand. A sign-in yields a token, later operations pass
 * it back, and each reply carries a status and a JSON body. The tests follow a token from issue to
 * expiry, send malformed bodies, schedule and collect notifications and messages, and finally
 * carry a service's state into a new one. Both services of the fixture share one clock, so an
 * advance moves time for the two together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ext/standin/LocalNotificationStandInService.hpp"
#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/time/Clock.hpp"

namespace {

using Json = nlohmann::ordered_json;
using platform::ext::standin::LocalNotificationStandInService;
using platform::ext::standin::PushNotificationStandInService;
using platform::ext::standin::StandInReply;
using platform::ext::standin::StandInService;
using platform::time::ManualClock;

// A sign-in is the request that needs no token, hence the empty one. A refusal is recorded as a
// failure but does not stop the test; without a token in the body the result is an empty string.
std::string signIn(StandInService& service, const Json& body = Json::object()) {
    const StandInReply reply = service.handle(StandInService::SIGN_IN, "", body);
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    return reply.body.value("token", std::string());
}

// Gives a complete body the service takes, so that a test can spoil one field and know that this
// field caused the refusal. The extra object repeats the id, which lets a test tell whose data
// came back.
Json scheduleBody(int id, double seconds, const std::string& title = "t") {
    return {{"id", id},    {"secondsFromNow", seconds}, {"title", title}, {"message", "m"},
            {"fifth", ""}, {"extra", {{"id", id}}}};
}

/// A request the service must take.
StandInReply accepted(StandInService& service, std::string_view op, const std::string& token, const Json& body) {
    // Uses EXPECT and not ASSERT because GoogleTest's fatal assertions work only in functions that
    // return void.
    StandInReply reply = service.handle(op, token, body);
    EXPECT_EQ(reply.status, 200) << op << ": " << reply.body.dump();
    return reply;
}

// The body is taken by value, so the caller's object stays as it was. An existing key is
// overwritten and a missing one is added.
Json with(Json body, const char* key, Json value) {
    body[key] = std::move(value);
    return body;
}

// The clock comes first because both services are constructed with it, and members are built in
// order of declaration. GoogleTest makes a new fixture for each test, so no token, badge or
// schedule carries over.
struct Services : ::testing::Test {
    ManualClock clock;
    LocalNotificationStandInService local{clock};
    PushNotificationStandInService push{clock};
};

TEST_F(Services, OnlyALiveTokenOfTheSameServiceIsTaken) {
    const std::string token = signIn(local);
    ASSERT_GE(token.size(), 32u);
    const std::string pushToken = signIn(push, {{"appId", "a"}, {"projectNumber", "1"}});
    EXPECT_NE(token, pushToken);
    EXPECT_NE(signIn(local), token);  // each sign-in hands out a new one

    // Shows that the request itself is good, so the 401s that follow are due to the token alone.
    EXPECT_EQ(local.handle("badge", token, {{"number", 1}}).status, 200);
    EXPECT_EQ(local.handle("badge", "", {{"number", 1}}).status, 401);
    EXPECT_EQ(local.handle("badge", "0123456789abcdef0123456789abcdef", {{"number", 1}}).status, 401);
    EXPECT_EQ(local.handle("badge", pushToken, {{"number", 1}}).status, 401);  // another service's
    // The token is checked before the operation: an unknown operation gives 404 with a live token
    // but 401 without one.
    EXPECT_EQ(local.handle("nonsense", token, Json::object()).status, 404);
    EXPECT_EQ(local.handle("nonsense", "", Json::object()).status, 401);

    // The token lasts 3600 s. At 3,599,999 ms it is still taken, and one millisecond later, at
    // exactly 3,600,000 ms, it is refused. The successful call in between does not lengthen its
    // life.
    clock.advance(3600.0 * 1000 - 1);
    EXPECT_EQ(local.handle("badge", token, {{"number", 2}}).status, 200);
    clock.advance(1);
    const StandInReply expired = local.handle("badge", token, {{"number", 3}});
    EXPECT_EQ(expired.status, 401);
    EXPECT_TRUE(expired.body["error"].is_string());
    // The badge keeps the 2 of the last accepted call, so the expired request with 3 changed
    // nothing.
    EXPECT_EQ(local.badge(), 2);
}

TEST_F(Services, BadBodiesAreRefusedWithoutThrowing) {
    const std::string localToken = signIn(local);
    const std::string pushToken = signIn(push, {{"appId", "a"}, {"projectNumber", "1"}});
    struct Case {
        const char* what;
        StandInService* service;
        const char* op;
        Json body;
    };
    Json noTitle = scheduleBody(1, 10);
    noTitle.erase("title");
    Json extraArray = scheduleBody(1, 10);
    extraArray["extra"] = Json::array();
    Json fifthNumber = scheduleBody(1, 10);
    fifthNumber["fifth"] = 5;
    // The numeric cases sit outside what can be stored: 1LL << 40 is 1,099,511,627,776, too big
    // for a 32-bit id, and 1e300 seconds cannot be held as 64-bit milliseconds. Nested braces
    // whose entries are pairs led by a text become JSON objects, so the last case is a tags object
    // with the number 3 as a value.
    const std::vector<Case> cases = {
        {"array body", &local, "badge", Json::array()},
        {"null body", &local, "due", Json(nullptr)},
        {"text id", &local, "schedule", with(scheduleBody(1, 10), "id", "1")},
        {"fractional id", &local, "cancel", {{"id", 1.5}}},
        {"id beyond int", &local, "cancel", {{"id", 1LL << 40}}},
        {"negative seconds", &local, "schedule", scheduleBody(1, -1)},
        {"seconds as text", &local, "schedule", with(scheduleBody(1, 10), "secondsFromNow", "10")},
        {"seconds far out", &local, "schedule", scheduleBody(1, 1e300)},
        {"no title", &local, "schedule", noTitle},
        {"extra not an object", &local, "schedule", extraArray},
        {"fifth not a text", &local, "schedule", fifthNumber},
        {"badge as text", &local, "badge", {{"number", "3"}}},
        {"dropOverdue as text", &local, "signIn", {{"dropOverdue", "yes"}}},
        {"no appId", &push, "signIn", {{"projectNumber", "1"}}},
        {"empty appId", &push, "signIn", {{"appId", ""}, {"projectNumber", "1"}}},
        {"number projectNumber", &push, "signIn", {{"appId", "a"}, {"projectNumber", 1}}},
        {"tags an array", &push, "setTags", {{"tags", Json::array()}}},
        {"tag not a text", &push, "setTags", {{"tags", {{"level", 3}}}}},
    };
    for (const Case& c : cases) {
        // Each case goes out with a live token of its own service, so a 400 speaks of the body and
        // cannot be hidden by a 401.
        const std::string& token = c.service == &local ? localToken : pushToken;
        StandInReply reply;
        EXPECT_NO_THROW(reply = c.service->handle(c.op, token, c.body)) << c.what;
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_TRUE(reply.body["error"].is_string()) << c.what;
    }
    // A refused body must leave no trace. The one registration is that of the valid sign-in above;
    // the faulty push sign-ins add none.
    EXPECT_TRUE(local.notifications().empty());
    EXPECT_EQ(push.registrationCount(), 1);
    EXPECT_TRUE(push.tags().empty());
}

TEST_F(Services, LocalKeepsNotificationsOnTheWallClockAndHandsOutTheDueOnes) {
    const std::string token = signIn(local);
    const std::int64_t start = clock.wallClockMs();
    const StandInReply scheduled = local.handle("schedule", token, scheduleBody(5561, 172800, "first"));
    // 172800 seconds are two days, stored as an absolute wall-clock time: start plus 172,800,000
    // ms.
    EXPECT_EQ(scheduled.body["fireAtMs"], start + 172800LL * 1000);
    accepted(local, "schedule", token, scheduleBody(5561, 100, "again"));  // the same id is replaced
    accepted(local, "schedule", token, scheduleBody(5562, 200));
    // Three schedules leave two entries, because the second 5561 took the place of the first, and
    // its time moved from start + 172,800,000 to start + 100,000.
    ASSERT_EQ(local.notifications().size(), 2u);
    EXPECT_EQ(local.notifications().at(5561).title, "again");
    EXPECT_EQ(local.notifications().at(5561).fireAtMs, start + 100'000);
    EXPECT_EQ(local.notifications().at(5561).extra, (Json{{"id", 5561}}));

    // Nothing is due yet, so the list is empty and nextDueMs names the earliest entry waiting:
    // 5561 at +100,000, ahead of 5562 at +200,000.
    StandInReply due = local.handle("due", token, Json::object());
    EXPECT_TRUE(due.body["notifications"].empty());
    EXPECT_EQ(due.body["nextDueMs"], start + 100'000);

    // Advances exactly to the fire time of 5561, which already counts as due. The reply then holds
    // that entry, and nextDueMs moves on to 5562.
    clock.advance(100'000);
    due = local.handle("due", token, Json::object());
    ASSERT_EQ(due.body["notifications"].size(), 1u);
    EXPECT_EQ(due.body["notifications"][0]["id"], 5561);
    EXPECT_EQ(due.body["nextDueMs"], start + 200'000);
    EXPECT_TRUE(local.handle("due", token, Json::object()).body["notifications"].empty());  // taken out

    // Cancelling an id that is no longer there is not an error; the reply just says false. With
    // the last entry gone, nextDueMs turns null.
    EXPECT_EQ(local.handle("cancel", token, {{"id", 5562}}).body["cancelled"], true);
    EXPECT_EQ(local.handle("cancel", token, {{"id", 5562}}).body["cancelled"], false);
    EXPECT_TRUE(local.handle("due", token, Json::object()).body["nextDueMs"].is_null());
}

TEST_F(Services, LocalSignInDropsWhatFellDueOnlyWhenAsked) {
    const std::string token = signIn(local);
    accepted(local, "schedule", token, scheduleBody(1, 10));
    accepted(local, "schedule", token, scheduleBody(2, 20));
    accepted(local, "schedule", token, scheduleBody(3, 30));
    // At 20,000 ms ids 1 and 2 are due, the second one to the millisecond, while id 3 at 30,000 ms
    // still waits.
    clock.advance(20'000);
    // Without dropOverdue the sign-in reports an empty array and keeps the three entries, the
    // overdue ones included. With it, ids 1 and 2 are reported and removed.
    EXPECT_EQ(local.handle("signIn", "", Json::object()).body["dropped"], Json::array());
    EXPECT_EQ(local.notifications().size(), 3u);
    EXPECT_EQ(local.handle("signIn", "", {{"dropOverdue", true}}).body["dropped"], (Json{1, 2}));
    ASSERT_EQ(local.notifications().size(), 1u);
    EXPECT_TRUE(local.notifications().count(3));
}

TEST_F(Services, PushRegistersKeepsTagsAndHandsOutQueuedMessagesOnce) {
    EXPECT_FALSE(push.registration());
    const std::string token = signIn(push, {{"appId", "app-1"}, {"projectNumber", "123456789012"}});
    ASSERT_TRUE(push.registration());
    EXPECT_EQ(push.registration()->appId, "app-1");
    EXPECT_EQ(push.registration()->projectNumber, "123456789012");

    // A later setTags merges into the earlier one: level goes from 3 to 4, and stage, which the
    // second call leaves out, stays.
    accepted(push, "setTags", token, {{"tags", {{"level", "3"}, {"stage", "a"}}}});
    const StandInReply tags = push.handle("setTags", token, {{"tags", {{"level", "4"}}}});
    EXPECT_EQ(tags.body["tags"], (Json{{"level", "4"}, {"stage", "a"}}));

    // Messages are queued on the service object itself, not through handle(). The first payload is
    // a text that happens to hold JSON, and it must come back as that same text, not parsed.
    push.queueMessage({"notification", "{\"raw\":1}", 2, "Hello"});
    push.queueMessage({"notification", "second", 0, ""});
    const StandInReply first = push.handle("messages", token, Json::object());
    ASSERT_EQ(first.body["messages"].size(), 2u);
    EXPECT_EQ(
        first.body["messages"][0],
        (Json{{"notificationType", "notification"}, {"payload", "{\"raw\":1}"}, {"badge", 2}, {"title", "Hello"}}));
    EXPECT_TRUE(push.handle("messages", token, Json::object()).body["messages"].empty());
}

TEST_F(Services, StateRoundTripsWithoutTokens) {
    const std::string localToken = signIn(local);
    // The title holds the two UTF-8 bytes of a u with umlaut, to show that non-ASCII text survives
    // the round trip. The literal is split after them because c is a hex digit and would be read
    // as part of the escape before it.
    accepted(local, "schedule", localToken,
             scheduleBody(5561, 172800,
                          "Komm zur\xc3\xbc"
                          "ck"));
    accepted(local, "badge", localToken, {{"number", 4}});
    const std::string pushToken = signIn(push, {{"appId", "a"}, {"projectNumber", "1"}});
    accepted(push, "setTags", pushToken, {{"tags", {{"k", "v"}}}});
    push.queueMessage({"notification", "p", 1, "t"});

    for (StandInService* service : std::vector<StandInService*>{&local, &push}) {
        // Searches the whole dumped text, so a token would be found under whatever key it was
        // stored.
        const std::string dumped = service->state().dump();
        EXPECT_EQ(dumped.find(service == &local ? localToken : pushToken), std::string::npos) << dumped;
    }
    // The restored services run on another clock, 1000 ms further on. The states must still be
    // equal, which holds because fire times are kept as absolute wall-clock values and not as time
    // left.
    ManualClock later(0, clock.wallClockMs() + 1000);
    LocalNotificationStandInService localAgain(later);
    localAgain.restore(local.state());
    EXPECT_EQ(localAgain.state(), local.state());
    EXPECT_EQ(localAgain.badge(), 4);
    EXPECT_EQ(localAgain.notifications().at(5561).title,
              "Komm zur\xc3\xbc"
              "ck");
    PushNotificationStandInService pushAgain(later);
    pushAgain.restore(push.state());
    EXPECT_EQ(pushAgain.state(), push.state());
    // Tokens are not part of the state: the old one is foreign to the restored service.
    EXPECT_EQ(localAgain.handle("badge", localToken, {{"number", 1}}).status, 401);
}

TEST_F(Services, DamagedStateGivesAFreshService) {
    const std::string token = signIn(local);
    accepted(local, "schedule", token, scheduleBody(1, 10));
    const Json good = local.state();
    Json wrongNotification = good;
    wrongNotification["notifications"][0]["fireAtMs"] = "soon";
    Json badgeText = good;
    badgeText["badge"] = "1";
    // The list mixes values of the wrong kind, an object without its fields, and two states that
    // are good but for one field. A single bad field discards the whole state, not just its own
    // part.
    const std::vector<Json> damaged = {Json(nullptr),  Json::array(),     Json("text"),
                                       Json::object(), wrongNotification, badgeText};
    for (const Json& state : damaged) {
        LocalNotificationStandInService fresh(clock);
        // Loads a good state first, so that a restore which merely ignored the damaged one would
        // leave notification 1 behind and fail the test.
        fresh.restore(good);
        fresh.restore(state);
        EXPECT_TRUE(fresh.notifications().empty()) << state.dump();
        EXPECT_EQ(fresh.badge(), 0);
    }

    // The sign-in is made for the registration it leaves in push.state(); the token itself is not
    // needed.
    const std::string pushToken = signIn(push, {{"appId", "a"}, {"projectNumber", "1"}});
    push.queueMessage({"notification", "p", 1, "t"});
    Json messageWrong = push.state();
    messageWrong["messages"][0]["badge"] = "1";
    Json tagWrong = push.state();
    tagWrong["tags"] = {{"k", 1}};
    // A damaged message or tag takes the registration down with it, although that part of the
    // state is intact.
    for (const Json& state : {Json(42), messageWrong, tagWrong}) {
        PushNotificationStandInService fresh(clock);
        fresh.restore(push.state());
        fresh.restore(state);
        EXPECT_FALSE(fresh.registration()) << state.dump();
        EXPECT_TRUE(fresh.queuedMessages().empty());
        EXPECT_TRUE(fresh.tags().empty());
    }
    (void)pushToken;
}

}  // namespace
