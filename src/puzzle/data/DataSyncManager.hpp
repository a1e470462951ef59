// Links the local scores with the online leaderboards: the reconciliation of the stage bests with the player's
// own friends-board entries, and the saving and submitting of level and total scores.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/events/Subscription.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace services::social {
class INetworkCommunicator;
struct LeaderboardData;
}  // namespace services::social

namespace puzzle::data {

class DataManager;

/// Shares the services given to initialize() until destroy(). Answers that arrive after destroy() are dropped.
class DataSyncManager : public std::enable_shared_from_this<DataSyncManager> {
public:
    static constexpr std::string_view LEADERBOARD_SCORE_SYNC_COMPLETED = "leaderboard_score_sync_completed";
    static constexpr std::string_view LEADERBOARD_SCORE_SYNC_FAILED = "leaderboard_score_sync_failed";
    static constexpr std::int32_t kBoards = 4;

    DataSyncManager() = default;
    ~DataSyncManager();
    DataSyncManager(const DataSyncManager&) = delete;
    DataSyncManager& operator=(const DataSyncManager&) = delete;

    /// Keeps the services and listens on the bus for "leaderboard_communicator_is_ready".
    void initialize(std::shared_ptr<DataManager> dataManager, std::shared_ptr<core::eventbus::IVelEventBus> eventBus,
                    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager,
                    std::shared_ptr<services::social::INetworkCommunicator> networkCommunicator);
    /// With the current level's goal met and a score above 0: saves it and submits it to the boards asked for.
    void saveCurrentLevelScores(bool shouldSubmitToGameServices = false, bool shouldSubmitToFacebook = false);
    /// With a total above 0: submits it to the combined boards asked for.
    void saveTotalStageScores(const core::common::BigInt& totalScore, bool shouldSubmitToGameServices = false,
                              bool shouldSubmitToFacebook = false);
    void destroy();

    /// Asks the four stage boards for the player's own entry and reconciles each answer (also what the bus
    /// event "leaderboard_communicator_is_ready" starts).
    void reconcileStageScores();

    /// The stage index of an online board's key; none for a key that is no stage's.
    [[nodiscard]] static std::optional<std::int32_t> stageIndexOfBoard(std::string_view key);

private:
    void onBoard(const std::shared_ptr<services::social::LeaderboardData>& board);
    void reconcile(const services::social::LeaderboardData& board);
    /// Sets a stage's unsubmitted slot and saves the player record.
    void writeSlot(std::int32_t index, const core::common::BigInt& value);

    std::shared_ptr<DataManager> dataManager_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager_;
    std::shared_ptr<services::social::INetworkCommunicator> networkCommunicator_;
    platform::events::Subscription readyListener_;
    bool raised_ = false;
    std::int32_t awaited_ = 0;
};

}  // namespace puzzle::data
