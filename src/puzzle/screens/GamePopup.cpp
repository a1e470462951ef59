/*
 * Gives popups their analytics manager, their closing event and guarded timed steps. loadAssets()
 * fetches the manager before the base builds, and destroy() drops it before the base tears down.
 */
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

std::function<void()> GamePopup::whileAlive(std::function<void()> step) {
    std::weak_ptr<platform::display::DisplayObject> self = weak_from_this();
    // The lock also keeps the popup alive while the step runs. Called from a constructor, the weak
    // pointer would be empty and the step would never run.
    return [this, self, step = std::move(step)] {
        const auto alive = self.lock();
        if (alive && !released_ && !isDisposed() && step) step();
    };
}

void GamePopup::destroy() {
    analyticsManager_.reset();
    GameScreen::destroy();
}

}  // namespace puzzle::screens
