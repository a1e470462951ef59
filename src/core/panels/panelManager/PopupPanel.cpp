/*
 * Gives a panel the popup layer, which the manager uses when open() is passed -1, and an empty
 * backing sprite.
 */
#include "core/panels/panelManager/PopupPanel.hpp"

#include "core/panels/panelManager/IPanelManager.hpp"

namespace core::panels::panelManager {

PopupPanel::PopupPanel(IApplicationContext* context)
    : Panel(context), background_(std::make_shared<platform::display::Sprite>()) {}

int PopupPanel::layer() const {
    return IPanelManager::POPUP;
}

void PopupPanel::drawBackground(double /*width*/, double /*height*/, double /*alpha*/) {
    // Index 0 keeps it behind children added earlier.
    addChildAt(background_, 0);
}

}  // namespace core::panels::panelManager
