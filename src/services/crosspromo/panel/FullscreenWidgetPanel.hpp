// The full-screen cross-promotion widget: its layout at its own coordinates, a close button, and a transparent
// button over its hit area that opens the landing page.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/panels/BaseGamePanel.hpp"
#include "core/ui/guiSystem/IGuiBuilder.hpp"
#include "platform/events/Subscription.hpp"

namespace platform::native {
class NativeStage;
}

namespace services::crosspromo::panel {

/// Opened by the panel manager under "widget.fullscreen" with a std::shared_ptr<FullScreenWidgetPanelParams>
/// (or a derived record) as data. Owns what it builds (its children); the context is borrowed. Sends
/// CrossPromoWidgetEvent on itself and never closes itself.
class FullscreenWidgetPanel : public core::panels::BaseGamePanel {
public:
    static constexpr std::string_view PANEL_KEY = "widget.fullscreen";
    static constexpr std::string_view HIT_AREA_BUTTON_NAME = "hitAreaButton";

    explicit FullscreenWidgetPanel(core::IApplicationContext* context);

    /// Centres the content on the stage.
    void alignContent();
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& content() const { return _content; }
    /// The controls built from the layout, by name (with "hitAreaButton" when one was laid).
    [[nodiscard]] const std::shared_ptr<core::ui::guiSystem::TreeDictionary>& controls() const {
        return guiButtonsTree;
    }
    void dispose() override;

protected:
    void loadAssets() override;
    virtual void init();
    virtual void handleCloseButton(platform::display::Event& event);
    virtual void handleHitArea(platform::display::Event& event);
    /// Opens an absolute http or https address through the runtime's system services; logs and ignores any
    /// other (empty, another scheme, a relative one).
    void openLandingPage(std::string_view url) const;
    /// As openLandingPage, through that stage's runtime (none: logged and not opened).
    static void openLandingPage(std::string_view url, platform::native::NativeStage* stage);
    /// The runtime's stage from the context's parameters, or null.
    [[nodiscard]] platform::native::NativeStage* nativeStage() const;
    /// The stage size in pixels (0 x 0 without a stage).
    [[nodiscard]] std::pair<double, double> stageSize() const;

    std::string _guiConfig;
    std::string _btnCloseName;
    std::string _btnHitAreaName;
    std::string _landingUrl;
    std::shared_ptr<core::ui::guiSystem::IGuiBuilder> _guiBuilder;
    std::shared_ptr<platform::display::Sprite> _content;
    std::shared_ptr<core::ui::guiSystem::TreeDictionary> guiButtonsTree;
    std::vector<platform::events::Subscription> buttonListeners_;

private:
    void layHitArea();
};

}  // namespace services::crosspromo::panel
