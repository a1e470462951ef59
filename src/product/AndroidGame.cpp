#include "product/AndroidGame.hpp"

#include "core/IApplicationContext.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace product {

void AndroidGame::installServices(puzzle::locator::CommonManagers& managers) {
    // The ad mediator, the game-services and the notification managers keep their null forms until the
    // device services behind them exist.
    if (const auto& context = managers.appContext())
        if (auto analytics = context->getRealization<services::analytics::IAnalyticManager>())
            managers.setAnalyticsManager(std::move(analytics));
}

}  // namespace product
