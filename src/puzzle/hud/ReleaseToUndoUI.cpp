/*
 * Gives the base bubble its text once, at construction; show() and hide() forward to open() and
 * close(), whose results are not needed here.
 */
#include "puzzle/hud/ReleaseToUndoUI.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"

namespace puzzle::hud {

ReleaseToUndoUI::ReleaseToUndoUI(const locator::CommonManagers& managers)
    : HintBubble(managers, kBackingScale, kTextShare, constants::FontTypes::MEDIUM, kFontSize) {
    if (textField()) textField()->setText(text(TEXT_KEY));
}

void ReleaseToUndoUI::show() {
    open();
}

void ReleaseToUndoUI::hide() {
    close();
}

}  // namespace puzzle::hud
