// The service engine: sending, the result cache, the table of active calls, the handshake and server time, destroy.
#include <functional>
#include <optional>

#include "EngineWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/calls/NetworkManagerUtil.hpp"
#include "services/platformservice/catalogue/GameDataGetNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardSaveNetworkCall.hpp"
#include "services/platformservice/catalogue/UserAuthenticateNetworkCall.hpp"

namespace engine_world {
namespace {

using services::platformservice::service::network_ns::ServiceEngine;

// Starts a test from a service whose handshake is already answered. Suites that need another
// start, such as a watched, disabled or uninitialized service, derive from EngineWorld directly
// and call initialize themselves.
class ServiceEngineTest : public EngineWorld {
protected:
    void SetUp() override {
        // The replies must be in place before initialize, since the frame below is the one that
        // has to bring the handshake's answer.
        serverUp();
        initialize(1, false);
        frame();  // the handshake answers
        // Drops the handshake's own traffic, so the request counts in a test cover only what that
        // test sends.
        http_->clearRequests();
    }
};

// A cached answer shows in two ways: the callback has run before any frame is pumped, and the
// result is the very same object, compared by pointer. Of the three calls only the first "a" and
// "b" go out, hence the count of 2.
TEST_F(ServiceEngineTest, AGoodResultIsCachedAndTheSameObjectAnswersBeforeExecuteCallReturns) {
    Answer first;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(first)));
    frame();
    ASSERT_TRUE(first.called);
    EXPECT_EQ(first.code(), 0);

    Answer second;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(second)));
    EXPECT_TRUE(second.called);
    EXPECT_EQ(second.result, first.result);

    Answer other;
    service_->executeCall(std::make_shared<ReadCall>("b", recordInto(other)));
    EXPECT_FALSE(other.called);
    frame();
    EXPECT_TRUE(other.called);
    EXPECT_EQ(requestsTo(urlOf("Test/Read")), 2U);
}

// Sends the same call twice per row and expects two requests, which shows that the first answer
// was not kept. The first three rows fail although the call allows caching; the last succeeds but
// has caching switched off.
TEST_F(ServiceEngineTest, OnlyGoodResultsOfCachingCallsAreKept) {
    struct Row {
        const char* name;
        std::string body;
        bool useCachedData;
    };
    const std::vector<Row> rows = {
        {"server error", wrapped({{"ErrorCode", 352}}), true},
        {"no record", "", true},
        {"not json", "<html>", true},
        {"good, cache off", wrapped({{"ErrorCode", 0}, {"Result", 1}}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        http_->respond(urlOf("Test/Other"), reply(row.body));
        http_->clearRequests();
        for (int i = 0; i < 2; ++i) {
            Answer answer;
            // The row's name is the call's argument, so rows differ in their key and an entry left
            // by one could not answer another.
            service_->executeCall(
                std::make_shared<ReadCall>(row.name, recordInto(answer), row.useCachedData, "Test/Other"));
            frame();
            EXPECT_TRUE(answer.called);
        }
        EXPECT_EQ(requestsTo(urlOf("Test/Other")), 2U);
    }
    // Checked after all rows: neither they nor the handshake in SetUp may leave an entry behind.
    EXPECT_EQ(service_->cachedResultCount(), 0U);
}

TEST_F(ServiceEngineTest, TheCacheKeyCoversTheValuesAddedFromTheSettings) {
    service_->executeCall(std::make_shared<ReadCall>("a"));
    frame();
    // Both calls carry the same argument "a"; only the token in the settings differs. If the key
    // were built from the call's own arguments alone, the second call would get the answer fetched
    // under the old token.
    params_->setData(ServiceParams::USER_AUTH_TOKEN, "AnotherToken");
    Answer answer;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(answer)));
    EXPECT_FALSE(answer.called);
    frame();
    EXPECT_EQ(requestsTo(urlOf("Test/Read")), 2U);
}

