#include "puzzle/connected/AchievementManager.hpp"

#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::connected {

void AchievementManager::initialize() {
    const auto* managers = puzzle::locator::CommonManagers::instance();
    if (managers == nullptr) return;
    gameServicesManager_ = managers->gameServicesManager();
    storageManager_ = managers->storageManager();
}

void AchievementManager::destroy() {
    gameServicesManager_.reset();
    storageManager_.reset();
    context_.reset();
}

}  // namespace puzzle::connected
