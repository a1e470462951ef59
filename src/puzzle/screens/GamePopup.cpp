#include "puzzle/screens/GamePopup.hpp"

#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens {

void GamePopup::loadAssets() {
    if (const auto* managers = locator::CommonManagers::instance()) analyticsManager_ = managers->analyticsManager();
    GameScreen::loadAssets();
    assetsLoaded();
}

void GamePopup::onDisappearComplete() {
    events::GameFlowEvent event(events::GameFlowEvent::POPUP_DISAPPEAR_COMPLETE, false, disappearReport());
    dispatchEvent(event);
}

void GamePopup::destroy() {
    analyticsManager_.reset();
    GameScreen::destroy();
}

}  // namespace puzzle::screens
