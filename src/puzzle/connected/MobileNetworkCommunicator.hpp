// The game's network communicator on a device without a social-network login: the friends boards never open.
#pragma once

#include <memory>

#include "services/social/INetworkCommunicator.hpp"

namespace core {
class IApplicationContext;
}
namespace core::eventbus {
class IVelEventBus;
}

namespace puzzle::connected {

/// Keeps the context and its event bus. With no social login to start, it is never initialised: every board is
/// answered with null at once and nothing is saved. A login asked for fails on a later loop turn (the runtime's
/// task queue, found through the context's stage), so whoever waits for it hears the end.
class MobileNetworkCommunicator final : public services::social::INetworkCommunicator {
public:
    explicit MobileNetworkCommunicator(std::shared_ptr<core::IApplicationContext> context);

    void initialize() override {}
    [[nodiscard]] bool isFbLeaderBoardCommunicatorReady() const override { return false; }
    [[nodiscard]] bool isFBLoginInProgress() const override { return false; }
    [[nodiscard]] bool isFBLogged() const override { return false; }
    [[nodiscard]] bool isFBPossibleToUse() const override { return false; }
    /// No social-network manager to log in with: LEADERBOARD_COMMUNICATOR_FAILED goes on the bus on a later loop
    /// turn; with no runtime to wait on, at once.
    void loginToFB() override;
    void loadLeaderboardDataById(std::string_view key, BoardHandler handler, bool usecached, std::string_view timeFrame,
                                 int pageSize, int offset, bool useFriends) override;
    /// Every board is answered at once: nothing waits.
    void removeLoadingLeaderboardCallback(const BoardHandler& /*handler*/) override {}
    void saveLeaderboard(std::string_view /*key*/, double /*score*/) override {}
    /// Not logged in: the callback, if any, hears null at once.
    void sendFBInvite(const std::vector<std::string>& to, const std::optional<std::string>& title,
                      const std::optional<std::string>& message, InviteCallback callback) override;

private:
    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    /// Tasks it posts hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace puzzle::connected
