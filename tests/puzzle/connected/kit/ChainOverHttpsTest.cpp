// The whole login chain over the real transport against the kit's fakes (the social stand-in, the graph and the
// platform): with a fault at each step in turn it ends in exactly one ready or failed notice, every waiting page
// callback is answered once, every save ends in one save notice, and a failed save is healed by the next chain.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeServices.hpp"
#include "core/CommonContextParams.hpp"
#include "core/eventbus/EventBusProxy.hpp"
#include "platform/display/Event.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/standin/StandInOverlay.hpp"
#include "platform/ext/standin/StandInSocialNetworkExtension.hpp"
#include "platform/time/Clock.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "services/platformservice/NetworkServiceCreator.hpp"
#include "services/social/FacebookManager.hpp"
#include "services/social/FacebookManagerEvent.hpp"
#include "support/DataWorld.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/GraphFake.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"

namespace puzzle::connected {
namespace {

using namespace std::chrono_literals;
using platform::ext::standin::StandInOverlay;
using platform::ext::standin::StandInSocialNetworkExtension;
using services::social::INetworkCommunicator;
using Steady = std::chrono::steady_clock;

// The client's time-out in milliseconds, and the base for the waits below: the stall fault lasts
// 1200 ms and the page test pumps for 1800 ms, so changing it moves them together.
constexpr long kTimeoutMs = 600;
const std::string kBoard = "egg";

/// One game's connected side on a loopback runtime: the stand-in extension, the real manager, the service
/// creator and the communicator, with the bus notices it heard.
class Game {
public:
    // The order matters: the extension is registered and handed to the manager, the context is
    // filled, the manager finishes starting, and the communicator, which takes what it needs from
    // the context, comes last.
    explicit Game(kit::KitServer& server) : server_(server), loop_(server, kTimeoutMs) {
        loop_.runtime.stage().setSize(480, 762);
        social_ = std::make_shared<StandInSocialNetworkExtension>(
            loop_.runtime, server.origin(), StandInSocialNetworkExtension::Options{.graphUrl = server.url("/graph")});
        // The factory keeps its own shared pointer, so the extension lives as long as the factory
        // does; the destructor replaces it with an empty one.
        loop_.runtime.extensions().setSocialNetwork(
            [social = social_](platform::runtime::Runtime&) -> std::shared_ptr<platform::ext::ISocialNetworkExtension> {
                return social;
            });
        manager_ = std::make_shared<services::social::FacebookManager>("fake-social-app", "Android", "Android_store",
                                                                       "2.5", social_);
        creator_ = std::make_shared<services::platformservice::NetworkServiceCreator>(server.url("/ping"));
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &loop_.runtime.stage();
        (*params)[std::string(MobileNetworkCommunicator::PARAM_PLATFORM_URL)] = server.origin();
        (*params)[std::string(MobileNetworkCommunicator::PARAM_GRAPH_URL)] = server.url("/graph");
        (*params)[std::string(MobileNetworkCommunicator::PARAM_SIGNING_SALT)] =
            std::string(fake_services::Fakes::kTestPlatformSalt);
        context_->initialize(params);
        bus_ = std::make_shared<core::eventbus::EventBusProxy>(*context_, nullptr);
        context_->put<core::eventbus::IVelEventBus>(bus_);
        context_->put<services::platformservice::INetworkServiceCreator>(creator_);
        context_->put<services::social::IFacebookManager>(manager_);
        // The listener copies `type` because the loop variable is gone by the time a notice
        // arrives. Notices are stored in order of arrival, repeats included, which lets the tests
        // compare the whole list.
        for (const auto type : {INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                INetworkCommunicator::LEADERBOARD_COMMUNICATOR_FAILED,
                                MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_COMPLETED,
                                MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_FAILED})
            bus_->addDisplayEventListener(type,
                                          [this, type](platform::display::Event&) { notices.emplace_back(type); });
        bool started = false;
        // Added before `initialize()` so that an event raised inside that call is still seen.
        manager_->addEventListener(services::social::FacebookManagerEvent::MANAGER_INITIATED,
                                   [&started](platform::events::Event&) { started = true; });
        manager_->initialize();
        pumpUntil([&] { return started; }, 2s);
        // The listener writes to the local `started` by reference, so it has to go before the
        // constructor returns.
        manager_->removeEventListeners(services::social::FacebookManagerEvent::MANAGER_INITIATED);
        communicator_ = std::make_shared<MobileNetworkCommunicator>(context_);
        communicator_->initialize();
    }
    // Tears down in the reverse order of construction: the communicator goes before the manager
    // and the creator it was built on, while the loop still runs.
    ~Game() {
        communicator_->destroy();
        manager_->destroy();
        creator_->destroy();
        // Let the transport end what is still in flight before the runtime goes.
        for (int i = 0; i < 3; ++i) loop_.frame();
        loop_.runtime.extensions().setSocialNetwork({});
    }
    // The bus listeners hold `this`, so a copy would leave them writing to the notices of the
    // first object.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The deadline is fixed once on the steady clock, and the client's frames run from inside the
    // server's wait, so both sides advance on this one call.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds real) {
        return server_.waitFor(done, Steady::now() + real, [&] { loop_.frame(); });
    }
    /// Frames for that long in real time, whatever happens.
    void pumpFor(std::chrono::milliseconds real) {
        pumpUntil([] { return false; }, real);
    }
    [[nodiscard]] int count(std::string_view type) const {
        int n = 0;
        for (const auto& notice : notices) n += notice == type ? 1 : 0;
        return n;
    }
    // Adds both kinds of ending, so a chain that sent ready and then failed gives 2, and a test
    // expecting 1 catches it. Save notices don't count.
    [[nodiscard]] int chainEnds() const {
        return count(INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY) +
               count(INetworkCommunicator::LEADERBOARD_COMMUNICATOR_FAILED);
    }
    /// The social button: the login, its dialog accepted, then frames until the chain ended (and a little more).
    /// `socialDone` runs once the social login and the manager's own profile read are done.
    void login(const std::function<void()>& socialDone = {}) {
        communicator_->loginToFB();
        // A fault may end the chain before a dialog is shown, so the wait stops on either; the
        // overlay list is then empty and the press is skipped.
        pumpUntil([&] { return !social_->overlays().empty() || chainEnds() > 0; }, 2s);
        if (!social_->overlays().empty()) social_->overlays().back()->press(StandInOverlay::ACCEPT);
        if (socialDone) {
            // Also stops at a chain end, since a chain that failed early would otherwise hold the
            // test for the full 4 s.
            pumpUntil([&] { return communicator_->isFBLogged() || chainEnds() > 0; }, 4s);
            socialDone();
        }
        pumpUntil([&] { return chainEnds() > 0; }, 8s);
        // The extra frames give a wrong second ending time to arrive; stopping at the first one
        // would hide it.
        pumpFor(150ms);
    }
    /// Runs `then` when the ready notice goes out, as the score sync does.
    void onReady(std::function<void()> then) {
        // Has to be called before `login()`, which pumps past the ready notice; a listener added
        // later would miss it.
        bus_->addDisplayEventListener(INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                      [then = std::move(then)](platform::display::Event&) { then(); });
    }

