/*
 * Tracks which locator is the class-wide instance, supplies a clock with or without a runtime, and
 * releases the held references on request.
 */
#include "puzzle/locator/CommonManagers.hpp"

#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"

namespace puzzle::locator {

CommonManagers::CommonManagers() {
    if (instance_ == nullptr) instance_ = this;
}

CommonManagers::~CommonManagers() {
    // Destroying a second locator leaves the registered one in place.
    if (instance_ == this) instance_ = nullptr;
}

const platform::time::IClock& CommonManagers::clock() const {
    if (runtime_ != nullptr) return runtime_->clock();
    // Built on the first call without a runtime and kept until the program ends, so the returned
    // reference outlives this locator.
    static const platform::time::SystemClock systemClock;
    return systemClock;
}

// Each reset destroys its object only if no one else shares it. The event bus and the application
// context go last, after the managers.
void CommonManagers::clear() {
    achievementManager_.reset();
    adMediator_.reset();
    analyticsManager_.reset();
    communicationManager_.reset();
    crossPromoManager_.reset();
    dataSyncManager_.reset();
    dataManager_.reset();
    dragonBonesManager_.reset();
    fileManager_.reset();
    fsmFactory_.reset();
    gameServicesManager_.reset();
    guiBuilder_.reset();
    localizationManager_.reset();
    musicManager_.reset();
    networkCommunicator_.reset();
    notificationManager_.reset();
    panelManager_.reset();
    persistentDataManager_.reset();
    poolManager_.reset();
    screenResolutionResolver_.reset();
    soundManager_.reset();
    splitTestManager_.reset();
    storageManager_.reset();
    textureManager_.reset();
    timerManager_.reset();
    gameServices_.reset();
    screenGeometry_.reset();
    gameSession_.reset();
    eventBus_.reset();
    appContext_.reset();
}

}  // namespace puzzle::locator
