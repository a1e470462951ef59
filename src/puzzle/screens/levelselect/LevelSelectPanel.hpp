// The level-select screen: the logo over its dark band, the framed list of the stages and the daily entry with the
// total, the daily flight page in its place on demand, the options, game-services and social buttons and the
// butterfly, over the stage-coloured backdrop; a chosen level plays the exit and asks for the game 1.2 s later.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string_view>

#include "core/panels/BaseGamePanel.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace platform::display {
class Image;
}
namespace platform::runtime {
class IRandomSource;
}
namespace platform::skeleton {
class Armature;
}
namespace puzzle::engine::scenery {
class GameBackground;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::screens::daily {
class DailyChallengesContent;
}
namespace puzzle::tutorial {
class LevelSelectMessagingHandler;
}
namespace puzzle::widgets {
class FacebookButton;
class GameServicesButton;
class OptionsButton;
}  // namespace puzzle::widgets

namespace puzzle::screens::levelselect {

class ButterflyDirector;
class LevelSelectContent;

/// Opened by the flow under "LevelSelectPanel" with ScreenData {gameContext, showLogoAnimation}. Sends on the bus
/// the GameFlowEvent "openGamePanel" with the data of the "stageButtonClicked" that began its exit, once, 1.2 s
/// after it. Owns what it builds (through its layers) until destroy(), after which none of its timed steps or
/// listeners runs. Services come from the locator it is given, which must outlive it.
class LevelSelectPanel : public core::panels::BaseGamePanel {
public:
    static constexpr int NUM_LAYERS = 3;
    static constexpr std::string_view PAGE_VIEW = "LevelSelectPanel";
    static constexpr std::string_view LOGO_LIBRARY = "dbFrames";
    static constexpr std::string_view LOGO_MOVIE = "logo_noADS";
    static constexpr std::string_view BAND_TEXTURE = "blackGradient";
    static constexpr std::string_view EXIT_SOUND = "UIZappingOut";
    static constexpr double LOGO_SCALE = 0.23;
    /// The logo's centre as a share of the content height, where the intro screen leaves it.
    static constexpr double LOGO_Y = 0.11;
    static constexpr double BACKGROUND_Y = 0.55;
    static constexpr double INTRO_DELAY = 0.2;
    static constexpr double LOGO_FADE_SECONDS = 0.3;
    static constexpr double BAND_ALPHA = 0.8;
    static constexpr double BAND_FADE_SECONDS = 1;
    static constexpr double BUTTON_MARGIN = 16;
    static constexpr std::uint32_t BUTTON_TINT = 0xFFFFFF;
    static constexpr double EXIT_CONTENT_DELAY = 0.6;
    static constexpr double EXIT_GLOW_AT = 0.6;
    static constexpr double EXIT_OPEN_GAME_AT = 1.2;

    /// `random`: the butterflies' source, which must outlive the panel (null: the runtime's shared source).
    LevelSelectPanel(core::IApplicationContext* context, const locator::CommonManagers& managers,
                     platform::runtime::IRandomSource* random = nullptr);
    ~LevelSelectPanel() override;

    /// What the flow registers under "LevelSelectPanel": each call makes a panel over `managers`, held by
    /// reference.
    [[nodiscard]] static core::panels::panelManager::IPanelManager::PanelFactory factory(
        const locator::CommonManagers& managers);

    /// The base's, then the butterflies move.
    void updateLogic(double dT) override;
    /// The daily flight page shows: from the start of its appear to the end of its disappear.
    [[nodiscard]] bool isShowingDailyChallenges() const;
    /// As the daily page's BACK: the page goes and the list comes back.
    void returnToLevelSelect();
    void destroy() override;

    /// The exit has begun: a level was chosen.
    [[nodiscard]] bool isExiting() const { return exiting_; }

    [[nodiscard]] const std::shared_ptr<engine::scenery::GameBackground>& gameBackground() const {
        return gameBackground_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& logoBackground() const { return logoBackground_; }
    /// Null when the library has no logo.
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& logoArmature() const { return logoArmature_; }
    [[nodiscard]] const std::shared_ptr<LevelSelectContent>& levelSelectContent() const { return levelSelectContent_; }
    [[nodiscard]] const std::shared_ptr<daily::DailyChallengesContent>& dailyChallengesContent() const {
        return dailyChallengesContent_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::OptionsButton>& optionsButton() const { return optionsButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::GameServicesButton>& gameServicesButton() const {
        return gameServicesButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::FacebookButton>& facebookButton() const { return facebookButton_; }
    [[nodiscard]] const std::shared_ptr<ButterflyDirector>& butterflyDirector() const { return butterflyDirector_; }
    [[nodiscard]] const std::shared_ptr<tutorial::LevelSelectMessagingHandler>& messagingHandler() const {
        return messagingHandler_;
    }

protected:
    [[nodiscard]] int numLayers() const override { return NUM_LAYERS; }
    void loadAssets() override;
    void buildElements() override;
    void positionElements() override;

private:
    void buildLogo();
    void start();
    void playIntroAnimations();
    void onBandFadedIn();
    void onStageUnlockAnimationShown(double delay);
    void showLogo();
    void showSmallButtons(double delay);
    void onDailyChallengeClicked();
    void onStageButtonClicked(const std::any& data);
    void exitGlowAndLogo();
    void sendOpenGamePanel();
    [[nodiscard]] std::function<void()> whileAlive(void (LevelSelectPanel::*step)());
    void later(double seconds, void (LevelSelectPanel::*step)());
    [[nodiscard]] double contentWidth() const;
    [[nodiscard]] double contentHeight() const;

    const locator::CommonManagers& managers_;
    platform::runtime::IRandomSource* random_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    bool showLogoAnimation_ = false;

    std::shared_ptr<engine::scenery::GameBackground> gameBackground_;
    std::shared_ptr<platform::display::Image> logoBackground_;
    std::shared_ptr<platform::skeleton::Armature> logoArmature_;
    std::shared_ptr<platform::display::Sprite> logoDisplay_;
    std::shared_ptr<LevelSelectContent> levelSelectContent_;
    std::shared_ptr<daily::DailyChallengesContent> dailyChallengesContent_;
    std::shared_ptr<widgets::OptionsButton> optionsButton_;
    std::shared_ptr<widgets::GameServicesButton> gameServicesButton_;
    std::shared_ptr<widgets::FacebookButton> facebookButton_;
    std::shared_ptr<ButterflyDirector> butterflyDirector_;
    std::shared_ptr<tutorial::LevelSelectMessagingHandler> messagingHandler_;

    std::any exitData_;
    bool exiting_ = false;
    bool destroyed_ = false;
    platform::events::Subscription stageButtonListener_;
    platform::events::SubscriptionSet contentListeners_;
    platform::events::SubscriptionSet dailyListeners_;
};

}  // namespace puzzle::screens::levelselect
