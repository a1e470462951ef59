// The base of the game's popups: the framework's popup with the game's service locator and analytics manager,
// reporting "popupDisappearComplete" as the game's flow event.
#pragma once

#include <functional>
#include <memory>

#include "core/panels/BasePopup.hpp"
#include "puzzle/screens/GameScreen.hpp"

namespace services::analytics {
class IAnalyticManager;
}

namespace puzzle::screens {

/// Shares the locator's analytics manager (none without a locator); forgotten on destroy().
class GamePopup : public GameScreen<core::panels::BasePopup> {
public:
    using GameScreen::GameScreen;

    void destroy() override;

protected:
    /// The analytics manager and the locator first, so that the subclass builds with them; then the base's.
    void loadAssets() override;
    /// A GameFlowEvent "popupDisappearComplete", not bubbling, with a DisappearReport of the popup, on the popup.
    void onDisappearComplete() override;
    /// Runs `step` while the popup lives: not after it went, was disposed or was released (`released_`).
    [[nodiscard]] std::function<void()> whileAlive(std::function<void()> step);

    std::shared_ptr<services::analytics::IAnalyticManager> analyticsManager_;
    /// Set by a subclass when it lets go of its parts; its timed steps then do nothing.
    bool released_ = false;
};

}  // namespace puzzle::screens
