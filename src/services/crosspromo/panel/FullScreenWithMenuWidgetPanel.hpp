// The full-screen cross-promotion widget with menu buttons, each opening its own landing page.
#pragma once

#include <map>
#include <vector>

#include "services/crosspromo/manifest/WidgetButtonInfo.hpp"
#include "services/crosspromo/panel/FullscreenWidgetPanel.hpp"

namespace services::crosspromo::panel {

/// Opened under "widget.fullscreenWithMenu" with a std::shared_ptr<FullScreenWithMenuWidgetParams> (or the
/// popup's record) as data.
class FullScreenWithMenuWidgetPanel : public FullscreenWidgetPanel {
public:
    static constexpr std::string_view PANEL_KEY = "widget.fullscreenWithMenu";

    using FullscreenWidgetPanel::FullscreenWidgetPanel;

protected:
    void init() override;
    virtual void handleMenuButtonClick(platform::display::Event& event);

    std::vector<manifest::WidgetButtonInfo> _menuButtons;
    /// Wired button (by address) to its record.
    std::map<const void*, manifest::WidgetButtonInfo> _menuButtonsLandingPages;
};

}  // namespace services::crosspromo::panel
