#include "product/AndroidGame.hpp"

#include "core/IApplicationContext.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace product {

AndroidGame::~AndroidGame() {
    destroy();
}

void AndroidGame::installServices(puzzle::locator::CommonManagers& managers) {
    pushNotificationsManager_ = std::make_unique<puzzle::connected::NullPushNotificationsManager>();
    // The ad mediator, the game-services and the notification managers keep their null forms until the
    // device services behind them exist.
    if (const auto& context = managers.appContext())
        if (auto analytics = context->getRealization<services::analytics::IAnalyticManager>())
            managers.setAnalyticsManager(std::move(analytics));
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