// Trace: k0 to k255 fill the cache, the hit on k0 makes k1 the oldest, and storing k256 pushes k1
// out. A cache that evicted by age of insertion would drop k0 instead and fail the check on it.
TEST_F(ServiceEngineTest, TheCacheKeepsTheLast256ResultsAndAHitRefreshesOne) {
    for (int i = 0; i < 256; ++i) service_->executeCall(std::make_shared<ReadCall>("k" + std::to_string(i)));
    frame();
    ASSERT_EQ(service_->cachedResultCount(), 256U);
    Answer refreshed;
    service_->executeCall(std::make_shared<ReadCall>("k0", recordInto(refreshed)));
    ASSERT_TRUE(refreshed.called);

    service_->executeCall(std::make_shared<ReadCall>("k256"));  // the 257th
    frame();
    EXPECT_EQ(service_->cachedResultCount(), 256U);
    // From here only the evicted k1 may cause a request, so the final count must be 1.
    http_->clearRequests();

    Answer kept;
    service_->executeCall(std::make_shared<ReadCall>("k0", recordInto(kept)));
    EXPECT_TRUE(kept.called) << "a hit makes an entry the most recent";
    Answer evicted;
    service_->executeCall(std::make_shared<ReadCall>("k1", recordInto(evicted)));
    EXPECT_FALSE(evicted.called) << "the least recently used entry went";
    frame();
    EXPECT_EQ(requestsTo(urlOf("Test/Read")), 1U);
}

