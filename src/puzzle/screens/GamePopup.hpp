// The base of the game's popups: the framework's popup with the game's service locator and analytics manager,
// reporting "popupDisappearComplete" as the game's flow event.
#pragma once

#include <memory>

#include "core/panels/BasePopup.hpp"

namespace puzzle::locator {
class CommonManagers;
}
namespace services::analytics {
class IAnalyticManager;
}

namespace puzzle::screens {

/// Borrows the locator (the class-wide instance when it loads, null without one) and shares its analytics
/// manager; both are forgotten on destroy().
class GamePopup : public core::panels::BasePopup {
public:
    using BasePopup::BasePopup;

    void destroy() override;

protected:
    /// The locator and the analytics manager first, so that the subclass builds with them; then the base's.
    void loadAssets() override;
    /// A GameFlowEvent "popupDisappearComplete", not bubbling, with a DisappearReport of the popup, on the popup.
    void onDisappearComplete() override;

    locator::CommonManagers* gameContext_ = nullptr;
    std::shared_ptr<services::analytics::IAnalyticManager> analyticsManager_;
};

}  // namespace puzzle::screens
