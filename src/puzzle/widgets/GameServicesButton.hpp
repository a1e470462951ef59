// The game-services button: asks the game-services manager to show its popup (after a sign-in when signed out).
#pragma once

#include <memory>

#include "puzzle/widgets/SmallAnimatingButton.hpp"

namespace services::gameservices {
class IGameServicesManager;
}

namespace puzzle::widgets {

/// Shares the locator's game-services manager, taken at construction; a click does nothing more without one.
class GameServicesButton : public SmallAnimatingButton {
public:
    static constexpr std::string_view ARMATURE_NAME = "btn_googleGames";

    explicit GameServicesButton(const locator::CommonManagers& managers);
    ~GameServicesButton() override;

    [[nodiscard]] std::string_view armatureName() const override { return ARMATURE_NAME; }

protected:
    void onButtonClicked() override;

private:
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager_;
};

}  // namespace puzzle::widgets