// A login result is reused only if its ExpiresIn date still lies ahead of server time at the
// moment of the second call. A date that is missing or cannot be read counts as not valid, so the
// login is sent again.
TEST_F(ServiceEngineTest, ACachedLoginAnswersOnlyWhileItsTokenIsValid) {
    // Server time here is the handshake's 1798761600000 plus the clock since then.
    const std::int64_t now = service_->getServerTime();
    struct Row {
        const char* name;
        // Null means that the reply gets no ExpiresIn at all, which is a different case from a
        // date text that cannot be read.
        Json dateTime;
        // How far the clock moves between the two calls. With an expiry 10 s ahead and a wait of
        // 20 s, the entry is good when stored and stale when asked for.
        double waitMs;
        bool fromCache;
    };
    // The offset in the date text counts here: the milliseconds of "now" with +0100 give an expiry
    // one hour ahead, so that row is served from the cache. The handshake, by contrast, ignores
    // such an offset.
    const std::vector<Row> rows = {
        {"valid for an hour", "/Date(" + std::to_string(now + 3'600'000) + ")/", 0, true},
        {"valid for an hour, offset +0100", "/Date(" + std::to_string(now) + "+0100)/", 0, true},
        {"expires while cached", "/Date(" + std::to_string(now + 10'000) + ")/", 20'000, false},
        {"already expired", "/Date(" + std::to_string(now - 1) + ")/", 0, false},
        {"expired by its offset", "/Date(" + std::to_string(now + 1'000) + "-0100)/", 0, false},
        {"unreadable", "tomorrow", 0, false},
        {"no date", nullptr, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Json result = {{"AuthToken", "T"}, {"IsNewUser", false}};
        if (!row.dateTime.is_null()) result["ExpiresIn"] = {{"DateTime", row.dateTime}};
        http_->respond(urlOf("User/Authenticate"), reply(wrapped({{"ErrorCode", 0}, {"Result", result}})));
        http_->clearRequests();
        service_->executeCall(std::make_shared<ReadCall>(row.name, CallCallback{}, true, "User/Authenticate"));
        frame();
        clock_->advance(row.waitMs);
        Answer again;
        service_->executeCall(std::make_shared<ReadCall>(row.name, recordInto(again), true, "User/Authenticate"));
        // Looked at before the next frame: if the callback has run by now, the answer came from
        // the cache; if not, the call is waiting for a reply.
        EXPECT_EQ(again.called, row.fromCache);
        frame();
        EXPECT_TRUE(again.called);
        EXPECT_EQ(requestsTo(urlOf("User/Authenticate")), row.fromCache ? 1U : 2U);
    }
}

// Runs real catalogue calls through the cache. Equal arguments must share an entry, while a
// changed argument, or a changed setting that goes out with the call, must lead to a second
// request.
TEST_F(ServiceEngineTest, CatalogueCallsShareAKeyOnlyWhenEverySentValueMatches) {
    using services::platformservice::calls::NetworkManagerUtil;
    using services::platformservice::catalogue::GameDataGetNetworkCall;
    using services::platformservice::catalogue::GameLeaderboardSaveNetworkCall;
    using services::platformservice::catalogue::UserAuthenticateNetworkCall;
    using Make = std::function<std::shared_ptr<AbstractNetworkCall>(CallCallback)>;
    // The value is captured by copy because the returned factory is stored in the table and runs
    // long after this lambda has returned.
    const auto save = [](double value) {
        return Make([value](CallCallback callback) {
            return std::make_shared<GameLeaderboardSaveNetworkCall>("soliva", "stage_1", value, true,
                                                                    std::move(callback));
        });
    };
    const auto read = [](std::string key) {
        return Make([key](CallCallback callback) {
            return std::make_shared<GameDataGetNetworkCall>(std::nullopt, key, std::move(callback));
        });
    };
    const auto login = Make([](CallCallback callback) {
        return std::make_shared<UserAuthenticateNetworkCall>("", std::nullopt, std::nullopt, std::move(callback));
    });
    struct Row {
        const char* name;
        std::string path;
        Make first;
        // Changes a setting between the two calls; left empty when the arguments alone decide the
        // row.
        std::function<void()> between;
        Make second;
        bool fromCache;
    };
    const std::vector<Row> rows = {
        {"the same save", "GameLeaderboard/Save", save(500), {}, save(500), true},
        {"another score", "GameLeaderboard/Save", save(500), {}, save(501), false},
        {"a save after a new handshake", "GameLeaderboard/Save", save(500),
         [this] { params_->setData(ServiceParams::START_SERVER_TIME, "77"); }, save(500), false},
        {"the same data key", "GameData/Get", read("k"), {}, read("k"), true},
        {"another data key", "GameData/Get", read("k"), {}, read("other"), false},
        {"a login with the same social token", "User/Authenticate", login, {}, login, true},
        {"a login with another social token", "User/Authenticate", login,
         [this] { params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, "fb-2"); }, login, false},
    };
    // One hour ahead of server time, because a login result is reused only while its token is
    // valid; without this date the row that expects a cached login would send twice.
    const std::string expiry = "/Date(" + std::to_string(service_->getServerTime() + 3'600'000) + ")/";
    http_->respond(urlOf("GameLeaderboard/Save"), reply(wrapped({{"ErrorCode", 0}})));
    http_->respond(
        urlOf("User/Authenticate"),
        reply(wrapped({{"ErrorCode", 0}, {"Result", {{"AuthToken", "T"}, {"ExpiresIn", {{"DateTime", expiry}}}}}})));
    // GameData/Get replies are signed: Key, Value, ts, salt.
    http_->respond(urlOf("GameData/Get"),
                   reply(wrapped({{"ErrorCode", 0},
                                  {"Result", {{"Key", "k"}, {"Value", "v"}}},
                                  {"ts", 123},
                                  {"sign", NetworkManagerUtil::createSignature({"k", "v", "123"}, kSalt)}})));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new service per row gives an empty cache. Several rows start with the same save(500)
        // or read("k"), which an earlier row's entry would otherwise answer without a request.
        service_->destroy();
        service_ = std::make_shared<BaseNetworkService>();
        // The settings object outlives the service, and the last row changes this token to "fb-2",
        // so it is put back for every row.
        params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, "fb-1");
        service_->initialize(true, 120, params_, false, 1);
        frame();  // the handshake sets the time stamp
        http_->clearRequests();
        Answer first;
        service_->executeCall(row.first(recordInto(first)));
        frame();
        ASSERT_EQ(first.code(), 0);
        // Calling an empty std::function throws std::bad_function_call, so rows without a change
        // have to be skipped.
        if (row.between) row.between();
        Answer second;
        service_->executeCall(row.second(recordInto(second)));
        EXPECT_EQ(second.called, row.fromCache);
        frame();
        EXPECT_EQ(requestsTo(urlOf(row.path)), row.fromCache ? 1U : 2U);
    }
}

// The callback issues the same call again from inside its own answer. It gets a cached result and
// no second request goes out, so the engine must store a result before it hands it to the caller.
TEST_F(ServiceEngineTest, TheCacheIsFilledBeforeTheCallersCallbackRuns) {
    Answer inner;
    service_->executeCall(std::make_shared<ReadCall>(
        "a", [&](const ResultData&) { service_->executeCall(std::make_shared<ReadCall>("a", recordInto(inner))); }));
    frame();
    EXPECT_TRUE(inner.called);
    EXPECT_EQ(requestsTo(urlOf("Test/Read")), 1U);
}

// The call can be looked up by its unique id from executeCall until its reply is handled.
// Afterwards the lookup gives null and the table is empty, so finished calls do not pile up.
TEST_F(ServiceEngineTest, TheTableHoldsACallUntilItCompletes) {
    auto call = std::make_shared<ReadCall>("a");
    const auto id = call->uniqueId();
    service_->executeCall(call);
    EXPECT_EQ(ServiceEngine::getCallByUniqueId(*service_, id), call);
    frame();
    EXPECT_EQ(ServiceEngine::getCallByUniqueId(*service_, id), nullptr);
    EXPECT_EQ(service_->activeCallCount(), 0U);
}

// The same code 1005 raises networkError when a server's reply carries it, see FailedCallEvents.
// Here the call ends before it is sent or entered in the table, so no event follows even though
// the watch is on.
TEST_F(EngineWorld, WithoutABaseAddressTheCallAnswers1005AtOnceAndIsNotWatched) {
    serverUp();
    initialize(1, true);
    frame();
    // Removed only after the handshake, which needs the address itself.
    params_->removeData(ServiceParams::ORVENA_COMMON_SERVICE);
    http_->clearRequests();
    Answer answer;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(answer)));
    EXPECT_TRUE(answer.called);
    EXPECT_EQ(answer.code(), 1005);
    EXPECT_EQ(service_->activeCallCount(), 0U);
    runFor(1000);
    EXPECT_EQ(eventsOf(NetworkManagerEvent::NETWORK_ERROR), 0U);
    EXPECT_TRUE(http_->requests().empty());
}

