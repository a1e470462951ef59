/*
 * Takes two managers from CommonManagers on initialisation and releases them, with the context, on
 * destruction.
 */
#include "game/achievements/AchievementManager.hpp"

#include "core/game/CommonManagers.hpp"

namespace game::achievements {

void AchievementManager::initialize() {
    const auto* managers = core::game::CommonManagers::instance();
    // Without an instance both members stay as they were.
    if (managers == nullptr) return;
    gameServicesManager_ = managers->gameServicesManager();
    storageManager_ = managers->storageManager();
}

void AchievementManager::destroy() {
    gameServicesManager_.reset();
    storageManager_.reset();
    context_.reset();
}

}  // namespace game::achievements
