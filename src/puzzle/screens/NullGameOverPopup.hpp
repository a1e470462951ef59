// The game-over popup's stand-in until the popup itself arrives: when built it saves the level's scores and
// offers them to both leaderboards and shows a card; a tap or the back key queues "openLevelSelectPanel",
// plays its disappearance and, once it has reported it, sends "onCloseGameOverPopup".
#pragma once

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"

namespace platform::display {
class TouchEvent;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens {

/// Answers once. Borrows the locator, which must outlive it.
class NullGameOverPopup : public GamePopup, public IBackKeyHandler {
public:
    NullGameOverPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
        : GamePopup(context), managers_(managers) {}

    /// As a tap: the menu action.
    void onBackButtonPressed();
    /// As onBackButtonPressed().
    bool onBackKey() override;
    void destroy() override;

protected:
    void buildElements() override;
    void onDisappearComplete() override;

private:
    void onTouch(platform::display::TouchEvent& event);

    const locator::CommonManagers& managers_;
    bool answered_ = false;
    bool destroyed_ = false;
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::screens
