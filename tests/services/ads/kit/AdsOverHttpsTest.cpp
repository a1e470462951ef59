// The game's ad provider over the ad-mediation stand-in and the real curl transport against the kit's ad fake:
// a fetch that the fake answers fills; under each of the kit's faults, or with the fake down, the fetch ends once as
// "fetchFailed" on a later turn, within the time-out, and nothing is available; no log line holds the publisher key.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"
#include "services/ads/HeyzapAdEvent.hpp"
#include "support/kit/AdMediationFake.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/KitServer.hpp"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;
using platform::ext::standin::AdMediationStandInService;
using platform::ext::standin::StandInAdMediationExtension;
using services::ads::AdsProviderHeyzapMobileImpl;
using services::ads::HeyzapAdEvent;
using services::ads::HeyzapConstants;

// A distinctive text, so that finding it in a log line can only mean that the key was written
// there.
constexpr const char* kPublisherKey = "pk-9f3c1e7a52d04b6e";
constexpr const char* kTag = "InterstitialAd";
// Used for faults that end only by time-out, to keep them quick; the roomy value leaves other
// outcomes time to arrive before the time-out does.
constexpr long kShortTimeoutMs = 300;
constexpr long kRoomyTimeoutMs = 3000;

/// One runtime on the kit's transport with the stand-in extension pointed at an address, and the game's ad
/// provider over it; it hears what the provider re-sends.
class World {
public:
    // The loop is built before the extension, which needs its runtime, and the extension before
    // the provider. The listeners capture this, so the object must stay where it is, hence no
    // copying.
    World(kit::KitServer& server, long timeoutMs, const std::string& address)
        : server_(server), loop_(server, timeoutMs) {
        loop_.runtime.stage().setSize(480, 762);
        ads_ = std::make_shared<StandInAdMediationExtension>(loop_.runtime, address);
        provider_ = std::make_unique<AdsProviderHeyzapMobileImpl>(kPublisherKey, false, ads_);
        for (const auto type : HeyzapAdEvent::ALL_TYPES)
            provider_->addEventListener(type, [this](platform::events::Event& e) {
                const auto& sent = static_cast<HeyzapAdEvent&>(e);
                heard_.push_back(e.type() + " " + sent.tag().value_or("<none>"));
            });
    }
    // The provider goes first, while the extension, the runtime and the list its listeners write
    // to still exist. Left to member order, heard_ would be destroyed before the provider, as it
    // is declared last.
    ~World() {
        provider_->destroy();
        provider_.reset();
        ads_.reset();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs frames of the client while the server waits, since answers reach the provider only when
    // the loop turns. The limit is real time, not frame time.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds real) {
        return server_.waitFor(done, Steady::now() + real, [&] { loop_.frame(); });
    }
    /// Fetches one interstitial and waits for its first notification; whether one came inside the call.
    bool fetch() {
        provider_->fetch(HeyzapConstants::AD_TYPE_INTERSTITIAL, kTag);
        // Read before any frame runs, so true would mean that the provider notified from within
        // fetch. The list is not cleared here, so this holds for the first fetch of a World only.
        const bool inside = !heard_.empty();
        // The limit lies above the roomy time-out of 3 s, so a fetch that ends by time-out is
        // still heard.
        pumpUntil([&] { return !heard_.empty(); }, 8s);
        return inside;
    }
    /// A few more frames, so that a late second notification would be heard.
    void settle() {
        for (int i = 0; i < 40; ++i) loop_.frame();
    }
    [[nodiscard]] bool available() { return provider_->isAvailable(HeyzapConstants::AD_TYPE_INTERSTITIAL, kTag); }
    [[nodiscard]] const std::vector<std::string>& heard() const { return heard_; }

private:
    // Declaration order matters: the loop takes the server, the extension takes the loop's
    // runtime, and the provider takes the extension.
    kit::KitServer& server_;
    kit::LoopbackRuntime loop_;
    std::shared_ptr<StandInAdMediationExtension> ads_;
    std::unique_ptr<AdsProviderHeyzapMobileImpl> provider_;
    std::vector<std::string> heard_;
};

