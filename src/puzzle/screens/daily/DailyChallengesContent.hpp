// The daily flight page of level select: the framed seven-day calendar, the chosen day's goal, LEADERBOARD, BACK
// and PLAY; built hidden and shown in place of the stage list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::data {
class LevelData;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class ButtonWithIconAndText;
class MirroredDragonBones;
class PopupBacking;
}  // namespace puzzle::widgets

namespace puzzle::screens::daily {

class DailyChallengeCalendar;

/// Owns its frame, title, calendar, info panel, goal text and buttons (its children) until destroy(); shares the
/// locator's services, and the locator must outlive it. Its fades and delayed steps hold it weakly; after
/// destroy() nothing of it runs.
///
/// Its outcomes, each after its own "ButtonClick":
/// - BACK: "dailyChallengeBackToMenuClicked" (a GameFlowEvent without data) on the page; the owner then calls
///   disappear() and shows its list again;
/// - PLAY: the selected day set as the data manager's currentDailyChallengeData, then the GameEvent
///   "stageButtonClicked" with GameFlowData {levelType: "DailyChallenge"} on the bus;
/// - LEADERBOARD: the GameFlowEvent "fb_login_button_clicked" with GameFlowData {type: "DailyChallenge", dayIndex:
///   the selected day's index} on the bus.
/// The page takes touches from 0.6 s after appear() until disappear() is called.
class DailyChallengesContent : public platform::display::Sprite {
public:
    static constexpr std::string_view BACK_EVENT = "dailyChallengeBackToMenuClicked";
    static constexpr std::string_view DAILY_LEVEL_TYPE = "DailyChallenge";
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view BACKING_MOVIE = "popup_flightSelect";
    static constexpr std::string_view HEADER_MOVIE = "popup_flight_header";
    static constexpr std::string_view INFO_MOVIE = "popup_flight_info";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    /// The frame's size, that of the stage list's frame.
    static constexpr double WIDTH = 360;
    static constexpr double HEIGHT = 530;
    /// The page's centre as shares of the content size.
    static constexpr double CENTER_X = 0.5;
    static constexpr double CENTER_Y = 0.55;
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double TITLE_AT = 0.4;
    static constexpr double GOAL_AT = 0.4;
    static constexpr double LEADERBOARD_AT = 0.5;
    static constexpr double BUTTONS_AT = 0.6;
    /// appear() to taking touches: the end of the title's fade.
    static constexpr double TOUCHES_AT = 0.6;
    static constexpr double FADE_OUT_AT = 0.1;
    /// disappear() (after its delay) to invisible: the end of PLAY's fade.
    static constexpr double HIDDEN_AT = 0.3;

    explicit DailyChallengesContent(const locator::CommonManagers& managers);
    ~DailyChallengesContent() override;

    /// Builds the page invisible and untouchable, selects today and fills the goal text from it.
    void initialize();
    /// Centres the page at 50 % of the content width and 55 % of its height.
    void positionElements();
    /// Visible at once; frame, calendar and info panel play their intros, the texts and buttons fade in; touchable
    /// at 0.6 s. Cancels a pending disappear.
    void appear();
    /// Untouchable at once; after `delay` seconds frame, calendar and info panel play their closes, the texts and
    /// buttons fade out, invisible 0.3 s later.
    void disappear(double delay = 0);
    /// Stops listening to the calendar and the buttons and destroys them, the info panel and the frame; leaves its
    /// parent; inert afterwards.
    void destroy();
    void dispose() override;

    /// Whether touches reach the page's buttons and calendar now.
    [[nodiscard]] bool takesTouches() const { return takesTouches_; }

    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& popupBacking() const { return popupBacking_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& headerText() const { return headerText_; }
    [[nodiscard]] const std::shared_ptr<DailyChallengeCalendar>& calendar() const { return calendar_; }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& containerArmature() const {
        return containerArmature_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& messageText() const { return messageText_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& leaderboardButton() const {
        return leaderboardButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& playButton() const { return playButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& menuButton() const { return menuButton_; }

    /// The goal text of a level: "dailyChallenge_goal_" + its kind with "AMT" as its threshold grouped by the
    /// delimiter text; empty without a level or a text.
    [[nodiscard]] static std::string goalText(const locator::CommonManagers& managers, const data::LevelData* level);

private:
    void updateMessageText(const data::LevelData* level);
    void onLeaderboardClicked();
    void onMenuClicked();
    void onPlayClicked();
    std::shared_ptr<widgets::ButtonWithIconAndText> makeButton(std::string_view backName, std::string_view iconName,
                                                               std::string_view label, std::function<void()> action);
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double delay,
              std::function<void()> done);
    void startDisappear(unsigned serial);
    void setTakesTouches(bool on);
    [[nodiscard]] std::function<void()> whileAlive(std::function<void()> step);
    [[nodiscard]] std::vector<std::shared_ptr<platform::display::DisplayObject>> faded() const;

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::PopupBacking> popupBacking_;
    std::shared_ptr<core::ui::text::VelTextField> headerText_;
    std::shared_ptr<DailyChallengeCalendar> calendar_;
    std::shared_ptr<widgets::MirroredDragonBones> containerArmature_;
    std::shared_ptr<core::ui::text::VelTextField> messageText_;
    std::shared_ptr<widgets::ButtonWithIconAndText> leaderboardButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> playButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> menuButton_;
    platform::events::SubscriptionSet listeners_;
    /// The delayed start of a disappear.
    platform::tween::TweenHandle pendingStep_;
    /// Counts the calls of appear() and disappear(), so that a fade's end of an earlier call does nothing.
    unsigned serial_ = 0;
    bool takesTouches_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::daily
