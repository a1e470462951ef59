// The achievement tracker's owner: builds one tracker per achievement of "assets/config/achievements.xml" and
// hands their reports to the game-services manager.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/SubscriptionSet.hpp"

namespace core {
class IApplicationContext;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace core::storage {
class IStorageManager;
}
namespace platform::display {
class Event;
}

namespace puzzle::connected {

class AchievementTracker;

/// Owns the trackers; shares the services it takes. After destroy() no tracker hears or reports anything.
class AchievementManager {
public:
    static constexpr std::string_view ACHIEVEMENTS_FILE = "assets/config/achievements.xml";

    explicit AchievementManager(std::shared_ptr<core::IApplicationContext> context);
    ~AchievementManager();
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    /// Keeps the managers, reads the achievement file from the context's file manager and builds a tracker
    /// for every achievement not marked complete in the store, in file order. A missing or malformed file
    /// logs one line and tracks nothing.
    void initialize(std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager,
                    std::shared_ptr<core::storage::IStorageManager> storageManager);
    /// Stops listening to the trackers, destroys them and drops the services.
    void destroy();

    [[nodiscard]] const std::shared_ptr<services::gameservices::IGameServicesManager>& gameServicesManager() const {
        return gameServicesManager_;
    }
    /// In file order.
    [[nodiscard]] const std::vector<std::shared_ptr<AchievementTracker>>& trackers() const { return trackers_; }

private:
    void buildTrackers();
    void onAchievementComplete(const platform::display::Event& event) const;
    void onAchievementPercent(const platform::display::Event& event) const;
    void onAchievementStep(const platform::display::Event& event) const;

    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager_;
    std::shared_ptr<core::storage::IStorageManager> storageManager_;
    std::vector<std::shared_ptr<AchievementTracker>> trackers_;
    platform::events::SubscriptionSet trackerListeners_;
};

}  // namespace puzzle::connected
