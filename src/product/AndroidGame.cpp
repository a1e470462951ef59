/*
 * Connects the game to the device's services: installServices() fills the locator from the
 * runtime's extensions and the application context, and pause() and resume() pass the
 * application's state on to the managers found there. Either source may be null, and its services
 * are then left out.
 */
#include "product/AndroidGame.hpp"

#include "core/IApplicationContext.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "puzzle/connected/GameServicesManager.hpp"
#include "puzzle/connected/NotificationManager.hpp"
#include "puzzle/mediation/HeyzapAdMediator.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace product {

// Inside a destructor the call reaches this class's destroy(), not a further override. After an
// explicit destroy() it runs Game::destroy() a second time, which must therefore be harmless.
AndroidGame::~AndroidGame() {
    destroy();
}

void AndroidGame::installServices(puzzle::locator::CommonManagers& managers) {
    auto* runtime = managers.runtime();
    // Made even without a runtime, then with a null extension, so destroy() has a manager to end
    // in both cases.
    pushNotificationsManager_ = std::make_unique<puzzle::connected::PushNotificationsManager>(
        managers.eventBus(), runtime != nullptr ? runtime->extensions().pushNotificationsRef() : nullptr, pushAccount_);
    if (runtime != nullptr) {
        if (auto local = runtime->extensions().localNotificationsRef(); local && local->isSupported())
            managers.setNotificationManager(std::make_shared<puzzle::connected::NotificationManager>(
                std::move(local), managers.localizationManager()));
    }
    if (const auto& context = managers.appContext()) {
        managers.setAdMediator(std::make_shared<puzzle::mediation::HeyzapAdMediator>(context));
        // With no analytics in the context the setter is not called, and the locator keeps what it
        // had.
        if (auto analytics = context->getRealization<services::analytics::IAnalyticManager>())
            managers.setAnalyticsManager(std::move(analytics));
        managers.setGameServicesManager(std::make_shared<puzzle::connected::GameServicesManager>(context));
    }
}

void AndroidGame::pause() {
    Game::pause();
    if (auto* locator = managers())
        if (const auto& ads = locator->adMediator()) ads->pause();
}

void AndroidGame::resume() {
    Game::resume();
    auto* locator = managers();
    if (locator == nullptr) return;
    if (const auto& ads = locator->adMediator()) ads->resume();
    if (const auto& gameServices = locator->gameServicesManager()) gameServices->activate();
}

void AndroidGame::destroy() {
    if (pushNotificationsManager_) {
        pushNotificationsManager_->destroy();
        pushNotificationsManager_.reset();
    }
    Game::destroy();
}

}  // namespace product
