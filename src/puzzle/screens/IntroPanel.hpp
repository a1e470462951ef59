// The title screen: the logo plays on black, a pulsing "touch to start" prompt follows, and the first touch after
// the prompt has faded in lifts the logo to its place on level select and asks the flow to leave the intro.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/panels/BaseGamePanel.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace core::ui::text {
class VelTextField;
}
namespace platform::display {
class Image;
class TouchEvent;
}  // namespace platform::display
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens {

/// Opened by the flow under "IntroPanel" with data {gameContext}; it sends "closeIntroPanel" (no data) on the bus
/// once, when the logo's lift ends. Every opening counts a session, runs the update check and starts the music.
/// Owns what it builds (through its layers) until destroy(), after which none of its timed steps or listeners
/// runs. Services come from the locator it is given, which must outlive it.
class IntroPanel : public core::panels::BaseGamePanel {
public:
    static constexpr std::string_view LOGO_LIBRARY = "dbFrames";
    static constexpr std::string_view LOGO_MOVIE = "logo_noADS";
    static constexpr std::string_view PROMPT_TEXT_KEY = "intro_touchScreenToStart";
    static constexpr std::string_view STING_SOUND = "intro_sting";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr std::string_view LIFT_SOUND = "TitleLift";

    static constexpr double kStingDelay = 0.6;
    static constexpr double kLogoDelay = 0.5;
    static constexpr double kLogoScale = 0.3;
    static constexpr double kPromptAlpha = 0.9;
    static constexpr double kPromptFadeIn = 0.6;
    static constexpr double kPromptFadeOut = 0.3;
    static constexpr double kPromptFontSize = 24;
    static constexpr double kPulseStep = 0.03;
    static constexpr double kLiftDuration = 0.9;
    static constexpr double kLiftScale = 0.23;
    /// The lifted logo's height on the content area, as a share of it: where level select shows the logo.
    static constexpr double kLiftY = 0.11;

    IntroPanel(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~IntroPanel() override;

    /// What the flow registers under "IntroPanel": each call makes a panel over `managers`, which the factory
    /// holds by reference.
    [[nodiscard]] static core::panels::panelManager::IPanelManager::PanelFactory factory(
        const locator::CommonManagers& managers);

    /// The prompt's pulse, while a touch is accepted.
    void renderDisplay(double phase) override;
    /// Stops listening to touches and ends its timed steps, then the base's destroy.
    void destroy() override;

    /// A touch now starts the lift.
    [[nodiscard]] bool allowPressToStart() const { return allowPressToStart_; }
    /// Null when the library has no logo.
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& logoArmature() const { return logoArmature_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& pressToStartLabel() const {
        return pressToStartLabel_;
    }
    /// Null when the atlas has no "whiteSquare32".
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& background() const { return background_; }
    [[nodiscard]] double pressToStartLabelCounter() const { return pressToStartLabelCounter_; }

protected:
    void loadAssets() override;
    void buildElements() override;
    void positionElements() override;

private:
    void buildLogo();
    void showLogo();
    void onLogoAnimationComplete();
    void fadeInPrompt();
    void allowPress();
    void playSting();
    void onDisplayTouch(platform::display::TouchEvent& event);
    void lift();
    void sendCloseIntroPanel();
    void countOpening();
    /// Runs `step` after `seconds` on the screens' tween engine while the panel lives; at once without one.
    void later(double seconds, void (IntroPanel::*step)());
    /// Tweens `target` (at once without an engine); `done` runs at the end while the panel lives.
    void tween(const std::shared_ptr<platform::display::DisplayObject>& target, double duration,
               std::vector<platform::tween::To<platform::display::DisplayObject>> properties,
               platform::tween::Ease ease = platform::tween::kDefaultEase, void (IntroPanel::*done)() = nullptr);
    [[nodiscard]] double contentWidth() const;
    [[nodiscard]] double contentHeight() const;

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;

    bool allowPressToStart_ = false;
    bool lifting_ = false;
    bool closeSent_ = false;
    bool destroyed_ = false;
    std::shared_ptr<platform::display::Image> background_;
    std::shared_ptr<platform::skeleton::Armature> logoArmature_;
    std::shared_ptr<core::ui::text::VelTextField> pressToStartLabel_;
    double pressToStartLabelCounter_ = 0;

    /// Touches on the panel and the logo's completion notice.
    platform::events::SubscriptionSet listeners_;
    platform::events::Subscription logoComplete_;
};

}  // namespace puzzle::screens
