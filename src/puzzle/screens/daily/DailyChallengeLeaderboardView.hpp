// The daily leaderboard's content: its own seven-day calendar over the friends' rows of the selected day's board,
// the message for a short board, RECOMMEND and BACK.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace core::ui::tileList {
class VelScroller;
class VelTileList;
}  // namespace core::ui::tileList
namespace platform::display {
class Button;
}
namespace platform::skeleton {
class Armature;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class ButtonWithIconAndText;
class MirroredDragonBones;
}  // namespace puzzle::widgets

namespace puzzle::screens::daily {

class DailyChallengeCalendar;

/// Owns its calendar, frame, list, scroll handle, message and buttons (its children) until destroy(); shares the
/// communicator (may be null) and the locator's services, and the locator must outlive it. The page handler it
/// gives the communicator holds it weakly and is dropped by destroy(), as is the bus listener; its fades die
/// with it.
///
/// Sends on itself, without data, "leaderboardview.event_back" for BACK and "leaderboardview.event_invite" for
/// RECOMMEND. A selection of the calendar sets the board key; once the list exists (or while a first page is
/// awaited) it also clears the rows and loads that day's board. Every load asks the communicator for a fresh
/// page of the friends' "all" board.
class DailyChallengeLeaderboardView : public platform::display::Sprite {
public:
    static constexpr std::string_view EVENT_INVITE = "leaderboardview.event_invite";
    static constexpr std::string_view EVENT_BACK = "leaderboardview.event_back";
    static constexpr int NUM_ROWS = 6;
    static constexpr int NUM_COLS = 1;
    static constexpr int TILE_WIDTH = 860;
    static constexpr int TILE_HEIGHT = 150;
    static constexpr double SCROLLER_YPOS_START = -133;
    static constexpr double SCROLLER_YPOS_END = 123;
    /// The list's container scale: the 860-unit cells show 284 wide.
    static constexpr double LIST_SCALE = 0.33;
    /// Fewer rows than this show the message.
    static constexpr std::size_t MIN_ROWS_WITHOUT_MESSAGE = 4;
    static constexpr std::string_view BOARD_PREFIX = "flight";
    static constexpr std::string_view TIME_FRAME = "all";
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_lb_f_leaderboard_frame";
    static constexpr std::string_view TAB_MOVIE = "popup_lb_f_leaderboard_tab";
    static constexpr std::string_view DIVIDER_MOVIE = "popup_lb_f_leaderboard_vertical";
    static constexpr std::string_view MESSAGE_MOVIE = "popup_lb_f_leaderboard_frame_nofriends";
    static constexpr std::string_view THUMB_TEXTURE = "popup_lb_f_leaderboard_thumb";
    static constexpr double FADE_IN_SECONDS = 1;
    static constexpr double FADE_OUT_SECONDS = 0.5;

    DailyChallengeLeaderboardView(const locator::CommonManagers& managers,
                                  std::shared_ptr<services::social::INetworkCommunicator> communicator);
    ~DailyChallengeLeaderboardView() override;

    /// Builds the frame with the list area and the calendar, then the message, then the buttons; nothing
    /// selected, nothing loaded.
    void initialize();
    /// The calendar's appear, the movies' "intro", the buttons (and the list) faded in over 1 s; then the current
    /// board is loaded and the buttons laid out.
    void appear();
    /// The buttons (and the list) faded out over 0.5 s, the calendar's disappear, the movies' "close".
    void disappear();
    /// Stops its fades, drops the pending answer and the bus listener, destroys its parts; inert afterwards.
    void destroy();
    void dispose() override;

    /// Loads that board: the pending answer dropped first; without a communicator nothing more. When the
    /// communicator is ready, a fresh load now; otherwise the current key once it reports ready.
    void initializeLeaderboard(const std::string& key);