    MobileNetworkCommunicator& communicator() { return *communicator_; }
    std::vector<std::string> notices;

private:
    kit::KitServer& server_;
    // Declared before the members built on its runtime, so it is destroyed after them.
    kit::LoopbackRuntime loop_;
    std::shared_ptr<StandInSocialNetworkExtension> social_;
    std::shared_ptr<services::social::FacebookManager> manager_;
    std::shared_ptr<services::platformservice::NetworkServiceCreator> creator_;
    // Made by its initialiser, so it exists before the constructor body fills it and builds the
    // bus on it.
    std::shared_ptr<puzzledata_test::MapContext> context_ = std::make_shared<puzzledata_test::MapContext>();
    std::shared_ptr<core::eventbus::EventBusProxy> bus_;
    std::shared_ptr<MobileNetworkCommunicator> communicator_;
};

// One server serves the whole suite, while the fakes are new for each test. What stays on the
// server, such as planned faults, has to be cleared by the tests or by `TearDown`.
class ChainOverHttps : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new kit::KitServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so the tests can use the
        // server without checking it.
        ASSERT_TRUE(server_ != nullptr && server_->ok());
        fakes_ = std::make_unique<fake_services::Fakes>(clock_);
        fakes_->mountOn(*server_);
        // Every sign-in is the graph's player, by its social id, as the boards' logins are.
        fakes_->platform().setLoginOf(
            [](const std::string&) -> std::optional<std::string> { return kit::GraphFake::sample().me.id; });
    }
    // Runs even when an assertion ended the test early, so a fault that was planned but not served
    // can't reach the next test.
    void TearDown() override {
        for (const auto& key : planned_) server_->clearPlan(key);
    }
    void plan(const std::string& key, const kit::Fault& fault, int times = 1) {
        // The key is noted for `TearDown` as well as planned, so tests should plan through here
        // and not on the server directly.
        planned_.push_back(key);
        server_->plan(key, fault, times);
    }
    [[nodiscard]] std::string platformPath(std::string_view method) const { return fakes_->platform().pathOf(method); }

    static kit::KitServer* server_;
    platform::time::SystemClock clock_;
    std::unique_ptr<fake_services::Fakes> fakes_;
    std::vector<std::string> planned_;
};
kit::KitServer* ChainOverHttps::server_ = nullptr;

