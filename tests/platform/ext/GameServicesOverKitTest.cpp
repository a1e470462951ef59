// The game-services stand-in over https against the loopback kit, through the real curl transport: with each fault
// of the kit on the score route, the submission fails once, on a later turn, within the time-out and a second; the
// service keeps the request list the tool writes out.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/ext/standin/StandInGameServicesExtension.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace {

using namespace std::chrono_literals;
using platform::ext::IGameServicesExtension;
using platform::ext::standin::GameServicesStandInService;
using platform::ext::standin::StandInGameServicesExtension;
using platform::ext::standin::StandInOverlay;
using SteadyClock = std::chrono::steady_clock;

// Used for the faults that end only by time-out, so such a case waits at most 300 ms plus the
// extra second.
constexpr long kShortTimeoutMs = 300;
constexpr long kRoomyTimeoutMs = 3000;

/// What a submission came to.
struct Outcome {
    // Set only by a successful sign-in, while signInAnswered is set by either answer; the pair
    // tells a refusal from silence.
    bool signedIn = false;
    bool signInAnswered = false;
    int submitted = 0;
    int failed = 0;
    std::string reason;
    // True if an answer arrived before submitScore returned, which the tests rule out.
    bool answeredInsideTheCall = false;
    bool endedInTime = false;
};

/// A runtime on the manual clock over the real transport, trusting the kit's authority, and the game-services
/// stand-in at `address`: a sign-in, then one score, frames until an answer, the time-out plus 1 s at most.
Outcome submitAt(kit::KitServer& server, const std::string& address, long timeoutMs) {
    // Declared outside the inner block, so the extension is destroyed first and the runtime it
    // works on is still there. `out` outlasts both, since the listeners write to it by reference.
    kit::LoopbackRuntime loop(server, timeoutMs);
    Outcome out;
    {
        StandInGameServicesExtension ext(loop.runtime, address, {});
        auto in = ext.subscribe(IGameServicesExtension::SIGN_IN_SUCCEEDED,
                                [&](platform::events::Event&) { out.signedIn = out.signInAnswered = true; });
        auto inFailed = ext.subscribe(IGameServicesExtension::SIGN_IN_FAILED,
                                      [&](platform::events::Event&) { out.signInAnswered = true; });
        auto ok =
            ext.subscribe(IGameServicesExtension::SCORE_SUBMITTED, [&](platform::events::Event&) { ++out.submitted; });
        auto failed = ext.subscribe(IGameServicesExtension::SCORE_SUBMISSION_FAILED, [&](platform::events::Event& e) {
            ++out.failed;
            // The cast relies on this event type being sent as a GameServicesExtensionEvent; the
            // reason is copied out because the event is only borrowed during the call.
            out.reason = static_cast<platform::ext::GameServicesExtensionEvent&>(e).data().reason;
        });
        // Handed to each wait, so that the runtime's frames go on while the test waits for an
        // answer.
        const auto frame = [&] { loop.frame(); };
        ext.signIn();
        // The sign-in waits for the player's consent: signIn() has to put up its overlay first,
        // and pressing ACCEPT on the newest one lets it proceed.
        ext.overlays().back()->press(StandInOverlay::ACCEPT);
        server.waitFor([&] { return out.signInAnswered; }, SteadyClock::now() + 3s, frame);
        // Without a sign-in no score is sent, so both counters stay 0 and endedInTime stays false.
        // The case of the closed port leaves here.
        if (!out.signedIn) return out;
        ext.submitScore("egg", 1200);
        // Read before any further frame runs, so a non-zero count can only come from inside
        // submitScore.
        out.answeredInsideTheCall = out.submitted + out.failed > 0;
        // The deadline follows the time-out: 300 ms gives 1.3 s, 3000 ms gives 4 s.
        out.endedInTime = server.waitFor([&] { return out.submitted + out.failed > 0; },
                                         SteadyClock::now() + std::chrono::milliseconds(timeoutMs) + 1s, frame);
        // The condition is never true, so this runs frames for the full 50 ms; a repeated answer
        // would raise a counter to 2 and break the expectations of exactly one.
        server.waitFor([] { return false; }, SteadyClock::now() + 50ms, frame);  // a second answer would come now
    }
    return out;
}

