// The game's network communicator: runs the social login, the platform login and the friends reads that end with
// the friends-leaderboard communicator, and sends its notices on the bus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "services/social/graph/SocialUserDataList.hpp"

namespace core {
class IApplicationContext;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace platform::events {
class Event;
}
namespace platform::runtime {
class Runtime;
}
namespace services::platformservice {
class ICommonService;
}
namespace services::social {
class IFacebookManager;
}
namespace services::social::leaderboards {
class FacebookLeaderboardCommunicator;
}

namespace puzzle::connected {

/// Owns the service-parameter bag and the friends-leaderboard communicator it builds; shares the manager and the
/// services with the context. Listens on the manager and the leaderboard communicator until destroy().
class MobileNetworkCommunicator final : public services::social::INetworkCommunicator {
public:
    /// Init parameters of the context the communicator reads (texts; absent ones give the defaults below).
    static constexpr std::string_view PARAM_PLATFORM_URL = "networkCommunicator.platformUrl";
    static constexpr std::string_view PARAM_SIGNING_SALT = "networkCommunicator.signingSalt";
    static constexpr std::string_view PARAM_ORVENA_KEY = "networkCommunicator.orvenaKey";
    static constexpr std::string_view PARAM_GAME_KEY = "networkCommunicator.gameKey";
    /// The social graph's https base the graph calls use (written to the bag as "graphUrl" when given).
    static constexpr std::string_view PARAM_GRAPH_URL = "networkCommunicator.graphUrl";
    static constexpr std::string_view DEFAULT_ORVENA_KEY = "Soliva";
    static constexpr std::string_view DEFAULT_GAME_KEY = "soliva";
    /// The path after the platform root that every service address starts with.
    static constexpr std::string_view SERVICE_PATH = "/service/6.27";

    /// Bus notices besides the two of the interface; each carries the leaderboard communicator's event data.
    static constexpr std::string_view LEADERBOARD_SCORE_LOADED = "leaderboard_score_loaded";
    static constexpr std::string_view LEADERBOARD_SCORE_SAVE_COMPLETED = "leaderboard_score_save_completed";
    static constexpr std::string_view LEADERBOARD_SCORE_SAVE_FAILED = "leaderboard_score_save_failed";

    explicit MobileNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context);
    ~MobileNetworkCommunicator() override;
    MobileNetworkCommunicator(const MobileNetworkCommunicator&) = delete;
    MobileNetworkCommunicator& operator=(const MobileNetworkCommunicator&) = delete;

    /// Writes the service parameters, finds the manager and listens for its login outcome (once).
    void initialize() override;
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override;
    [[nodiscard]] bool isFBLoginInProgress() const override;
    [[nodiscard]] bool isFBLogged() const override;
    [[nodiscard]] bool isFBPossibleToUse() const override;
    /// The manager's login; without a manager, or one not initialised or not usable, LEADERBOARD_COMMUNICATOR_FAILED
    /// on a later loop turn (at once with no runtime).
    void loginToFB() override;
    void loadLeaderboardDataById(std::string_view key, BoardHandler handler, bool usecached = false,
                                 std::string_view timeFrame = "all", int pageSize = 30, int offset = 0,
                                 bool useFriends = true) override;
    void removeLoadingLeaderboardCallback(const BoardHandler& handler) override;
    void saveLeaderboard(std::string_view key, double score) override;
    void sendFBInvite(const std::vector<std::string>& to = {}, const std::optional<std::string>& title = {},
                      const std::optional<std::string>& message = {}, InviteCallback callback = {}) override;
    /// Stops listening; no reply or posted task runs after it.
    void destroy();

    /// The player's profile; none before the "me" reply.
    [[nodiscard]] std::shared_ptr<services::social::graph::ISocialUserData> userSocialData() const {
        return userSocialData_;
    }
    /// The shared parameter bag; none before initialize.
    [[nodiscard]] const services::platformservice::calls::ServiceParamsPtr& params() const { return params_; }

private:
    void onSocialOutcome();
    void onPlatformOutcome(const platform::events::Event& event);
    void requestProfile();
    void requestFriends();
    void onFriendsReply();
    void buildLeaderboardCommunicator();
    void fail();
    void failLater();
    [[nodiscard]] std::string initText(std::string_view key) const;

    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<services::social::IFacebookManager> facebookManager_;
    std::shared_ptr<services::platformservice::ICommonService> commonService_;
    services::platformservice::calls::ServiceParamsPtr params_;
    std::string currentUserId_;
    std::shared_ptr<services::social::graph::ISocialUserData> userSocialData_;
    bool invFriendsReady_ = false;
    bool appFriendsReady_ = false;
    std::shared_ptr<services::social::leaderboards::FacebookLeaderboardCommunicator> fbCommunicator_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<services::social::graph::SocialUserDataList> invitableFriends_;
    std::shared_ptr<services::social::graph::SocialUserDataList> appFriends_;

    platform::runtime::Runtime* runtime_ = nullptr;
    bool initialized_ = false;
    bool destroyed_ = false;
    bool platformListening_ = false;
    bool loadListening_ = false;
    /// Counts the chains; a reply of an earlier chain is dropped.
    std::uint64_t chain_ = 0;
    /// Replies and posted tasks hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace puzzle::connected
