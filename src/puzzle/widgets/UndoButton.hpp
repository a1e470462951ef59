// The undo button: sends game event "undoButtonClicked" on the bus; shows "normal" or "disabled" instead of fading,
// and turns itself off when its intro ends (the board turns it on when an undo is possible).
#pragma once

#include "puzzle/widgets/SmallAnimatingButton.hpp"

namespace puzzle::widgets {

/// Owns what its base owns; nothing more.
class UndoButton : public SmallAnimatingButton {
public:
    static constexpr std::string_view ARMATURE_NAME = "btn_undo";
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view DISABLED = "disabled";

    using SmallAnimatingButton::SmallAnimatingButton;

    [[nodiscard]] std::string_view armatureName() const override { return ARMATURE_NAME; }
    /// Stores the flag and plays "normal" or "disabled"; the alpha stays.
    void setIsEnabled(bool isEnabled) override;

protected:
    /// Disables the button, then the base's.
    void onAppearComplete() override;
    void onButtonClicked() override;
};

}  // namespace puzzle::widgets
