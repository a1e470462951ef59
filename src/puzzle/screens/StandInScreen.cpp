/*
 * Shows a centred card and turns the first finished touch into a request for a stage. loadAssets()
 * drives the setup in a fixed order: the base class goes first, then the card and its touch
 * listener are made, the resize handler runs, and assetsLoaded() comes last. Requests go out on
 * the bus of gameContext_, and sent_ keeps later taps from repeating them.
 */
#include "puzzle/screens/StandInScreen.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/constants/ScreenProperties.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/StandInCard.hpp"

namespace puzzle::screens {

using constants::ScreenProperties;

void StandInScreen::loadAssets() {
    GameScreen::loadAssets();
    // Built before the resize handler runs, because positionElements() returns early without a
    // card.
    buildElements();
    resizeStageHandler();
    assetsLoaded();
}

void StandInScreen::buildElements() {
    card_ = StandInCard::make(ScreenProperties::ORIGINAL_DIMENSIONS.x, ScreenProperties::ORIGINAL_DIMENSIONS.y, name());
    layers_.at(1)->addChild(card_);
    listeners_.add(subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this));
}

void StandInScreen::positionElements() {
    if (!card_ || gameContext_ == nullptr || !gameContext_->screenGeometry()) return;
    const auto& geometry = *gameContext_->screenGeometry();
    // Without a positive content width there is nothing to centre in, so the card stays where it
    // is.
    if (geometry.contentWidth() <= 0) return;
    // Half of the spare space goes on each side: a content area 100 wider than the original
    // dimensions gives x = 50. In a narrower one the result is negative, and the card sticks out
    // equally on both sides.
    card_->x = (geometry.contentWidth() - ScreenProperties::ORIGINAL_DIMENSIONS.x) / 2;
    card_->y = (geometry.contentHeight() - ScreenProperties::ORIGINAL_DIMENSIONS.y) / 2;
}

void StandInScreen::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_ || sent_ || event.getTouches(this, platform::display::TouchPhase::Ended).empty()) return;
    sent_ = true;
    const auto bus = gameContext_ != nullptr ? gameContext_->eventBus() : nullptr;
    if (!bus) return;
    events::GameFlowData data;
    data.levelType = std::string(constants::LevelTypes::STAGE);
    data.levelIndex = 0;
    events::GameFlowEvent request(events::GameFlowEvent::OPEN_GAME_PANEL, false, data);
    bus->dispatchDisplayEvent(request);
}

bool StandInScreen::onBackKey() {
    if (!isShowingDailyChallenges()) return false;
    returnToLevelSelect();
    return true;
}

void StandInScreen::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    listeners_.clear();
    card_.reset();
    GameScreen::destroy();
}

}  // namespace puzzle::screens
