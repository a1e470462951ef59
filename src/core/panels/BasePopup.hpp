// The base of every popup: a scrim over the screen, a centred content container, an optional close button and
// backing frame, the appear and disappear fades, and "popupDisappearComplete" on itself once the fade-out ends.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/panels/BaseGamePanel.hpp"
#include "core/panels/PopupBackingBase.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "platform/events/Subscription.hpp"

namespace core::panels {

/// Owns its scrim, container, close button and backing (the subclass makes the backing and adds it to the
/// container); shares the context's sound manager. Nothing of a destroyed or disposed popup runs afterwards: its
/// fades are killed with it.
class BasePopup : public BaseGamePanel {
public:
    static constexpr std::size_t SCRIM_LAYER = 0;
    static constexpr std::size_t POPUP_LAYER = 1;
    /// Sent on the popup itself, not bubbling, with a DisappearReport.
    static constexpr std::string_view POPUP_DISAPPEAR_COMPLETE = "popupDisappearComplete";
    struct DisappearReport {
        std::shared_ptr<BasePopup> popup;
    };
    static constexpr std::string_view APPEAR_SOUND = "sfx_popup_appear";
    static constexpr std::uint32_t SCRIM_COLOR = 0x222222;
    static constexpr double SCRIM_ALPHA = 0.8;
    static constexpr double FADE_SECONDS = 0.4;

    explicit BasePopup(IApplicationContext* context) : BaseGamePanel(context) {}

    void resizeStageHandler() override;
    /// The sound, the scrim faded from 0 to 0.8 in 0.4 s, then the backing's appear.
    virtual void appear();
    /// The backing's disappear and the scrim faded to 0 in 0.4 s; then onDisappearComplete(). A call before the
    /// report replaces the running fade, so one report follows the last call.
    virtual void disappear();
    void destroy() override;
    void dispose() override;

    [[nodiscard]] const std::shared_ptr<platform::display::Quad>& scrim() const { return scrim_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& popupContainer() const { return popupContainer_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& closeButton() const { return closeButton_; }

protected:
    /// The layers, the sound manager from the context, buildElements(), positionElements(), appear().
    void loadAssets() override;
    /// makeScrim(), then the container on the popup layer. Subclasses call it first.
    void buildElements() override;
    /// The "whiteSquare32" image tinted 0x222222 at 0.8, the scrim size, touchable, on the scrim layer (a plain
    /// quad of that colour when the atlas lacks the texture).
    void makeScrim();
    /// "icon_close" / "icon_no" at 0.6 scale, centred, at the backing's top-right corner inset by 14. Needs the
    /// backing; logs and makes nothing without it or without the textures.
    void makeCloseButton();
    /// The container at the centre of the content area.
    void positionElements() override;
    virtual void onCloseButtonClicked(platform::display::Event& /*event*/) { disappear(); }
    /// Sends "popupDisappearComplete" (not bubbling) on the popup with a DisappearReport of it; an override must
    /// still send it.
    virtual void onDisappearComplete();
    /// The report of this popup.
    [[nodiscard]] DisappearReport disappearReport();
    /// Starts a fade of the scrim that stops every earlier tween of it; null `done` for none.
    void fadeScrim(double to, std::function<void()> done);

    std::shared_ptr<PopupBackingBase> back_;
    std::shared_ptr<platform::display::Sprite> popupContainer_;
    std::shared_ptr<platform::display::Button> closeButton_;
    std::shared_ptr<platform::display::Quad> scrim_;
    /// Null when the context serves none; then popups play nothing.
    std::shared_ptr<sounds::ISoundManager> soundManager_;

private:
    void releaseParts();

    platform::events::Subscription closeListener_;
};

}  // namespace core::panels