/// The faults injected at each step: a refusal, a broken body, and a stall past the client's time-out.
std::vector<std::pair<std::string, kit::Fault>> faults() {
    using Kind = kit::Fault::Kind;
    return {
        {"status 503", kit::Fault::withStatus(503)},
        {"truncated json", kit::Fault::of(Kind::TruncatedJson)},
        {"wrong json", kit::Fault::of(Kind::WrongJson)},
        {"stall", kit::Fault::stall(std::chrono::milliseconds(kTimeoutMs * 2))},
    };
}

const std::string kReady(INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY);
const std::string kFailed(INetworkCommunicator::LEADERBOARD_COMMUNICATOR_FAILED);

TEST_F(ChainOverHttps, AFaultAtEachStepEndsTheChainInOneNotice) {
    // One row of the fault table; six steps with four faults each give 24 games.
    struct Step {
        const char* name;
        std::vector<std::string> paths;
        /// The notice the chain ends with under a fault there.
        std::string end;
        /// Planned once the manager holds the social login (the manager reads "me" too, as part of it).
        bool afterSocialLogin = false;
    };
    const std::string graph(kit::GraphFake::kKey);
    // Faults in the first three steps fail the chain, while those in the last three still end it
    // ready. The two profile rows share their paths and differ just in when the fault is planned.
    // Each graph read is listed with and without the version prefix, so either form is hit.
    const std::vector<Step> steps{
        {"social login", {"/socialNetwork/"}, kFailed},
        {"platform login", {platformPath("User/Authenticate")}, kFailed},
        {"the manager's profile", {graph + "me", graph + "v2.5/me"}, kFailed},
        {"profile", {graph + "me", graph + "v2.5/me"}, kReady, true},
        {"friends", {graph + "10001/friends", graph + "v2.5/10001/friends"}, kReady},
        {"invitable friends", {graph + "10001/invitable_friends", graph + "v2.5/10001/invitable_friends"}, kReady},
    };
    {
        // The run without a fault has its own scope, so this game is torn down before the first
        // faulty one starts.
        Game game(*server_);
        game.login();
        EXPECT_EQ(game.notices, std::vector<std::string>{kReady}) << "no fault";
        EXPECT_TRUE(game.communicator().isFbLeaderBoardCommunicatorReady());
    }
    for (const Step& step : steps) {
        for (const auto& [name, fault] : faults()) {
            SCOPED_TRACE(std::string(step.name) + ", " + name);
            const auto inject = [&, fault = fault] {
                for (const auto& path : step.paths) plan(path, fault);
            };
            // Counts requests that were served a fault on this step's paths. A path ending in a
            // slash matches as a prefix, so whatever lies below "/socialNetwork/" counts; the
            // others must match exactly.
            const auto hit = [&] {
                int n = 0;
                for (const auto& r : server_->requests())
                    for (const auto& path : step.paths)
                        n += !r.fault.empty() && (r.path == path || (path.back() == '/' && r.path.starts_with(path)));
                return n;
            };
            // Earlier games may have left faulted requests on the same paths, as the two profile
            // steps do, so the check is for growth and not for a total.
            const int hitBefore = hit();
            Game game(*server_);
            if (!step.afterSocialLogin) inject();
            game.login(step.afterSocialLogin ? std::function<void()>(inject) : std::function<void()>());
            EXPECT_EQ(game.chainEnds(), 1);
            // Comparing the whole list also rules out a stray save notice, which `chainEnds()`
            // would not show.
            EXPECT_EQ(game.notices, std::vector<std::string>{step.end});
            EXPECT_GT(hit(), hitBefore) << "the fault was served";
            // A step may plan two paths and have one requested; the fault left on the other would
            // hit the next game.
            for (const auto& path : step.paths) server_->clearPlan(path);
        }
    }
}