class AdsOverHttps : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server_.ok());
        fake_.mountOn(server_);
    }
    void expectNoKeyInTheLog() const {
        for (const auto& line : trace_.lines()) EXPECT_EQ(line.find(kPublisherKey), std::string::npos) << line;
    }

    // Declared first, so it captures from before the server and the fake are built until after
    // they are gone.
    platform::trace::TraceCapture trace_;
    kit::KitServer server_;
    // Must stay above the fake, which is constructed with it.
    platform::time::SystemClock clock_;
    kit::AdMediationFake fake_{clock_};
};

TEST_F(AdsOverHttps, TheFakeRecordsTheStartAndTheFetchAndTheAdFills) {
    World world(server_, kRoomyTimeoutMs, server_.origin());
    EXPECT_FALSE(world.fetch());
    ASSERT_FALSE(world.heard().empty());
    EXPECT_EQ(world.heard().front(), std::string("event.heyzap.onLoaded ") + kTag);
    // fetch() returns at the first notification, and the second may need further frames; without
    // this wait the list could still be one short.
    world.pumpUntil([&] { return world.heard().size() >= 2; }, 2s);
    EXPECT_EQ(world.heard(), (std::vector<std::string>{std::string("event.heyzap.onLoaded ") + kTag,
                                                       std::string("event.heyzap.isAvailable ") + kTag}));
    EXPECT_TRUE(world.available());
    // One start with flag 0, because World passes false for disabling the automatic fetch.
    EXPECT_EQ(fake_.starts(), std::vector<int>{0});
    EXPECT_EQ(fake_.fetches(), (std::vector<AdMediationStandInService::Request>{
                                   {std::string(AdMediationStandInService::INTERSTITIAL), kTag}}));
    expectNoKeyInTheLog();
}

TEST_F(AdsOverHttps, UnderEachFaultAFetchFailsOnceAndNothingIsAvailable) {
    for (const auto& fault : kit::clientFaults(2000ms)) {
        SCOPED_TRACE(fault.name);
        // Trace and plan are reset for each fault, so that a leftover from one row cannot decide
        // the next.
        trace_.clear();
        server_.clearPlan(fake_.routeKey() + "fetch");
        server_.plan(fake_.routeKey() + "fetch", fault.fault);
        World world(server_, fault.endsByTimeOut ? kShortTimeoutMs : kRoomyTimeoutMs, server_.origin());
        const auto began = Steady::now();
        EXPECT_FALSE(world.fetch()) << "never inside the call";
        // Twice the roomy time-out but below the 8 s limit of the wait in fetch(), so a fetch that
        // gets no answer fails here instead of blocking the run.
        EXPECT_LT(Steady::now() - began, 6s) << "no hang";
        // Without the extra frames, a second failure event arriving late would go unheard and the
        // exact comparison below would prove less.
        world.settle();
        EXPECT_EQ(world.heard(), std::vector<std::string>{std::string("event.heyzap.fetchFailed ") + kTag});
        EXPECT_FALSE(world.available());
        expectNoKeyInTheLog();
    }
}

TEST_F(AdsOverHttps, WithTheFakeDownOrNothingListeningAFetchFails) {
    struct Case {
        const char* name;
        bool takeDown;
        std::string address;
    };
    // The origin is read while the server is still up; the second row uses a loopback port on
    // which nothing listens.
    const std::vector<Case> cases = {
        {"the fake taken down", true, server_.origin()},
        {"nothing listening", false, "https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace_.clear();
        if (c.takeDown) {
            ASSERT_TRUE(server_.takeDown());
        }
        World world(server_, kRoomyTimeoutMs, c.address);
        EXPECT_FALSE(world.fetch());
        world.settle();
        EXPECT_EQ(world.heard(), std::vector<std::string>{std::string("event.heyzap.fetchFailed ") + kTag});
        EXPECT_FALSE(world.available());
        expectNoKeyInTheLog();
        // Brings the server back so that the next row differs only in its address, not in a server
        // still down.
        if (c.takeDown) {
            ASSERT_TRUE(server_.bringUp());
        }
    }
}

}  // namespace
