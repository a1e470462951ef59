// Opens the pause popup: sends flow event "openPausePopup" on the bus.
#pragma once

#include "puzzle/widgets/SmallAnimatingButton.hpp"

namespace puzzle::widgets {

/// Owns what its base owns; nothing more.
class PauseButton : public SmallAnimatingButton {
public:
    static constexpr std::string_view ARMATURE_NAME = "btn_pause";

    using SmallAnimatingButton::SmallAnimatingButton;

    [[nodiscard]] std::string_view armatureName() const override { return ARMATURE_NAME; }

protected:
    void onButtonClicked() override;
};

}  // namespace puzzle::widgets
