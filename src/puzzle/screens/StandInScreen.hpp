// A full screen not built yet (level select): a dim card naming its key; a tap asks the flow for the first
// stage ("openGamePanel" {levelType "Stage", levelIndex 0}).
#pragma once

#include <memory>
#include <string_view>

#include "core/panels/BaseGamePanel.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GameScreen.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"

namespace platform::display {
class TouchEvent;
}

namespace puzzle::screens {

/// Owns its card; sends its request once. Nothing of it runs after destroy().
class StandInScreen : public GameScreen<core::panels::BaseGamePanel>, public IBackKeyHandler {
public:
    using GameScreen::GameScreen;

    /// Level select's daily-challenge page is never shown here.
    [[nodiscard]] bool isShowingDailyChallenges() const { return false; }
    /// Back from the daily-challenge page: there is none.
    void returnToLevelSelect() {}
    /// Back from the daily-challenge page when it shows; otherwise the key is the flow's.
    bool onBackKey() override;
    void destroy() override;

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& card() const { return card_; }

protected:
    void loadAssets() override;
    void buildElements() override;
    void positionElements() override;

private:
    void onTouch(platform::display::TouchEvent& event);

    std::shared_ptr<platform::display::Sprite> card_;
    bool sent_ = false;
    bool destroyed_ = false;
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::screens