struct Failure {
    int code;
    std::string_view event;  // empty: none
};

class FailedCallEvents : public EngineWorld, public ::testing::WithParamInterface<Failure> {};

// The HTTP reply itself arrives normally and the code sits in its record, so the event depends on
// the code alone. Codes such as 352 and 201 reach the caller's callback but raise no event.
TEST_P(FailedCallEvents, AWatchedCallsCodeDecidesTheEvent) {
    serverUp();
    initialize(1, true);
    frame();
    // Initialization sends events of its own, so they are cleared to let the count below cover
    // just the failed call.
    events_.clear();
    http_->respond(urlOf("Test/Fail"), reply(wrapped({{"ErrorCode", GetParam().code}})));
    auto call = std::make_shared<ReadCall>(
        "a", [](const ResultData&) {}, true, "Test/Fail");
    service_->executeCall(call);
    frame();
    ASSERT_EQ(events_.size(), GetParam().event.empty() ? 0U : 1U);
    if (GetParam().event.empty()) return;
    EXPECT_EQ(events_[0].type, GetParam().event);
    // Only networkError carries data: the method name and the code. connectionLost is sent with
    // none.
    if (GetParam().event == NetworkManagerEvent::NETWORK_ERROR) {
        EXPECT_EQ(events_[0].data, (Json{{"id", "Test/Fail"}, {"error", GetParam().code}}));
    } else {
        EXPECT_TRUE(events_[0].data.is_null());
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, FailedCallEvents,
                         ::testing::Values(Failure{1000, "connectionLost"}, Failure{101, "connectionLost"},
                                           Failure{1004, "connectionLost"}, Failure{1005, "networkError"},
                                           Failure{111, "networkError"}, Failure{112, "networkError"}, Failure{352, ""},
                                           Failure{201, ""}));

// Null here means a null result pointer, unlike the missing address above, where the caller gets a
// result with code 1005. A callback must therefore check the pointer before it reads a code. An
// uninitialized service behaves like a disabled one.
TEST_F(EngineWorld, ADisabledServiceAnswersNullAtOnceAndSendsNothing) {
    serverUp();
    Answer beforeInitialize;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(beforeInitialize)));
    EXPECT_TRUE(beforeInitialize.called);
    EXPECT_EQ(beforeInitialize.result, nullptr);

    service_->initialize(false, 120, params_, false, 1);
    Answer whileDisabled;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(whileDisabled)));
    EXPECT_TRUE(whileDisabled.called);
    EXPECT_EQ(whileDisabled.result, nullptr);
    runFor(1000);
    EXPECT_TRUE(http_->requests().empty());
}

