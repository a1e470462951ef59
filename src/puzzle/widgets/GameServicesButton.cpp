/*
 * Adds a popup request to the base class's click sound: the click plays the sound first and ends
 * there when the locator had no game-services manager.
 */
#include "puzzle/widgets/GameServicesButton.hpp"

#include "puzzle/locator/CommonManagers.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace puzzle::widgets {

GameServicesButton::GameServicesButton(const locator::CommonManagers& managers)
    : SmallAnimatingButton(managers), gameServicesManager_(managers.gameServicesManager()) {}

GameServicesButton::~GameServicesButton() = default;

void GameServicesButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
    if (gameServicesManager_) gameServicesManager_->showPopup();
}

}  // namespace puzzle::widgets
