// The connection watch: the countdown, pings, failed tries, lost and retrieved connections, slow handshakes.
#include <algorithm>
#include <optional>

#include "EngineWorld.hpp"
#include "services/platformservice/service/ServiceStateController.hpp"

namespace engine_world {
namespace {

using services::platformservice::service::ServiceStateController;

// The data of a loss reported after failed pings. The loss that follows a failed handshake carries
// null, so timesOf with this value leaves it out. Json is ordered_json, which compares members in
// order: "status" has to stay before "quality".
const Json kTimeout = {{"status", "timeout"}, {"quality", "bad"}};
const Json kRetrieved = {{"status", ""}, {"quality", "good"}};

class ConnectionWatchTest : public EngineWorld {
protected:
    // Matches the type and the whole data, so events that differ in one member are left out. The
    // times are readings of the manual clock in milliseconds, in the order the events came.
    [[nodiscard]] std::vector<double> timesOf(std::string_view type, const Json& data) const {
        std::vector<double> times;
        for (const auto& sent : events_) {
            if (sent.type == type && sent.data == data) times.push_back(sent.atMs);
        }
        return times;
    }
};

TEST_F(ConnectionWatchTest, ModeZeroWithTheServerDownCountsTwoFailuresThenReportsTheLossEvery10s) {
    initialize(ServiceStateController::CHECK_CONNECTION_ALWAYS);
    // 450 frames of 100 ms take the clock from 1000 to 46000. Losses are due near 21000, 31000 and
    // 41000, and a fourth near 51000 would fall outside.
    runFor(45'000);
    const auto lost = timesOf(NetworkManagerEvent::CONNECTION_LOST, kTimeout);
    ASSERT_EQ(lost.size(), 3U);
    // The clock starts at 1000 ms, hence the subtraction. Timers are noticed when a frame runs, so
    // the allowance of 300 ms is three frames.
    EXPECT_NEAR(lost[0] - 1000, 20'000, 300) << "two quiet failures at 0 s and 10 s first";
    EXPECT_NEAR(lost[1] - lost[0], 10'000, 200);
    EXPECT_NEAR(lost[2] - lost[1], 10'000, 200);
    EXPECT_EQ(eventsOf(NetworkManagerEvent::CONNECTION_RETRIEVED), 0U);
    EXPECT_TRUE(timesOf(NetworkManagerEvent::CHECK_CONNECTION, {{"quality", "good"}}).empty());

    // The next ping is due near 51000, after this point at 46000, so it succeeds and no fourth
    // loss appears. Good pings follow every 10 s up to 86000, yet the recovery is reported once.
    serverUp();
    runFor(40'000);
    EXPECT_EQ(timesOf(NetworkManagerEvent::CONNECTION_RETRIEVED, kRetrieved).size(), 1U);
    EXPECT_EQ(timesOf(NetworkManagerEvent::CONNECTION_LOST, kTimeout).size(), 3U);
    EXPECT_GE(timesOf(NetworkManagerEvent::CHECK_CONNECTION, {{"quality", "good"}}).size(), 3U);
    EXPECT_FALSE(service_->stateController()->disconnected());
}

TEST_F(ConnectionWatchTest, ModeOnePingsOnceAfterTheLastCallThenRests) {
    serverUp();
    initialize(ServiceStateController::CHECK_CONNECTION_ON_DEMAND);
    runFor(60'000);
    EXPECT_EQ(requestsTo(std::string(kPing)), 1U) << "one ping after the handshake, then nothing";
    EXPECT_FALSE(service_->stateController()->countdownRunning());

    service_->executeCall(std::make_shared<ReadCall>("a", [](const ResultData&) {}));
    runFor(60'000);
    EXPECT_EQ(requestsTo(std::string(kPing)), 2U);
}

TEST_F(ConnectionWatchTest, ASlowHandshakeFailsFirstAndItsLateReplyStillCounts) {
    serverUp(2'000'000'000'000);
    initialize(ServiceStateController::CHECK_CONNECTION_ON_DEMAND);
    // pumpFrame would run the timers and then the replies in one go. Advancing the timers by hand
    // leaves the scripted handshake reply waiting, which is what makes it late.
    clock_->advance(10'000);
    runtime_->timers().advance();  // the countdown runs out before the reply is read
    ASSERT_EQ(events_.size(), 3U);
    EXPECT_EQ(events_[0].type, "checkConnection");
    EXPECT_EQ(events_[0].data, (Json{{"quality", "bad"}}));
    EXPECT_EQ(events_[1].type, "networkManagerInitiated");
    EXPECT_EQ(events_[1].data, (Json{{"state", false}}));
    EXPECT_EQ(events_[2].type, "connectionLost");
    EXPECT_TRUE(events_[2].data.is_null());
    EXPECT_FALSE(service_->isInitialized());
    EXPECT_EQ(requestsTo(std::string(kPing)), 1U) << "a failed handshake pings at once";

    events_.clear();
    runtime_->pumpFrame();  // the late reply
    EXPECT_TRUE(service_->isInitialized());
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_[0].type, "networkManagerInitiated");
    EXPECT_EQ(events_[0].data, (Json{{"state", true}}));
    // The stored start time is the server time less the clock's reading when the reply is read:
    // 1000 at the start plus the 10000 above gives 11000.
    EXPECT_EQ(params_->getData(ServiceParams::START_SERVER_TIME), std::to_string(2'000'000'000'000 - 11'000));
}

// Runs a watch on a dispatcher of its own, with no service driving it: service_ exists but is not
// initialized in these tests, so the recorded events come from sender_.
class WatchAlone : public EngineWorld {
protected:
    WatchAlone() : sender_(std::make_shared<platform::events::EventDispatcher>()) {
        for (const auto type : {NetworkManagerEvent::CONNECTION_LOST, NetworkManagerEvent::CONNECTION_RETRIEVED,
                                NetworkManagerEvent::CHECK_CONNECTION}) {
            sender_->addEventListener(type, [this](platform::events::Event& event) {
                events_.push_back(Sent{event.type(), event.as<NetworkManagerEvent>()->data, clock_->nowMs()});
            });
        }
    }
    // Activating sends no ping by itself; a test starts the watch with checkConnection.
    std::shared_ptr<ServiceStateController> makeWatch(int mode, std::string defaultPingUrl = {}) {
        auto watch = std::make_shared<ServiceStateController>(sender_, params_, mode, std::move(defaultPingUrl));
        watch->activate();
        return watch;
    }
    std::shared_ptr<platform::events::EventDispatcher> sender_;
};

TEST_F(WatchAlone, ThePingIsOneCappedGetWithoutRedirects) {
    struct Row {
        const char* name;
        std::optional<std::string> pingUrl;
        std::string defaultPingUrl;
        std::optional<std::string> expectedUrl;  // none: refused before sending
    };
    // An empty setting counts as none and gives way to the default. With no address at all, or
    // with plain http to platform.test, the ping is refused.
    const std::vector<Row> rows = {
        {"setting", std::string(kPing), "https://default.test/ping", std::string(kPing)},
        {"empty setting, default", std::string(), "https://default.test/ping", "https://default.test/ping"},
        {"default", std::nullopt, "https://default.test/ping", "https://default.test/ping"},
        {"none at all", std::nullopt, "", std::nullopt},
        {"plain http to another host", "http://platform.test/ping", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The settings outlive a row, so a row without an address has to remove the one set before
        // it.
        if (row.pingUrl) {
            params_->setData(ServiceParams::PING_URL, *row.pingUrl);
        } else {
            params_->removeData(ServiceParams::PING_URL);
        }
        http_->clearRequests();
        events_.clear();
        auto watch = makeWatch(ServiceStateController::CHECK_CONNECTION_ON_DEMAND, row.defaultPingUrl);
        watch->checkConnection();
        watch->checkConnection();  // the same request again; the first one is dropped
        // A refused ping reports bad from inside checkConnection, with no frame run, and counts as
        // a failed try: two calls give two events and a count of 2.
        if (!row.expectedUrl) {
            EXPECT_TRUE(http_->requests().empty());
            EXPECT_EQ(std::count_if(events_.begin(), events_.end(),
                                    [](const Sent& sent) {
                                        return sent.data == Json{{"quality", "bad"}};
                                    }),
                      2);
            EXPECT_EQ(watch->failedTries(), 2);
            continue;
        }
        // The record keeps the dropped request as well, so it shows two sends, while activeCount
        // shows that one is still open.
        ASSERT_EQ(http_->requests().size(), 2U);
        for (const auto& request : http_->requests()) {
            EXPECT_EQ(request.url, *row.expectedUrl);
            EXPECT_EQ(request.method, platform::net::HttpMethod::Get);
            EXPECT_EQ(request.maxBodyBytes, std::size_t{1} << 20);
            EXPECT_FALSE(request.followRedirects);
        }
        EXPECT_EQ(http_->activeCount(), 1U);
        watch->destroy();
        EXPECT_EQ(http_->activeCount(), 0U) << "destroy cancels the ping";
    }
}

// The 503 still has the outcome Completed, and the watch goes by that: the server was reached, so
// the failed count stays 0.
TEST_F(WatchAlone, APingThatCompletesIsGoodWhateverItsStatus) {
    http_->respond(std::string(kPing), reply("<html>down for maintenance</html>", 503));
    auto watch = makeWatch(ServiceStateController::CHECK_CONNECTION_ON_DEMAND);
    watch->checkConnection();
    frame();
    ASSERT_EQ(events_.size(), 1U);
    EXPECT_EQ(events_[0].data, (Json{{"quality", "good"}}));
    EXPECT_EQ(watch->failedTries(), 0);
}

TEST_F(WatchAlone, AfterARecoveryWithNoCallCompletedTheNextFailureIsALossAtOnce) {
    auto watch = makeWatch(ServiceStateController::CHECK_CONNECTION_ALWAYS);
    watch->checkConnection();
    runFor(25'000);  // fails at 0 s and 10 s quietly, then the loss at 20 s
    ASSERT_EQ(eventsOf(NetworkManagerEvent::CONNECTION_LOST), 1U);
    serverUp();
    // The ping near 30 s succeeds. The count stays at 2, so the failure near 40 s is already the
    // third and is a loss without a quiet try before it.
    runFor(10'000);
    ASSERT_EQ(eventsOf(NetworkManagerEvent::CONNECTION_RETRIEVED), 1U);
    EXPECT_EQ(watch->failedTries(), 2) << "a good ping leaves the count";
    serverDown();
    events_.clear();
    runFor(10'000);
    ASSERT_EQ(events_.size(), 1U);
    EXPECT_EQ(events_[0].type, "connectionLost");
    EXPECT_EQ(events_[0].data, kTimeout);
}

TEST_F(WatchAlone, ADestroyedWatchSendsNothing) {
    auto watch = makeWatch(ServiceStateController::CHECK_CONNECTION_ALWAYS);
    watch->checkConnection();
    watch->destroy();
    runFor(60'000, 1'000);
    EXPECT_TRUE(events_.empty());
    // The one request is the ping sent before destroy; 60 s of frames add none.
    EXPECT_EQ(http_->requests().size(), 1U);
    EXPECT_FALSE(watch->active());
}

TEST(NetworkManagerEventTest, ACopyKeepsItsTypeAndData) {
    NetworkManagerEvent event{std::string(NetworkManagerEvent::NETWORK_ERROR), {{"id", "A/B"}, {"error", 111}}};
    auto dispatcher = std::make_shared<platform::events::EventDispatcher>();
    // The event goes through a dispatcher before it is cloned; the copy still has to come out
    // without a target.
    dispatcher->dispatchEvent(event);
    const auto copy = event.clone();
    const auto* sent = copy->as<NetworkManagerEvent>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->type(), "networkError");
    EXPECT_EQ(sent->data, event.data);
    EXPECT_EQ(sent->target(), nullptr);
    EXPECT_FALSE(sent->bubbles());
}

}  // namespace
}  // namespace engine_world
