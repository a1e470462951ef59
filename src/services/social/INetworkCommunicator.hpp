// The game's link to the social network's friends leaderboards: their readiness, pages of a board and saves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/social/LeaderboardData.hpp"

namespace services::social {

class INetworkCommunicator {
public:
    static constexpr std::string_view kQualifiedName = "core.social::INetworkCommunicator";
    /// Sent on the bus (no data) once the friends leaderboards are ready.
    static constexpr std::string_view LEADERBOARD_COMMUNICATOR_IS_READY = "leaderboard_communicator_is_ready";
    /// The board, or null when it could not be loaded.
    using BoardCallback = std::function<void(std::shared_ptr<LeaderboardData>)>;
    virtual ~INetworkCommunicator() = default;

    /// Starts the chain of logins that ends with the friends leaderboards.
    virtual void initialize() = 0;
    [[nodiscard]] virtual bool isFbLeaderBoardCommunicatorReady() const = 0;
    /// The social-network login: in progress, logged in, usable on this device.
    [[nodiscard]] virtual bool isFBLoginInProgress() const = 0;
    [[nodiscard]] virtual bool isFBLogged() const = 0;
    [[nodiscard]] virtual bool isFBPossibleToUse() const = 0;
    /// Starts the login when the social-network manager is initialised and usable; otherwise does nothing.
    virtual void loginToFB() = 0;
    /// Calls back later with the page of that board and time frame (useFriends false: the player's own entry);
    /// at once with null while not initialised.
    virtual void loadLeaderboardDataById(std::string_view key, BoardCallback callback, bool usecached = false,
                                         std::string_view timeFrame = "all", int pageSize = 30, int offset = 0,
                                         bool useFriends = true) = 0;
    /// Drops the callbacks still waiting for pages of that board: none of them is called afterwards.
    virtual void removeLoadingLeaderboardCallback(std::string_view /*key*/) {}
    /// Saves the larger of the score and the player's cached scores of that board.
    virtual void saveLeaderboard(std::string_view key, double score) = 0;
};

}  // namespace services::social
