#include "puzzle/connected/AchievementManager.hpp"

namespace puzzle::connected {

void AchievementManager::initialize(std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager,
                                    std::shared_ptr<core::storage::IStorageManager> storageManager) {
    gameServicesManager_ = std::move(gameServicesManager);
    storageManager_ = std::move(storageManager);
}

void AchievementManager::destroy() {
    gameServicesManager_.reset();
    storageManager_.reset();
    context_.reset();
}

}  // namespace puzzle::connected
