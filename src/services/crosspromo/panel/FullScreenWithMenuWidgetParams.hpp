// What a widget panel with menu buttons is opened with: the full-screen record and the menu buttons.
#pragma once

#include <optional>
#include <vector>

#include "services/crosspromo/manifest/WidgetButtonInfo.hpp"
#include "services/crosspromo/panel/FullScreenWidgetPanelParams.hpp"

namespace services::crosspromo::panel {

/// Read-only; owns its copy of the button list.
class FullScreenWithMenuWidgetParams : public FullScreenWidgetPanelParams {
public:
    using MenuButtons = std::optional<std::vector<manifest::WidgetButtonInfo>>;

    FullScreenWithMenuWidgetParams(std::string guiConfig, std::string closeButtonName, std::string hitAreaName,
                                   std::string landingUrl, MenuButtons menuButtons)
        : FullScreenWidgetPanelParams(std::move(guiConfig), std::move(closeButtonName), std::move(hitAreaName),
                                      std::move(landingUrl)),
          menuButtons_(std::move(menuButtons)) {}

    /// None when the widget has no list at all.
    [[nodiscard]] const MenuButtons& menuButtons() const { return menuButtons_; }

private:
    MenuButtons menuButtons_;
};

}  // namespace services::crosspromo::panel
