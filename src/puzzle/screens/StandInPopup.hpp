// A popup not built yet: a card naming its key over the popup's scrim; it disappears on a tap.
#pragma once

#include <memory>
#include <string>

#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace platform::display {
class TouchEvent;
}

namespace puzzle::screens {

/// Owns its card. Answers one tap; nothing of it runs after destroy().
class StandInPopup : public GamePopup {
public:
    static constexpr double kCardWidth = 320;
    static constexpr double kCardHeight = 200;

    using GamePopup::GamePopup;

    /// The simple-message popup's new message, named on the card.
    void setMessageType(std::string messageType);
    [[nodiscard]] const std::string& messageType() const { return messageType_; }
    void destroy() override;

protected:
    void buildElements() override;

private:
    void onTouch(platform::display::TouchEvent& event);
    void buildCard();

    std::shared_ptr<platform::display::Sprite> card_;
    std::string messageType_;
    bool answered_ = false;
    bool destroyed_ = false;
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::screens
