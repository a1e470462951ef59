/*
 * Runs the friends leaderboard through the real common service against a fake platform on a
 * loopback server, from login to saved score and loaded page. SetUp starts the service, logs in
 * and stores the token before it builds the communicator, since all of them share one params
 * object. Answers arrive while pumpUntil runs frames of the loopback runtime. So load and save
 * each start one operation, pump until it is answered, and go on a little longer to catch a second
 * answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/display/Event.hpp"
#include "services/platformservice/CommonService.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/platformservice/catalogue/UserAuthenticateNetworkCall.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"
#include "services/social/graph/SocialUserData.hpp"
#include "services/social/leaderboards/FacebookLeaderboardCommunicator.hpp"
#include "support/kit/ClientFaults.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/PlatformFake.hpp"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Steady = std::chrono::steady_clock;
using services::platformservice::CommonService;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::social::INetworkCommunicator;
using services::social::LeaderboardData;
using services::social::graph::SocialUserData;
using services::social::graph::SocialUserDataList;
using services::social::leaderboards::FacebookLeaderboardCommunicator;

// Given to both the fake and the client's MD_5_SIGN setting; if the two differed, the signatures
// would not match.
constexpr const char* kSalt = "TestSalt0123456789";
// The fake ties this token to login 1001, and the client is set up with the same text.
constexpr const char* kSocialToken = "SocialTokenEAAB0123456789";
constexpr long kTimeoutMs = 3000;

/// The common service on a loopback runtime, logged in to the fake as "1001", and a communicator over it whose
/// friends are the player and "1002".
class FriendsOverHttps : public ::testing::Test {
protected:
    // One server serves the whole suite, while the fake mounted on it is new for each test, so
    // saved scores do not carry over.
    static void SetUpTestSuite() { server_ = new kit::KitServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(server_ != nullptr && server_->ok());
        fake_ = std::make_unique<kit::PlatformFake>(fakeClock_, kit::PlatformFake::Config{.salt = kSalt});
        fake_->mountOn(*server_);
        fake_->setLogin(kSocialToken, "1001");
        services::platformservice::calls::AbstractNetworkCall::resetUniqueIds();
        loop_ = std::make_unique<kit::LoopbackRuntime>(*server_, kTimeoutMs);

        const std::string origin = server_->origin();
        params_ = std::make_shared<ServiceParams>(&loop_->runtime);
        params_->setData(ServiceParams::ORVENA_COMMON_SERVICE, origin + "/service/6.27/Service.Api/OrvenaCommon.svc");
        params_->setData(ServiceParams::ORVENA_KEY, "Soliva");
        params_->setData(ServiceParams::GAME_KEY, "soliva");
        params_->setData(ServiceParams::MD_5_SIGN, kSalt);
        params_->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
        params_->setData(ServiceParams::FB_APP_ACCESSTOKEN, kSocialToken);
        params_->setData(ServiceParams::LOGIN, "1001");
        params_->setData(ServiceParams::PING_URL, origin + "/ping");
        common_ = std::make_shared<CommonService>(origin + "/ping");
        bool initiated = false;
        // The listener is added before initialize so that the event cannot be missed.
        common_->addEventListener(services::platformservice::service::NetworkManagerEvent::NETWORK_MANAGER_INITIATED,
                                  [&initiated](platform::events::Event&) { initiated = true; });
        common_->initialize(true, 120, params_, true, 0);
        ASSERT_TRUE(pumpUntil([&] { return initiated; }));

        ResultData login;
        bool answered = false;
        common_->executeCall(std::make_shared<services::platformservice::catalogue::UserAuthenticateNetworkCall>(
            "", std::nullopt, std::nullopt, [&](const ResultData& result) {
                login = result;
                answered = true;
            }));
        ASSERT_TRUE(pumpUntil([&] { return answered; }));
        // A missing answer, another result type, an error code or an empty Result stops the setup
        // here, before AuthToken is read.
        const auto* result = dynamic_cast<const PlatformCallResult*>(login.get());
        ASSERT_TRUE(result != nullptr && result->ErrorCode == 0 && result->Result);
        // The token goes into the params object that the service and the communicator share, so it
        // must be there before the first board call.
        params_->setData(ServiceParams::USER_AUTH_TOKEN, (*result->Result)["AuthToken"].get<std::string>());

        auto friends = std::make_shared<SocialUserDataList>();
        friends->users.push_back(std::make_shared<SocialUserData>(
            Json{{"id", "1002"}, {"name", "Rival"}, {"pic_square", "https://pics.test/1002.png"}}));
        friends->users.push_back(std::make_shared<SocialUserData>(
            Json{{"id", "1001"}, {"name", "Me"}, {"pic_square", "https://pics.test/1001.png"}, {"isMine", true}}));
        // There is no manager and no invitable list. The friends are passed in ready, so
        // initialize finishes at once, as the check after it requires, and pages get no padding.
        communicator_ =
            std::make_unique<FacebookLeaderboardCommunicator>(nullptr, common_, "1001", friends, nullptr, params_);
        for (const auto type : {"load_completed", "load_failed", "saveCompleted", "saveFailed"})
            subscriptions_.push_back(communicator_->subscribe(type, [this](platform::display::Event& event) {
                const auto* data = event.dataAs<Json>();
                events_.push_back(Json{{"type", event.type()}, {"data", data != nullptr ? *data : Json()}});
            }));
        communicator_->initialize();
        ASSERT_TRUE(communicator_->initialized());
    }

    // Runs even when SetUp stopped early, hence the check for common_. The communicator goes first
    // because it works on the common service.
    void TearDown() override {
        communicator_.reset();
        if (common_) common_->destroy();
    }

    // Runs frames until done is true or the real-time limit passes, and returns whether done was
    // met. The default of 5 s exceeds the 3 s call time-out, so a call that times out can still be
    // answered within the wait.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds real = 5s) {
        return server_->waitFor(done, Steady::now() + real, [&] { loop_->frame(); });
    }

    /// Loads a page and waits for its answer.
    std::vector<std::shared_ptr<LeaderboardData>> load(const std::string& board) {
        std::vector<std::shared_ptr<LeaderboardData>> got;
        const auto handler =
            INetworkCommunicator::makeHandler([&got](std::shared_ptr<LeaderboardData> page) { got.push_back(page); });
        communicator_->loadLeaderboardDataById(board, handler);
        EXPECT_TRUE(pumpUntil([&] { return !got.empty(); }));
        // The condition is never true, so this pumps for the full 40 ms. A second answer in that
        // time would lengthen got and fail the caller's size check.
        pumpUntil([] { return false; }, 40ms);
        return got;
    }

    /// Saves and waits for the outcome's event type.
    std::string save(const std::string& board, double score) {
        // Events left from earlier steps would end the wait below at once and be taken for this
        // save's outcome.
        events_.clear();
        communicator_->saveLeaderboard(board, score);
        EXPECT_TRUE(pumpUntil([&] { return !events_.empty(); }));
        pumpUntil([] { return false; }, 40ms);
        EXPECT_EQ(events_.size(), 1U);
        return events_.empty() ? "" : events_[0]["type"].get<std::string>();
    }

    static kit::KitServer* server_;
    platform::time::ManualClock fakeClock_;
    std::unique_ptr<kit::PlatformFake> fake_;
    std::unique_ptr<kit::LoopbackRuntime> loop_;
    std::shared_ptr<ServiceParams> params_;
    std::shared_ptr<CommonService> common_;
    std::unique_ptr<FacebookLeaderboardCommunicator> communicator_;
    std::vector<Json> events_;
    std::vector<platform::events::Subscription> subscriptions_;
};
kit::KitServer* FriendsOverHttps::server_ = nullptr;

TEST_F(FriendsOverHttps, ASignedSaveThenAPageWithThePlayersRow) {
    EXPECT_EQ(save("egg", 1200), "saveCompleted");
    EXPECT_EQ(fake_->best("soliva", "egg", "1001"), 1200) << "the fake verified the signature and kept the score";

    // The load helper does not clear the list itself; without this, entry 0 would be the earlier
    // saveCompleted.
    events_.clear();
    const auto got = load("egg");
    ASSERT_EQ(got.size(), 1U);
    ASSERT_TRUE(got[0]);
    // 1002 is a friend but has no saved score on this test's fake, so the player's row stands
    // alone.
    ASSERT_EQ(got[0]->items.size(), 1U);
    EXPECT_EQ(got[0]->items[0]->uid(), "1001");
    EXPECT_EQ(got[0]->items[0]->score(), 1200);
    EXPECT_TRUE(got[0]->items[0]->isMine());
    EXPECT_EQ(got[0]->gameDivision, "egg");
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_[0], (Json{{"type", "load_completed"}, {"data", {{"id", "egg"}, {"timeFrame", "all"}}}}));

    // A lower score sends the cached best again: the fake keeps 1200.
    EXPECT_EQ(save("egg", 300), "saveCompleted");
    EXPECT_EQ(fake_->best("soliva", "egg", "1001"), 1200);
}

TEST_F(FriendsOverHttps, FaultsAnswerEachLoadAndSaveOnce) {
    for (const auto& [name, fault, endsByTimeOut] : kit::clientFaults(std::chrono::milliseconds(kTimeoutMs + 500))) {
        if (endsByTimeOut) continue;  // the platform tests cover the time-out; here it would only cost time
        SCOPED_TRACE(name);
        // The fault must be planned before the request it is meant for, so it is set before the
        // load and again, on the other path, before the save.
        server_->plan(fake_->pathOf("GameLeaderboard/GetPage"), fault);
        events_.clear();
        const auto got = load("caterpillar");
        ASSERT_EQ(got.size(), 1U);
        // A failed load still calls the handler once, with a null page, and sends load_failed, so
        // a caller that waits for its handler is not left hanging.
        EXPECT_FALSE(got[0]);
        ASSERT_EQ(events_.size(), 1U);
        EXPECT_EQ(events_[0]["type"], "load_failed");
        EXPECT_EQ(events_[0]["data"]["id"], "caterpillar");

        server_->plan(fake_->pathOf("GameLeaderboard/Save"), fault);
        EXPECT_EQ(save("caterpillar", 10), "saveFailed");
    }
}

}  // namespace
