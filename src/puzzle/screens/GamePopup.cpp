#include "puzzle/screens/GamePopup.hpp"

#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens {

void GamePopup::loadAssets() {
    gameContext_ = locator::CommonManagers::instance();
    if (gameContext_ != nullptr) analyticsManager_ = gameContext_->analyticsManager();
    BasePopup::loadAssets();
}

void GamePopup::onDisappearComplete() {
    events::GameFlowEvent event(events::GameFlowEvent::POPUP_DISAPPEAR_COMPLETE, false, disappearReport());
    dispatchEvent(event);
}

void GamePopup::destroy() {
    analyticsManager_.reset();
    gameContext_ = nullptr;
    BasePopup::destroy();
}

}  // namespace puzzle::screens
