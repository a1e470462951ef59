// A panel on the POPUP layer with an empty background sprite.
#pragma once

#include <memory>

#include "core/panels/panelManager/Panel.hpp"

namespace core::panels::panelManager {

class PopupPanel : public Panel {
public:
    explicit PopupPanel(IApplicationContext* context);
    [[nodiscard]] int layer() const override;

protected:
    /// Puts the background sprite in as the backmost child; draws nothing (the arguments are not used).
    void drawBackground(double width, double height, double alpha = 0.2);

    std::shared_ptr<platform::display::Sprite> background_;
};

}  // namespace core::panels::panelManager
