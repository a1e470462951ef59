// A game screen on one of the framework's panel bases (BaseGamePanel, BasePopup): the game's service locator is
// there as gameContext_ before the base builds.
#pragma once

#include <concepts>

#include "core/panels/BaseGamePanel.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::screens {

/// Borrows the locator's class-wide instance when it loads (null without one) and forgets it on destroy().
template <std::derived_from<core::panels::BaseGamePanel> Base>
class GameScreen : public Base {
public:
    using Base::Base;

    void destroy() override {
        gameContext_ = nullptr;
        Base::destroy();
    }

protected:
    /// The locator, then the base's layers (and, for a popup, its build).
    void loadAssets() override {
        gameContext_ = locator::CommonManagers::instance();
        Base::loadAssets();
    }

    locator::CommonManagers* gameContext_ = nullptr;
};

}  // namespace puzzle::screens
