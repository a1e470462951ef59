// The push stand-in over https against the loopback kit, through the real curl transport: with each fault of the
// kit on the service's route, the registration fails once, on a later turn, within the time-out and a second; a
// healthy kit registers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/ext/standin/StandInPushNotificationExtension.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

using namespace std::chrono_literals;
using platform::ext::IPushNotificationExtension;
using platform::ext::standin::PushNotificationStandInService;
using platform::ext::standin::StandInPushNotificationExtension;
using SteadyClock = std::chrono::steady_clock;

constexpr long kShortTimeoutMs = 300;
constexpr long kRoomyTimeoutMs = 3000;

/// What a registration came to.
struct Outcome {
    int registered = 0;
    int failed = 0;
    bool answeredInsideTheCall = false;
    bool endedInTime = false;
};

/// A runtime on the manual clock over the real transport, trusting the kit's authority, and the push stand-in at
/// `address`; initOneSignal, then frames (16 ms of game time each) until an answer, the time-out plus 1 s at most.
Outcome registerAt(kit::KitServer& server, const std::string& address, long timeoutMs) {
    kit::LoopbackRuntime loop(server, timeoutMs);
    Outcome out;
    {
        StandInPushNotificationExtension push(loop.runtime, address);
        auto registered = push.subscribe(IPushNotificationExtension::TOKEN_REGISTERED,
                                         [&](platform::events::Event&) { ++out.registered; });
        auto failed = push.subscribe(IPushNotificationExtension::TOKEN_REGISTRATION_FAILED,
                                     [&](platform::events::Event&) { ++out.failed; });
        push.initOneSignal("app-id", "123456789012", true);
        out.answeredInsideTheCall = out.registered + out.failed > 0;
        const auto frame = [&] { loop.frame(); };
        out.endedInTime = server.waitFor([&] { return out.registered + out.failed > 0; },
                                         SteadyClock::now() + std::chrono::milliseconds(timeoutMs) + 1s, frame);
        server.waitFor([] { return false; }, SteadyClock::now() + 50ms, frame);  // a second answer would come now
    }
    return out;
}

class PushOverTheKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ok());
        route_.mountOn(server_);
    }
    kit::KitServer server_;
    platform::time::SystemClock clock_;
    std::shared_ptr<PushNotificationStandInService> service_ = std::make_shared<PushNotificationStandInService>(clock_);
    kit::StandInRoute route_{service_};
};

TEST_F(PushOverTheKit, EachFaultFailsTheRegistrationOnceOnALaterTurn) {
    for (const kit::ClientFault& c : kit::clientFaults(2000ms)) {
        server_.clearPlan(route_.key());
        server_.plan(route_.key(), c.fault);
        const Outcome out = registerAt(server_, server_.origin(), c.endsByTimeOut ? kShortTimeoutMs : kRoomyTimeoutMs);
        EXPECT_FALSE(out.answeredInsideTheCall) << c.name;
        EXPECT_TRUE(out.endedInTime) << c.name;
        EXPECT_EQ(out.failed, 1) << c.name;
        EXPECT_EQ(out.registered, 0) << c.name << ": a fault taken for a success";
    }
    EXPECT_EQ(service_->registrationCount(), 0) << "the service never saw a sign-in";
}

TEST_F(PushOverTheKit, ADownServiceFailsOnceAndAHealthyOneRegisters) {
    const Outcome down =
        registerAt(server_, "https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort()), kRoomyTimeoutMs);
    EXPECT_TRUE(down.endedInTime);
    EXPECT_EQ(down.failed, 1);
    EXPECT_EQ(down.registered, 0);

    const Outcome healthy = registerAt(server_, server_.origin(), kRoomyTimeoutMs);
    EXPECT_FALSE(healthy.answeredInsideTheCall);
    EXPECT_EQ(healthy.registered, 1);
    EXPECT_EQ(healthy.failed, 0);
    EXPECT_EQ(service_->registrationCount(), 1);
}

}  // namespace
