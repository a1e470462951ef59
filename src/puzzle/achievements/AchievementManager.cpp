/*
 * Takes the game-services and storage managers from the shared CommonManagers instance and lets
 * them and the context go in destroy(); with no instance, initialize() leaves its members as they
 * were.
 */
#include "puzzle/achievements/AchievementManager.hpp"

#include "puzzle/game/CommonManagers.hpp"

namespace puzzle::achievements {

void AchievementManager::initialize() {
    const auto* managers = puzzle::game::CommonManagers::instance();
    if (managers == nullptr) return;
    gameServicesManager_ = managers->gameServicesManager();
    storageManager_ = managers->storageManager();
}

void AchievementManager::destroy() {
    gameServicesManager_.reset();
    storageManager_.reset();
    context_.reset();
}

}  // namespace puzzle::achievements