// Calls already sent are answered with null, but a call still waiting in the batch queue is
// dropped and its callback does not run. Code that waits for a batched call must not rely on an
// answer once the service is destroyed.
TEST_F(EngineWorld, DestroyAnswersEveryActiveCallWithNullAndNothingRunsAfterIt) {
    serverUp();
    initialize(0, true, 5);
    frame();
    Answer inFlight;
    Answer queued;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(inFlight)));
    service_->batchCall(std::make_shared<ReadCall>("b", recordInto(queued)));
    service_->destroy();
    EXPECT_TRUE(inFlight.called);
    EXPECT_EQ(inFlight.result, nullptr);
    EXPECT_FALSE(queued.called);
    EXPECT_EQ(service_->activeCallCount(), 0U);

    http_->clearRequests();
    events_.clear();
    // The flush interval above is 5 s, so a minute covers many flushes as well as pings; a timer
    // that survived destroy would show up as a request or an event.
    runFor(60'000, 500);
    EXPECT_TRUE(http_->requests().empty());
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(queued.called);

    Answer afterwards;
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(afterwards)));
    EXPECT_TRUE(afterwards.called);
    EXPECT_EQ(afterwards.result, nullptr);
}

// Destroy runs here in the middle of answering a call, while another one is still active. The
// service must cope with its table being emptied under it, and "b" must still get its answer, be
// it the reply or the null from destroy.
TEST_F(EngineWorld, ACallbackMayDestroyTheServiceThatAnswersIt) {
    serverUp();
    initialize(0, true);
    frame();
    Answer second;
    service_->executeCall(std::make_shared<ReadCall>("a", [&](const ResultData&) { service_->destroy(); }));
    service_->executeCall(std::make_shared<ReadCall>("b", recordInto(second)));
    frame();
    EXPECT_TRUE(second.called);
    EXPECT_EQ(service_->activeCallCount(), 0U);
}

