// The friends leaderboards over the platform: pages of seven rows around the player, cached by board and time
// frame, and the player's score saves. Pages handed to callbacks are shared with the cache.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/EventDispatcher.hpp"
#include "services/platformservice/calls/BaseEntity.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/INetworkCommunicator.hpp"
#include "services/social/LeaderboardData.hpp"
#include "services/social/graph/SocialUserDataList.hpp"
#include "services/social/leaderboards/LeaderboardCommunicatorEvent.hpp"

namespace platform::runtime {
class IRandomSource;
}

namespace services::platformservice {
class ICommonService;
}

namespace services::social {
class IFacebookManager;
}

namespace services::social::leaderboards {

/// Sends LeaderboardCommunicatorEvent types on itself. Replies that arrive after it is gone are ignored.
class FacebookLeaderboardCommunicator final : public platform::display::EventDispatcher {
public:
    using Friends = std::shared_ptr<graph::SocialUserDataList>;
    using BoardHandler = INetworkCommunicator::BoardHandler;
    using Page = std::shared_ptr<LeaderboardData>;

    static constexpr std::int32_t ITEMS_IN_LEADERBOARD_COUNT = 7;
    static constexpr std::int32_t NEAR_ITEMS_COUNT = 4;
    /// Reply rows read at most; the rest are ignored.
    static constexpr std::size_t kMaxReplyRows = 500;

    /// `params` is the login chain's bag: its "gameKey" (else "soliva"), its "login" and its runtime's random
    /// source (without one, fillers are taken in list order). The lists are copied, not kept.
    FacebookLeaderboardCommunicator(std::shared_ptr<IFacebookManager> socialNetworkComponent,
                                    std::shared_ptr<platformservice::ICommonService> commonService, std::string login,
                                    Friends appFriends, Friends invitableFriends,
                                    platformservice::calls::ServiceParamsPtr params = nullptr);
    ~FacebookLeaderboardCommunicator() override;

    /// Makes the friends list final (asking the manager's user cluster when none was given) and sends
    /// "initialized", at once when the list was given.
    void initialize();
    [[nodiscard]] bool initialized() const { return _initialized; }

    /// Answers `callback` with the page of that board and time frame, or null when the read failed. With
    /// usecached, a cached page answers at once and the page is read again in the background. useFriends false
    /// reads the player's own row only; such pages are cached apart from the friends pages. An empty board key
    /// answers null at once.
    void loadLeaderboardDataById(std::string_view leaderboardId, BoardHandler callback, bool usecached = false,
                                 std::string_view timeFrame = "all", std::int32_t pagesize = 30,
                                 std::int32_t offset = 0, bool useFriends = true);
    /// Forgets the callback for every page it waits for.
    void removeLoadCallback(const BoardHandler& callBack);
    /// Saves the larger of `score` and the player's score on the cached "week" and "all" pages of the board,
    /// raising the player's row on those pages.
    void saveLeaderboard(std::string_view leaderboardId, double score);

    /// A page built from reply rows (best first) against the present friends list; the reply is outside input.
    [[nodiscard]] Page buildPage(const nlohmann::ordered_json& rows);
    /// The cached page of that key (board key + time frame), or null; `friends` false: the own-row page.
    [[nodiscard]] Page cachedPage(std::string_view pageKey, bool friends = true) const;

private:
    /// A page key and whether the page lists friends.
    using Key = std::pair<std::string, bool>;

    void takeFriends(const Friends& friends);
    void onPageReply(const Key& key, const std::string& board, const std::string& frame,
                     const platformservice::calls::ResultData& data);
    void onSaveReply(const std::string& board, const platformservice::calls::ResultData& data);
    [[nodiscard]] std::string ownLogin() const;
    [[nodiscard]] std::string gameKey() const;

    std::shared_ptr<IFacebookManager> _socialNetworkComponent;
    std::shared_ptr<platformservice::ICommonService> _commonService;
    std::shared_ptr<graph::ISocialUserData> _myself;
    std::vector<std::shared_ptr<graph::ISocialUserData>> _appFriends;
    std::map<std::string, std::shared_ptr<graph::ISocialUserData>, std::less<>> _appFriendById;
    bool _initialized = false;
    std::string _login;
    std::vector<std::shared_ptr<graph::ISocialUserData>> _invitableFriends;
    std::map<Key, Page> _lbCache;
    std::map<Key, std::vector<BoardHandler>> _callBacksByKey;
    std::map<const INetworkCommunicator::BoardCallback*, std::vector<Key>> _keyByCallback;

    platformservice::calls::ServiceParamsPtr params_;
    bool initializing_ = false;
    /// Reset when this object goes; replies hold it weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services::social::leaderboards
