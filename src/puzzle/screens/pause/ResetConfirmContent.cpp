/*
 * Reuses the exit confirmation's layout, buttons and fades, replacing only its two texts.
 */
#include "puzzle/screens/pause/ResetConfirmContent.hpp"

#include "core/ui/text/VelTextField.hpp"

namespace puzzle::screens::pause {

void ResetConfirmContent::initialize(const widgets::PopupBacking& back) {
    // Must come first: it creates the two fields written below.
    QuitConfirmContent::initialize(back);
    header_->setText(text("pause_reset_title", false));
    messageText_->setText(text("pause_reset_text", false));
}

}  // namespace puzzle::screens::pause
