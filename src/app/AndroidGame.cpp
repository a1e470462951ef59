#include "app/AndroidGame.hpp"

#include "core/IApplicationContext.hpp"
#include "core/analytic/IAnalyticManager.hpp"

namespace app {

void AndroidGame::installServices(puzzle::game::CommonManagers& managers) {
    // The ad mediator, the game-services and the notification managers keep their null forms until the
    // device services behind them exist.
    if (const auto& context = managers.appContext())
        if (auto analytics = context->getRealization<core::analytic::IAnalyticManager>())
            managers.setAnalyticsManager(std::move(analytics));
}

}  // namespace app
