/*
 * Places the panel on the dialog layer and keeps its background touch subscription from open()
 * until close().
 */
#include "core/panels/panelManager/Dialog.hpp"

#include "core/panels/panelManager/IPanelManager.hpp"
#include "platform/display/TouchEvent.hpp"

namespace core::panels::panelManager {

int Dialog::layer() const {
    return IPanelManager::DIALOG;
}

void Dialog::open() {
    backgroundListener_ = background_->subscribe(
        platform::display::TouchEvent::TOUCH, [this](platform::display::Event& e) { infoDialogClickHandler(e); }, this);
}

void Dialog::close() {
    // Dropped before the hide transition starts, so touches during it no longer reach
    // infoDialogClickHandler().
    backgroundListener_.reset();
    Panel::close();
}

}  // namespace core::panels::panelManager
