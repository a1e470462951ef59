// The achievement tracker's owner; for now it takes the services it will track with and starts no tracker.
#pragma once

#include <memory>

namespace core {
class IApplicationContext;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace core::storage {
class IStorageManager;
}

namespace puzzle::connected {

/// Shares the services it takes; the trackers of the achievement file come with the achievements themselves.
class AchievementManager {
public:
    explicit AchievementManager(std::shared_ptr<core::IApplicationContext> context) : context_(std::move(context)) {}

    /// Keeps the game-services and storage managers current when the game sets its managers up.
    void initialize(std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager,
                    std::shared_ptr<core::storage::IStorageManager> storageManager);
    void destroy();

    [[nodiscard]] const std::shared_ptr<services::gameservices::IGameServicesManager>& gameServicesManager() const {
        return gameServicesManager_;
    }

private:
    std::shared_ptr<core::IApplicationContext> context_;
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager_;
    std::shared_ptr<core::storage::IStorageManager> storageManager_;
};

}  // namespace puzzle::connected
