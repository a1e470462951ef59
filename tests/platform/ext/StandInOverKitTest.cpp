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
#include "platform/net/CurlHttpTransport.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

using namespace std::chrono_literals;
using platform::ext::IPushNotificationExtension;
using platform::ext::standin::PushNotificationStandInService;
using platform::ext::standin::StandInPushNotificationExtension;
using Kind = kit::Fault::Kind;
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
    platform::runtime::Runtime::Services services;
    auto clock = std::make_unique<platform::time::ManualClock>();
    auto* manual = clock.get();
    services.clock = std::move(clock);
    services.http = std::make_unique<platform::net::CurlHttpTransport>(
        platform::net::HttpLimits{.connectTimeoutMs = timeoutMs, .totalTimeoutMs = timeoutMs}, server.authorityPem());
    platform::runtime::Runtime runtime(std::move(services));
    Outcome out;
    {
        StandInPushNotificationExtension push(runtime, address);
        auto registered = push.subscribe(IPushNotificationExtension::TOKEN_REGISTERED,
                                         [&](platform::events::Event&) { ++out.registered; });
        auto failed = push.subscribe(IPushNotificationExtension::TOKEN_REGISTRATION_FAILED,
                                     [&](platform::events::Event&) { ++out.failed; });
        push.initOneSignal("app-id", "123456789012", true);
        out.answeredInsideTheCall = out.registered + out.failed > 0;
        const auto frame = [&] {
            manual->advance(16);
            runtime.pumpFrame();
        };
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
    struct Case {
        const char* name;
        kit::Fault fault;
        bool endsByTimeOut = false;
    };
    const std::vector<Case> cases = {
        {"stalled past the time-out", kit::Fault::stall(2000ms), true},
        {"403", kit::Fault::withStatus(403)},
        {"500", kit::Fault::withStatus(500)},
        {"503", kit::Fault::withStatus(503)},
        {"an HTML error page", kit::Fault::of(Kind::HtmlPage)},
        {"truncated JSON", kit::Fault::of(Kind::TruncatedJson)},
        {"random bytes", kit::Fault::of(Kind::RandomBytes, 4096)},
        {"an empty body", kit::Fault::of(Kind::EmptyBody)},
        {"JSON of the wrong kind", kit::Fault::of(Kind::WrongJson)},
        {"oversized, length declared", kit::Fault::of(Kind::OversizedDeclared, 1024 * 1024)},
        {"oversized, chunked", kit::Fault::of(Kind::OversizedChunked, 1024 * 1024)},
        {"reset in mid-body", kit::Fault::of(Kind::ResetMidBody, 64 * 1024)},
        {"redirect to plain http", kit::Fault::of(Kind::RedirectPlainHttp)},
        {"redirect to another host", kit::Fault::of(Kind::RedirectOtherHost)},
    };
    for (const Case& c : cases) {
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
