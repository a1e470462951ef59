// The game-services menu: sign out, achievements, leaderboards and resume.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/screens/GamePopup.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class ButtonWithIconAndText;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::messages {

/// Opened by the flow under "GameServicesPopup"; closed by the flow on its "popupDisappearComplete". Owns its frame,
/// title and buttons until destroy() or dispose(); after either no fade, re-enable or listener of it runs. Shares
/// the locator's game-services manager; the locator must outlive it.
class GameServicesPopup : public GamePopup {
public:
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_message_rate";
    static constexpr std::string_view HEADER_MOVIE = "popup_rate_header";
    static constexpr double FRAME_STRETCH = 1.15;
    static constexpr std::uint32_t TITLE_COLOR = 0xFFFB8B;
    static constexpr double TITLE_FONT_SIZE = 30;
    /// The buttons' columns and second row, as shares of the unstretched frame.
    static constexpr double COLUMN_X = 0.18;
    static constexpr double ROW_Y = 0.3;
    /// The seconds after an achievements or leaderboards press at which the buttons take touches again.
    static constexpr double REENABLE_DELAY = 1.5;
    /// The seconds after disappear() at which the base's disappear starts.
    static constexpr double BASE_DISAPPEAR_AT = 0.35;

    GameServicesPopup(core::IApplicationContext* context, const locator::CommonManagers& managers);
    ~GameServicesPopup() override;

    /// The base's appear, then the title and the buttons faded in (the last by 0.45 s); touches from the start.
    void appear() override;
    /// Once only: no touches from now, the buttons and the title faded out, the base's disappear at 0.35 s.
    void disappear() override;
    void destroy() override;
    void dispose() override;

    [[nodiscard]] bool isClosing() const { return closing_; }
    /// Whether the four buttons take touches (false from a press until the re-enable or the end).
    [[nodiscard]] bool buttonsEnabled() const { return buttonsEnabled_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& title() const { return title_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& signOutButton() const {
        return signOutButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& resumeButton() const { return resumeButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& achievementsButton() const {
        return achievementsButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& leaderboardsButton() const {
        return leaderboardsButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& backing() const { return backing_; }

protected:
    void buildElements() override;

private:
    std::shared_ptr<widgets::ButtonWithIconAndText> makeButton(std::string_view back, std::string_view icon,
                                                               std::string_view labelKey, double x, double y,
                                                               std::function<void()> onTriggered);
    void setButtonsEnabled(bool on);
    void onResume();
    void onSignOut();
    void onAchievements();
    void onLeaderboards();
    void reenableLater();
    void takeTouches(bool on);
    [[nodiscard]] std::string text(std::string_view key) const;
    void release();

    const locator::CommonManagers& managers_;
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServices_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::PopupBacking> backing_;
    std::shared_ptr<core::ui::text::VelTextField> title_;
    std::shared_ptr<widgets::ButtonWithIconAndText> signOutButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> resumeButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> achievementsButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> leaderboardsButton_;
    platform::tween::TweenHandle reenable_;
    platform::events::SubscriptionSet listeners_;
    bool buttonsEnabled_ = true;
    bool closing_ = false;
};

}  // namespace puzzle::screens::messages