// Initializing again must replace the timers, not add to them. A flush timer left from the first
// call would fire at 120 s, inside the first window; a second watch would send about 20 pings in
// 100 s where one sends about 10.
TEST_F(EngineWorld, InitializeTwiceLeavesOneWatchAndOneFlushTimer) {
    serverUp();
    initialize(0, true, 120);
    runFor(60'000);
    initialize(0, true, 120);  // at 60 s: the flush is due at 180 s now, not 120 s
    frame();
    http_->clearRequests();
    service_->batchCall(std::make_shared<ReadCall>("a"));
    runFor(100'000);  // up to 160 s
    EXPECT_EQ(requestsTo(urlOf("Misc/BatchExecute")), 0U);
    EXPECT_LE(requestsTo(std::string(kPing)), 11U) << "one watch pings every 10 s";
    EXPECT_GE(requestsTo(std::string(kPing)), 9U);
    // Moves on to 185 s, just past the new due time of 180 s, and expects a single flush.
    runFor(25'000);
    EXPECT_EQ(requestsTo(urlOf("Misc/BatchExecute")), 1U);
}

struct HandshakeRow {
    const char* name;
    Json result;  // null: the record has no Result
    bool initialized;
    // The server time read from the reply; empty when the handshake must fail.
    std::optional<std::int64_t> serverMs;
};

class HandshakeRows : public EngineWorld, public ::testing::WithParamInterface<HandshakeRow> {};

// A usable time sets the offset and marks the service initialized. Otherwise no offset is stored,
// one connectionLost goes out and getServerTime falls back to the device clock. The
// networkManagerInitiated event is sent in both cases, with the outcome in "state".
TEST_P(HandshakeRows, OnlyTheFirstDigitRunCountsAndMustFit64Bits) {
    const auto& row = GetParam();
    Json record = {{"ErrorCode", 0}};
    if (!row.result.is_null()) record["Result"] = row.result;
    http_->respond(urlOf("Misc/GetServerTime"), reply(wrapped(record)));
    http_->respond(std::string(kPing), reply("pong"));
    initialize(1, true);
    // Set after initialize but before the answer is handled, so the offset is measured against
    // exactly 5000. For 1798761600000 the stored text is "1798761595000", and adding the clock
    // gives the server time back.
    clock_->set(5000);
    runtime_->pumpFrame();
    EXPECT_EQ(service_->isInitialized(), row.initialized);
    ASSERT_FALSE(events_.empty());
    // Searched for by type because a failed handshake also sends connectionLost, so its position
    // is not fixed.
    const auto initiated =
        std::find_if(events_.begin(), events_.end(), [](const Sent& s) { return s.type == "networkManagerInitiated"; });
    ASSERT_NE(initiated, events_.end());
    EXPECT_EQ(initiated->data, (Json{{"state", row.initialized}}));
    const auto stored = params_->getData(ServiceParams::START_SERVER_TIME);
    if (row.serverMs) {
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, std::to_string(*row.serverMs - 5000));
        EXPECT_EQ(service_->getServerTime(), *row.serverMs);
    } else {
        EXPECT_FALSE(stored);
        EXPECT_EQ(eventsOf(NetworkManagerEvent::CONNECTION_LOST), 1U);
        EXPECT_EQ(service_->getServerTime(), clock_->wallClockMs()) << "the device clock without an offset";
    }
}

// In "at 42 and 7" the first run, 42, is taken and 7 ignored; its stored offset is negative, 42 -
// 5000 = -4958. The largest 64-bit value still works, but a run of 40 digits is refused rather
// than cut or wrapped. An object is refused too, although it contains a number.
INSTANTIATE_TEST_SUITE_P(
    Replies, HandshakeRows,
    ::testing::Values(HandshakeRow{"date text with offset", "/Date(1798761600000+0530)/", true, 1798761600000},
                      HandshakeRow{"bare number", 1798761600000, true, 1798761600000},
                      HandshakeRow{"digits after text", "at 42 and 7", true, 42},
                      HandshakeRow{"largest 64-bit", "9223372036854775807", true, 9223372036854775807},
                      HandshakeRow{"40 digits", "/Date(" + std::string(40, '9') + ")/", false, std::nullopt},
                      HandshakeRow{"no digits", "never", false, std::nullopt},
                      HandshakeRow{"an object", Json{{"t", 5}}, false, std::nullopt},
                      HandshakeRow{"no Result", nullptr, false, std::nullopt}),
    [](const ::testing::TestParamInfo<HandshakeRow>& rowInfo) {
        std::string name = rowInfo.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "largest
        // 64-bit" becomes "largest_64_bit". The cast is needed because std::isalnum is undefined
        // for negative char values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(EngineWorld, ASecondHandshakeAsksTheServerAgainAndReplacesTheOffset) {
    serverUp(2'000'000'000'000);
    initialize(1, false);
    frame();
    const auto first = params_->getData(ServiceParams::START_SERVER_TIME);
    serverUp(3'000'000'000'000);
    initialize(1, false);
    frame();
    EXPECT_EQ(requestsTo(urlOf("Misc/GetServerTime")), 2U);
    const auto second = params_->getData(ServiceParams::START_SERVER_TIME);
    ASSERT_TRUE(first && second);
    // The second answer is handled one frame later, when the clock stands 16 ms further on. The
    // offset is server time minus clock, so it grows by 16 less than the server time does.
    EXPECT_EQ(std::stoll(*second) - std::stoll(*first), 1'000'000'000'000 - 16);
}

// No server is set up at first, so the handshake fails and the service stays uninitialized for 45
// s. Once replies exist, the 12 s run is long enough for one ping at the 10 s interval, which
// reports the connection and leads to a new handshake.
TEST_F(EngineWorld, AFailedHandshakeIsRetriedOnceTheConnectionComesBack) {
    initialize(0, true);
    runFor(45'000);
    EXPECT_FALSE(service_->isInitialized());
    serverUp(2'000'000'000'000);
    runFor(12'000);
    EXPECT_EQ(eventsOf(NetworkManagerEvent::CONNECTION_RETRIEVED), 1U);
    EXPECT_TRUE(service_->isInitialized());
    EXPECT_TRUE(params_->getData(ServiceParams::START_SERVER_TIME));
}

/// A social-profile read as the user-details step expects it: id "GetUserInfo" with the user's "userID".
class UserInfoCall final : public AbstractPlatformNetworkCall {
public:
    explicit UserInfoCall(std::string userId)
        : AbstractPlatformNetworkCall("GetUserInfo", {KeyValuePair("userID", std::move(userId))},
                                      [](const ResultData&) {}) {}
};

// After a successful read of the player's own social profile, the engine fetches the stored
// details, compares the two and saves if they differ. These tests watch that chain through the
// requests it sends.
class UserDetailsStep : public ServiceEngineTest {
protected:
    static inline const Json kStored = {{"UserId", "7"},         {"FullName", "Ada Lovelace"},
                                        {"FirstName", "Ada"},    {"LastName", "Lovelace"},
                                        {"Gender", "female"},    {"Birthday", "12/10"},
                                        {"Email", "ada@x.test"}, {"SubscriptionFlag", 0},
                                        {"City", "London"},      {"State", "LDN"},
                                        {"Country", "GB"}};
    // The same person as kStored under the social field names, so the two count as equal. There is
    // no country field: it is taken from the locale, "en_GB" giving "GB". Change a value in one
    // table and the other has to follow.
    static inline const Json kSocial = {{"name", "Ada Lovelace"},
                                        {"first_name", "Ada"},
                                        {"last_name", "Lovelace"},
                                        {"gender", "female"},
                                        {"birthday_date", "12/10"},
                                        {"email", "ada@x.test"},
                                        {"current_location", {{"city", "London"}, {"state", "LDN"}}},
                                        {"locale", "en_GB"}};

    void SetUp() override {
        ServiceEngineTest::SetUp();
        // Makes "u1" the player, so profile() with its default id reads the player's own profile.
        params_->setData(ServiceParams::LOGIN, "u1");
        http_->respond(urlOf("User/Details/GetList"),
                       reply(wrapped({{"ErrorCode", 0}, {"Result", Json::array({kStored})}})));
        http_->respond(urlOf("User/Details/Save"), reply(wrapped({{"ErrorCode", 0}})));
    }
    void profile(const Json& social, const std::string& userId = "u1") {
        http_->respond(urlOf("GetUserInfo"), reply(wrapped({{"ErrorCode", 0}, {"Result", social}})));
        service_->executeCall(std::make_shared<UserInfoCall>(userId));
        // One frame for each link of the chain: the profile, the stored details, the save. With
        // fewer, a save could still be under way when a test looks for it.
        frame();
        frame();
        frame();
    }
    [[nodiscard]] std::optional<Json> savedBody() const {
        for (const auto& request : http_->requests()) {
            if (request.url == urlOf("User/Details/Save")) return Json::parse(request.body);
        }
        return std::nullopt;
    }
};

TEST_F(UserDetailsStep, AnUnchangedProfileWithAnEmailSavesNothing) {
    profile(kSocial);
    // Shows that the step did run, so the missing save comes from the comparison and not from a
    // step that was skipped.
    EXPECT_EQ(requestsTo(urlOf("User/Details/GetList")), 1U);
    EXPECT_FALSE(savedBody()) << "the stored subscription counts as 1, so an e-mail matches it";
}

// A new name forces the save; the other edits show where values come from. Fields the profile
// lacks, here e-mail and city, are filled from the stored details, while the country follows the
// new locale, "fr_FR" giving "FR".
TEST_F(UserDetailsStep, AChangedProfileIsSavedWithTheChosenValues) {
    Json social = kSocial;
    social["name"] = "Augusta Ada King";
    social.erase("email");
    social.erase("current_location");
    social["locale"] = "fr_FR";
    profile(social);
    const auto body = savedBody();
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["username"], "Augusta Ada King");
    EXPECT_EQ((*body)["fullName"], "Augusta Ada King");
    EXPECT_EQ((*body)["email"], "ada@x.test") << "the stored e-mail when the profile has none";
    // The flag stays 0 because the profile itself has no e-mail, even though the stored address is
    // sent along.
    EXPECT_EQ((*body)["subscriptionFlag"], 0);
    EXPECT_EQ((*body)["city"], "London");
    EXPECT_EQ((*body)["country"], "FR");
    EXPECT_TRUE((*body)["localeKey"].is_null());
}

// Another user's profile neither starts the step nor uses up its single run: the player's own
// profile still triggers it afterwards, and a repeat does not.
TEST_F(UserDetailsStep, TheStepRunsOnceAndOnlyForThePlayersOwnProfile) {
    profile(kSocial, "someone-else");
    EXPECT_EQ(requestsTo(urlOf("User/Details/GetList")), 0U);
    profile(kSocial);
    profile(kSocial);
    EXPECT_EQ(requestsTo(urlOf("User/Details/GetList")), 1U);
}

// This request passes by the enabled check, the table of active calls and the cache. The loop asks
// twice with the same argument, since a cached first answer would hand out the same id again
// without a request.
TEST_F(EngineWorld, TheTransactionIdGoesOutDirectlyEvenWhenTheServiceIsDisabled) {
    service_->initialize(false, 120, params_, true, 0);
    http_->respond(urlOf("Security/TransactionUniqIdCreate"), reply(wrapped({{"ErrorCode", 0}, {"Result", 42}})));
    for (int i = 0; i < 2; ++i) {
        Answer answer;
        service_->getSecurityTransactionUniqId("s", recordInto(answer));
        EXPECT_EQ(service_->activeCallCount(), 0U);
        frame();
        EXPECT_TRUE(answer.called);
        EXPECT_EQ(answer.code(), 0);
    }
    EXPECT_EQ(requestsTo(urlOf("Security/TransactionUniqIdCreate")), 2U) << "never from the cache";
}

TEST_F(EngineWorld, TheDebugLogCarriesNoSecret) {
    // Created before initialize, so that the lines logged during the handshake are captured as
    // well.
    platform::trace::TraceCapture capture;
    params_->setData(ServiceParams::PING_URL, std::string(kPing) + "?key=PingSecret");
    http_->respond(urlOf("Misc/GetServerTime"), reply(wrapped({{"ErrorCode", 0}, {"Result", "1"}})));
    http_->respond(urlOf("Test/Fail"), reply(wrapped({{"ErrorCode", 111}, {"ErrorMessage", "expired"}})));
    initialize(0, true, 1);
    frame();
    service_->executeCall(std::make_shared<ReadCall>(
        "a", [](const ResultData&) {}, true, "Test/Fail"));
    service_->batchCall(std::make_shared<ReadCall>("b", [](const ResultData&) {}));
    // Long enough for the failed call, the 1 s batch flush and several pings to be logged.
    runFor(35'000);
    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(capture.lines().empty());
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.find(kSalt), std::string::npos) << line;
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        EXPECT_EQ(line.find("PingSecret"), std::string::npos) << line;
        EXPECT_EQ(line.find("methods"), std::string::npos) << line;
    }
}

// The message comes from the server, so its line breaks must not let it start a log line of its
// own, and its length must not flood the log.
TEST_F(EngineWorld, TheServersErrorMessageReachesTheLogCutAndOnOneLine) {
    platform::trace::TraceCapture capture;
    // The text before the x's takes 27 bytes, so a cut at 200 leaves at most 173 of the 500 x's,
    // well below the run of 201 searched for.
    const std::string forged = "expired\nError: forged line\r" + std::string(500, 'x');
    http_->respond(urlOf("Misc/GetServerTime"), reply(wrapped({{"ErrorCode", 0}, {"Result", "1"}})));
    http_->respond(urlOf("Test/Fail"), reply(wrapped({{"ErrorCode", 111}, {"ErrorMessage", forged}})));
    initialize(0, true, 1);
    frame();
    service_->executeCall(std::make_shared<ReadCall>(
        "a", [](const ResultData&) {}, true, "Test/Fail"));
    runFor(1'000);
    bool seen = false;
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // With position 0, rfind matches only at the start of the line: the forged text may appear
        // inside an entry but not open one.
        EXPECT_EQ(line.rfind("Error: forged", 0), std::string::npos) << line;
        EXPECT_EQ(line.find(std::string(201, 'x')), std::string::npos) << "cut at 200 bytes";
        seen = seen || line.find("expired Error: forged line ") != std::string::npos;
    }
    EXPECT_TRUE(seen) << "the message is logged, its line breaks as blanks";
}

}  // namespace
}  // namespace engine_world