TEST_F(ChainOverHttps, PageReadsAndSavesAnswerOnceUnderEachFault) {
    for (const auto& [name, fault] : faults()) {
        SCOPED_TRACE(name);
        Game game(*server_);
        game.login();
        ASSERT_TRUE(game.communicator().isFbLeaderBoardCommunicatorReady());

        std::vector<int> answers(3, 0);
        std::vector<INetworkCommunicator::BoardHandler> handlers;
        for (int i = 0; i < 3; ++i)
            handlers.push_back(INetworkCommunicator::makeHandler([&answers, i](auto) { ++answers[i]; }));
        // Planned after the login, one fault for each of the three reads below and one for the
        // save, so the chain itself stays clear of them.
        plan(platformPath("GameLeaderboard/GetPage"), fault, 3);
        plan(platformPath("GameLeaderboard/Save"), fault, 1);
        game.communicator().loadLeaderboardDataById(kBoard, handlers[0]);
        game.communicator().loadLeaderboardDataById(kBoard, handlers[1], false, "week");
        game.communicator().loadLeaderboardDataById(kBoard, handlers[2], false, "all", 30, 0, false);
        game.communicator().saveLeaderboard(kBoard, 1234);
        // Waits a fixed 1800 ms and not until the answers are in: a stalled reply comes after 1200
        // ms, and a second answer from it would show as a 2.
        game.pumpFor(std::chrono::milliseconds(kTimeoutMs * 3));
        EXPECT_EQ(answers, (std::vector<int>{1, 1, 1}));
        // Either outcome is accepted under a fault; the sum checks that there is exactly one.
        EXPECT_EQ(game.count(MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_COMPLETED) +
                      game.count(MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_FAILED),
                  1);
        // `planned_` is not emptied between rounds, so by the second round it holds four entries
        // and the earlier keys are cleared again.
        for (const auto& key : planned_) server_->clearPlan(key);
    }
}

TEST_F(ChainOverHttps, AFailedSaveIsHealedAfterTheNextChain) {
    const std::string save = platformPath("GameLeaderboard/Save");
    {
        // This game is gone before the second one starts, but the fakes belong to the fixture, so
        // the platform's scores carry over.
        Game game(*server_);
        game.login();
        ASSERT_EQ(game.notices, std::vector<std::string>{kReady});
        // Planned for one request, so it is used up by this save and the next game's save gets
        // through.
        plan(save, kit::Fault::withStatus(503));
        game.communicator().saveLeaderboard(kBoard, 4321);
        game.pumpUntil([&] { return game.count(MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_FAILED) > 0; }, 3s);
        EXPECT_EQ(game.count(MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_FAILED), 1);
        // Shows that the refused save stored nothing, so the score found at the end must come from
        // the second game.
        EXPECT_FALSE(fakes_->platform().best("soliva", kBoard, "10001").has_value());
    }
    // The next chain's ready notice is where the score sync saves the local best above the online one again.
    Game game(*server_);
    bool saved = false;
    game.onReady([&] {
        game.communicator().saveLeaderboard(kBoard, 4321);
        saved = true;
    });
    game.login();
    // Counts the ready notices instead of comparing the list, because the save made on ready may
    // already have added its own notice during the login's last frames.
    ASSERT_EQ(game.count(kReady), 1);
    ASSERT_EQ(game.chainEnds(), 1);
    EXPECT_TRUE(saved);
    game.pumpUntil([&] { return game.count(MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_COMPLETED) > 0; }, 3s);
    EXPECT_EQ(game.count(MobileNetworkCommunicator::LEADERBOARD_SCORE_SAVE_COMPLETED), 1);
    // An empty optional is unequal to 4321, so a missing score fails here just as a wrong one
    // does.
    EXPECT_EQ(fakes_->platform().best("soliva", kBoard, "10001"), 4321);
}

}  // namespace
}  // namespace puzzle::connected