class GameServicesOverTheKit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.ok());
        route_.mountOn(server_);
        // Faults are planned on this path alone, which leaves the sign-in before each score
        // undisturbed.
        scorePath_ = route_.key() + "submitScore";
        // Requests hit by a fault are entered into the service's own list from here, with the
        // body, status and fault name that the server recorded, so the list covers them beside the
        // ones the service answered.
        server_.setListener([this](const kit::Recorded& r) {
            // No fault means that the service handled the request and listed it itself; noting it
            // here would list it twice.
            if (r.fault.empty()) return;
            route_.withService([&](platform::ext::standin::StandInService&) {
                service_->noteFault("submitScore", nlohmann::ordered_json::parse(r.body), r.faultStatus, r.fault);
            });
        });
    }
    kit::KitServer server_;
    platform::time::SystemClock clock_;
    // The order of the members matters: the service is built on clock_ above it, and route_ below
    // takes the service.
    std::shared_ptr<GameServicesStandInService> service_ = std::make_shared<GameServicesStandInService>(
        clock_, GameServicesStandInService::Config{.boards = {{"egg", "Egg"}}});
    kit::StandInRoute route_{service_};
    std::string scorePath_;
};

TEST_F(GameServicesOverTheKit, EachFaultFailsTheSubmissionOnceOnALaterTurn) {
    // Starts capturing before the first submission, so that the search at the end covers the
    // traces of all cases.
    platform::trace::TraceCapture traces;
    const auto cases = kit::clientFaults(1000ms);
    for (const kit::ClientFault& c : cases) {
        // Clears what the previous case may have left planned, so each submission meets its own
        // fault only.
        server_.clearPlan(scorePath_);
        server_.plan(scorePath_, c.fault);
        // Cases that end by time-out get the short limit to keep the test quick; the others get
        // the roomy one, so that the fault and not the limit ends them.
        const Outcome out = submitAt(server_, server_.origin(), c.endsByTimeOut ? kShortTimeoutMs : kRoomyTimeoutMs);
        // No fault is planned for the sign-in. If it failed, no score would have been sent and the
        // counts below would mean nothing.
        ASSERT_TRUE(out.signedIn) << c.name;
        EXPECT_FALSE(out.answeredInsideTheCall) << c.name;
        EXPECT_TRUE(out.endedInTime) << c.name;
        EXPECT_EQ(out.failed, 1) << c.name;
        EXPECT_FALSE(out.reason.empty()) << c.name;
        EXPECT_EQ(out.submitted, 0) << c.name << ": a fault taken for a success";
    }
    EXPECT_FALSE(service_->best("egg").has_value()) << "the service never held a score";
    std::size_t faulted = 0;
    for (const auto& r : service_->requests()) faulted += r.fault.empty() ? 0 : 1;
    // One faulted entry per case: each fault reached the list, and no submission was faulted
    // twice.
    EXPECT_EQ(faulted, cases.size());
    // The authorization scheme's name must not turn up in any trace line, since the token would
    // follow it.
    for (const auto& line : traces.lines()) EXPECT_EQ(line.find("Bearer"), std::string::npos) << line;
}

TEST_F(GameServicesOverTheKit, TheFirstSubmissionRefusedTheNextHeldOnce) {
    // One planned fault serves one request, so the second submission goes through without clearing
    // the plan.
    server_.plan(scorePath_, kit::Fault::withStatus(503));
    const Outcome refused = submitAt(server_, server_.origin(), kRoomyTimeoutMs);
    EXPECT_EQ(refused.failed, 1);
    EXPECT_NE(refused.reason.find("503"), std::string::npos);
    const Outcome held = submitAt(server_, server_.origin(), kRoomyTimeoutMs);
    EXPECT_EQ(held.submitted, 1);
    EXPECT_EQ(held.failed, 0);

    std::vector<int> statuses;
    // The list also holds the sign-ins, so only the score requests are compared: 503 noted through
    // the server's listener, then 200 from the service.
    for (const auto& r : service_->requests())
        if (r.op == "submitScore") {
            EXPECT_EQ(r.fields["leaderboardId"], "egg");
            statuses.push_back(r.status);
        }
    EXPECT_EQ(statuses, (std::vector<int>{503, 200}));
    ASSERT_TRUE(service_->best("egg").has_value());
    EXPECT_EQ(service_->best("egg")->score, 1200);

    // Nothing listens on this port, so the sign-in itself must come back as failed and not hang.
    const Outcome down =
        submitAt(server_, "https://127.0.0.1:" + std::to_string(kit::KitServer::closedPort()), kRoomyTimeoutMs);
    EXPECT_TRUE(down.signInAnswered);
    EXPECT_FALSE(down.signedIn) << "a down service fails the sign-in";
}

}  // namespace
