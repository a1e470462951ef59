// The game's link to the social network's friends leaderboards: their readiness, pages of a board, saves and
// invitations.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/social/LeaderboardData.hpp"

namespace services::social {

class INetworkCommunicator {
public:
    static constexpr std::string_view kQualifiedName = "core.social::INetworkCommunicator";
    /// Sent on the bus (no data) once the friends leaderboards are ready.
    static constexpr std::string_view LEADERBOARD_COMMUNICATOR_IS_READY = "leaderboard_communicator_is_ready";
    /// Sent on the bus (no data) when the social login or the platform login failed.
    static constexpr std::string_view LEADERBOARD_COMMUNICATOR_FAILED = "leaderboard_communicator_failed";
    /// The board, or null when it could not be loaded.
    using BoardCallback = std::function<void(std::shared_ptr<LeaderboardData>)>;
    /// A caller's answer to one or more loads; its identity names the answers that
    /// removeLoadingLeaderboardCallback drops. The communicator holds it until it has answered or dropped it.
    using BoardHandler = std::shared_ptr<const BoardCallback>;
    /// The invite dialog's answer: the invited ids, or null when nothing was sent.
    using InviteCallback = std::function<void(std::optional<std::vector<std::string>>)>;

    virtual ~INetworkCommunicator() = default;

    [[nodiscard]] static BoardHandler makeHandler(BoardCallback callback) {
        return std::make_shared<const BoardCallback>(std::move(callback));
    }

    /// Starts the chain of logins that ends with the friends leaderboards.
    virtual void initialize() = 0;
    [[nodiscard]] virtual bool isFbLeaderBoardCommunicatorReady() const = 0;
    /// The social-network login: in progress, logged in, usable on this device.
    [[nodiscard]] virtual bool isFBLoginInProgress() const = 0;
    [[nodiscard]] virtual bool isFBLogged() const = 0;
    [[nodiscard]] virtual bool isFBPossibleToUse() const = 0;
    /// Starts the login when the social-network manager is initialised and usable; where it cannot be used,
    /// sends LEADERBOARD_COMMUNICATOR_FAILED on a later loop turn.
    virtual void loginToFB() = 0;
    /// Answers the handler with the page of that board and time frame (useFriends false: the player's own entry);
    /// at once with null while not ready; with usecached, at once from a page already held for that key and frame.
    virtual void loadLeaderboardDataById(std::string_view key, BoardHandler handler, bool usecached = false,
                                         std::string_view timeFrame = "all", int pageSize = 30, int offset = 0,
                                         bool useFriends = true) = 0;
    /// The handler is not called for any board it still waits for; nothing happens when it waits for none.
    virtual void removeLoadingLeaderboardCallback(const BoardHandler& handler) = 0;
    /// Saves the larger of the score and the player's cached scores of that board.
    virtual void saveLeaderboard(std::string_view key, double score) = 0;
    /// When logged in, opens the invite dialog for those invite tokens (none: every invitable friend); when not,
    /// answers the callback with null, if one is given.
    virtual void sendFBInvite(const std::vector<std::string>& to = {}, const std::optional<std::string>& title = {},
                              const std::optional<std::string>& message = {}, InviteCallback callback = {}) = 0;
};

}  // namespace services::social