    /// The top of the calendar's header in view units (the view's origin is the frame's centre).
    [[nodiscard]] double contentTop() const;
    /// The design height of the whole view, calendar top to BACK's foot under the message, at rest.
    [[nodiscard]] double contentHeight() const;
    /// The design width of the view (the frame's).
    [[nodiscard]] double contentWidth() const;

    [[nodiscard]] const std::shared_ptr<DailyChallengeCalendar>& calendar() const { return calendar_; }
    [[nodiscard]] const std::string& currentLeaderboardID() const { return currentLeaderboardID_; }
    [[nodiscard]] const std::string& currentTimeFrame() const { return currentTimeFrame_; }
    /// The last page received; null before one, or when the last answer was null.
    [[nodiscard]] const std::shared_ptr<services::social::LeaderboardData>& leaderboardData() const {
        return leaderboardData_;
    }
    /// The rows shown (each a rows::LeaderboardItemRendererData held in the std::any).
    [[nodiscard]] const std::shared_ptr<std::vector<std::any>>& dataProvider() const { return dataProvider_; }
    /// Null until the first page arrives.
    [[nodiscard]] const std::shared_ptr<core::ui::tileList::VelTileList>& tileListView() const {
        return tileListView_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& tileListContainer() const {
        return tileListContainer_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& scrollerButton() const { return scrollerButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& backingFrame() const { return backingFrame_; }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& backingTab() const { return backingTab_; }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& rankDividerArmature() const {
        return rankDividerArmature_;
    }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& scrollbarDividerArmature() const {
        return scrollbarDividerArmature_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::MirroredDragonBones>& messageArmature() const {
        return messageArmature_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& messageText() const { return messageText_; }
    [[nodiscard]] bool messageShown() const { return messageShown_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& backButton() const { return backButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& recommendButton() const {
        return recommendButton_;
    }

private:
    void onGetLeaderboard(std::shared_ptr<services::social::LeaderboardData> page);
    void onDaySelected(platform::display::Event& event);
    void onCommunicatorReady();
    void load();
    void makeList();
    /// RECOMMEND and BACK under the message (fewer than 4 rows) or in its place (4 or more).
    void alignUI();
    void setMessageShown(bool shown);
    void updateScroller();
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double seconds);
    void send(std::string_view type);
    [[nodiscard]] std::vector<std::shared_ptr<platform::display::DisplayObject>> faded() const;

    const locator::CommonManagers& managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<services::social::INetworkCommunicator> communicator_;
    services::social::INetworkCommunicator::BoardHandler handler_;
    std::string currentLeaderboardID_{BOARD_PREFIX};
    std::string currentTimeFrame_{TIME_FRAME};
    std::shared_ptr<services::social::LeaderboardData> leaderboardData_;
    std::shared_ptr<std::vector<std::any>> dataProvider_ = std::make_shared<std::vector<std::any>>();

    std::shared_ptr<DailyChallengeCalendar> calendar_;
    std::shared_ptr<widgets::MirroredDragonBones> backingFrame_;
    std::shared_ptr<widgets::MirroredDragonBones> backingTab_;
    std::shared_ptr<platform::skeleton::Armature> rankDividerArmature_;
    std::shared_ptr<platform::skeleton::Armature> scrollbarDividerArmature_;
    std::shared_ptr<platform::display::Sprite> tileListContainer_;
    std::shared_ptr<core::ui::tileList::VelTileList> tileListView_;
    std::shared_ptr<core::ui::tileList::VelScroller> scroller_;
    std::shared_ptr<platform::display::Button> scrollerButton_;
    std::shared_ptr<widgets::MirroredDragonBones> messageArmature_;
    std::shared_ptr<core::ui::text::VelTextField> messageText_;
    std::shared_ptr<widgets::ButtonWithIconAndText> backButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> recommendButton_;

    platform::events::SubscriptionSet listeners_;
    platform::events::Subscription readyListener_;
    bool messageShown_ = true;
    /// A load was asked for (a show or a day picked while awaited): a later pick loads at once.
    bool requested_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::daily
