// Opens the options popup: sends flow event "openOptionsPopup" on the bus.
#pragma once

#include "puzzle/widgets/SmallAnimatingButton.hpp"

namespace puzzle::widgets {

/// Owns what its base owns; nothing more.
class OptionsButton : public SmallAnimatingButton {
public:
    static constexpr std::string_view ARMATURE_NAME = "btn_menu";

    using SmallAnimatingButton::SmallAnimatingButton;

    [[nodiscard]] std::string_view armatureName() const override { return ARMATURE_NAME; }

protected:
    void onButtonClicked() override;
};

}  // namespace puzzle::widgets
