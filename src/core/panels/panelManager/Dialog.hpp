// A popup panel on the DIALOG layer that hears keys while open; Escape closes it unless allowExitEsc is off.
#pragma once

#include <cstdint>

#include "core/panels/panelManager/PopupPanel.hpp"
#include "platform/events/Subscription.hpp"

namespace core::panels::panelManager {

class Dialog : public PopupPanel {
public:
    using PopupPanel::PopupPanel;

    [[nodiscard]] int layer() const override;
    [[nodiscard]] bool allowExitEsc() const { return allowExitEsc_; }
    void setAllowExitEsc(bool value) { allowExitEsc_ = value; }
    /// Drops the background subscription, then closes as every panel does.
    void close() override;

    /// Every key release the manager hears while the dialog is open; empty here.
    virtual void keyDown(std::uint32_t /*keyCode*/) {}

protected:
    /// Subscribes infoDialogClickHandler to touches on the background.
    void open() override;
    virtual void infoDialogClickHandler(platform::display::Event& /*event*/) {}

private:
    bool allowExitEsc_ = true;
    platform::events::Subscription backgroundListener_;
};

}  // namespace core::panels::panelManager
