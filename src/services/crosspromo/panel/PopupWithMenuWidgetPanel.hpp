// The popup cross-promotion widget: a scrim, the layout scaled to the stage, sliding in from the right and out
// to the left.
#pragma once

#include "platform/display/Image.hpp"
#include "platform/geom/Point.hpp"
#include "services/crosspromo/IPopupWithMenuWidgetPanel.hpp"
#include "services/crosspromo/panel/FullScreenWithMenuWidgetPanel.hpp"

namespace services::crosspromo::panel {

/// Opened under "widget.popupWithMenu" on the POPUP layer with a std::shared_ptr<PopupWithMenuWidgetParams> as
/// data. Its tweens run on the context's tween engine and hold their targets weakly.
class PopupWithMenuWidgetPanel : public FullScreenWithMenuWidgetPanel, public IPopupWithMenuWidgetPanel {
public:
    static constexpr std::string_view PANEL_KEY = "widget.popupWithMenu";
    static constexpr std::string_view SCRIM_TEXTURE = "whiteSquare32";
    static constexpr std::string_view SLIDE_IN_SOUND = "sfx_grid_slideIn";
    static constexpr std::uint32_t SCRIM_COLOR = 0x222222;
    static constexpr double SCRIM_OVERHANG = 1.05;
    static constexpr double SCRIM_ALPHA = 0.8;
    static constexpr double SCRIM_FADE_SECONDS = 0.5;
    static constexpr double MAX_CONTENT_WIDTH = 735;
    static constexpr double WIDTH_SHARE = 0.9;
    static constexpr double HEIGHT_SHARE = 0.95;
    static constexpr double SLIDE_IN_DELAY_SECONDS = 0.5;
    static constexpr double SLIDE_IN_SECONDS = 1;
    static constexpr double SLIDE_OUT_SECONDS = 0.8;

    using FullScreenWithMenuWidgetPanel::FullScreenWithMenuWidgetPanel;

    [[nodiscard]] int layer() const override;
    /// As a press of the close button.
    void closePopup() override;
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& scrim() const { return _scrim; }
    [[nodiscard]] platform::geom::Point targetPosition() const { return _targetPopupPos; }
    [[nodiscard]] bool isClosing() const { return closing_; }
    void dispose() override;

protected:
    void loadAssets() override;
    void buildElements() override;
    /// Fades the scrim, slides the content out, then sends the close report; a second call while sliding out
    /// does nothing.
    void handleCloseButton(platform::display::Event& event) override;

    std::shared_ptr<platform::display::Image> _scrim;
    platform::geom::Point _targetPopupPos{0, 0};

private:
    void stopTweens();

    bool closing_ = false;
};

}  // namespace services::crosspromo::panel
