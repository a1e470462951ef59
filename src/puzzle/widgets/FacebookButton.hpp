// The social-network button: sends flow event "fb_login_button_clicked" with {type: "Stage"} on the bus, every time.
#pragma once

#include "puzzle/widgets/SmallAnimatingButton.hpp"

namespace puzzle::widgets {

/// Owns what its base owns; nothing more.
class FacebookButton : public SmallAnimatingButton {
public:
    static constexpr std::string_view ARMATURE_NAME = "btn_facebook";

    using SmallAnimatingButton::SmallAnimatingButton;

    [[nodiscard]] std::string_view armatureName() const override { return ARMATURE_NAME; }

protected:
    void onButtonClicked() override;
};

}  // namespace puzzle::widgets
