// The stage leaderboard's content: the frame, four mode tabs, two time-frame tabs, the friends list with its
// scroll thumb, the invite message for short lists, RECOMMEND and BACK; it asks the communicator for the board of
// the chosen mode and time frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ui/tileList/VelTileList.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace core::ui::tileList {
class VelScroller;
}
namespace platform::display {
class Button;
}
namespace platform::skeleton {
class Armature;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class ButtonWithIconAndText;
}

namespace puzzle::screens::friends {

class LeaderboardTypeTab;
class LeaderboardTimeFrameTab;

/// Owns its frame, tabs, list, thumb and buttons (its children) until destroy(); shares the communicator. The
/// board answer it waits for and its bus listener are dropped by destroy(), after which nothing of it runs. The
/// locator must outlive it. Construct, then initialize().
class LeaderBoardView : public platform::display::Sprite {
public:
    /// Sent on the view, not bubbling, without data.
    static constexpr std::string_view EVENT_INVITE = "leaderboardview.event_invite";
    static constexpr std::string_view EVENT_BACK = "leaderboardview.event_back";
    /// Sent on the view, not bubbling, without data, each time the buttons are placed again (its size changes).
    static constexpr std::string_view EVENT_LAYOUT = "leaderboardview.event_layout";
    static constexpr int NUM_ROWS = 6;
    static constexpr int NUM_COLS = 1;
    static constexpr int TILE_WIDTH = 860;
    static constexpr int TILE_HEIGHT = 150;
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::string_view BACKING_MOVIE = "popup_lb_header";
    static constexpr std::string_view MESSAGE_MOVIE = "popup_lb_leaderboard_frame_nofriends";
    static constexpr std::string_view THUMB = "popup_lb_leaderboard_thumb";
    static constexpr std::string_view ALL_TIME = "all";
    static constexpr std::string_view WEEK = "week";
    /// By tab index: the tab movie, the board key, the highlight tint and the time-frame labels' colour.
    static constexpr std::array<std::string_view, 4> TAB_MOVIES = {
        "popup_lb_modeButton_egg", "popup_lb_modeButton_pillar", "popup_lb_modeButton_chrysalis",
        "popup_lb_modeButton_soliva"};
    static constexpr std::array<std::string_view, 4> LEADERBOARD_KEYS = {"egg", "caterpillar", "chrysalis", "soliva"};
    static constexpr std::array<std::uint32_t, 4> COLOR_BY_LB_TYPE = {0x12BFC5, 0x009F60, 0xDF9E00, 0xC945A2};
    static constexpr std::array<std::uint32_t, 4> TEXT_COLOR_BY_LB_TYPE = {0x92FBFF, 0x81F88C, 0xFFE29A, 0xFFA8E5};
    /// Rows from which the message hides and the buttons go below the frame.
    static constexpr std::size_t FULL_LIST_ROWS = 4;

    /// The communicator may be null: the view then asks for nothing.
    LeaderBoardView(const locator::CommonManagers& managers,
                    std::shared_ptr<services::social::INetworkCommunicator> communicator);
    ~LeaderBoardView() override;

    /// Builds the frame, message, tabs, thumb and buttons and places the buttons.
    void initialize();
    /// A non-empty key becomes current; the frame, tabs and buttons play in; then the board is requested.
    void appear(std::string_view currentLBKey = "");
    /// Everything fades and plays "close".
    void disappear();
    void destroy();

    /// As a tap on the mode tab of that tab movie (or board key).
    void selectType(std::string_view key);
    /// As a tap on the time-frame tab of that key ("all" or "week").
    void selectTimeFrame(std::string_view key);

    [[nodiscard]] const std::string& currentKey() const { return currentKey_; }
    [[nodiscard]] const std::string& currentTimeFrame() const { return currentTimeFrame_; }
    /// The last board answered (null before the first, or after a null answer).
    [[nodiscard]] const std::shared_ptr<services::social::LeaderboardData>& board() const { return board_; }
    /// The list's rows (the row data of the last board); null before the first answer.
    [[nodiscard]] const std::shared_ptr<core::ui::tileList::VelTileList::Items>& rows() const { return rows_; }
    /// Null until the first board arrives.
    [[nodiscard]] const std::shared_ptr<core::ui::tileList::VelTileList>& list() const { return list_; }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& backing() const { return backing_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& listContainer() const { return listContainer_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& tabContainer() const { return tabContainer_; }
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& message() const { return message_; }
    [[nodiscard]] const std::array<std::shared_ptr<core::ui::text::VelTextField>, 2>& messageLines() const {
        return messageLines_;
    }
    [[nodiscard]] const std::array<std::shared_ptr<LeaderboardTypeTab>, 4>& typeTabs() const { return typeTabs_; }
    [[nodiscard]] const std::array<std::shared_ptr<LeaderboardTimeFrameTab>, 2>& timeFrameTabs() const {
        return timeFrameTabs_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Button>& thumb() const { return thumb_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& backButton() const { return backButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& recommendButton() const {
        return recommendButton_;
    }
    /// Whether the message shows (no rows yet, or fewer than FULL_LIST_ROWS).
    [[nodiscard]] bool isMessageShown() const;

private:
    void buildBacking();
    void buildMessage();
    void buildTabs();
    void buildThumb();
    void buildButtons();
    void onTypeTab(const std::string& movieKey);
    void onTimeFrameTab(const std::string& key);
    /// Both time-frame tabs take the colours of the mode at that tab index.
    void colourTimeFrameTabs(std::size_t typeIndex);
    /// Drops the pending answer, then asks for the current key and frame, or waits for the ready notice.
    void requestBoard();
    void onBoard(std::shared_ptr<services::social::LeaderboardData> board);
    void makeList();
    void emptyList();
    void alignButtons();
    [[nodiscard]] std::size_t rowCount() const;
    void fade(const std::shared_ptr<platform::display::DisplayObject>& target, double to, double seconds);
    [[nodiscard]] std::string text(std::string_view key, bool upperCase) const;

    const locator::CommonManagers& managers_;
    std::shared_ptr<services::social::INetworkCommunicator> communicator_;
    std::weak_ptr<platform::tween::TweenEngine> tweens_;
    std::string currentKey_{"egg"};
    std::string currentTimeFrame_{ALL_TIME};
    std::shared_ptr<services::social::LeaderboardData> board_;
    std::shared_ptr<core::ui::tileList::VelTileList::Items> rows_;
    services::social::INetworkCommunicator::BoardHandler pending_;
    platform::events::Subscription readyListener_;
    platform::events::SubscriptionSet buttonListeners_;
    bool destroyed_ = false;
    bool messageShown_ = true;
    /// The frame's size as built, before the containers on its bones hold anything.
    double backingWidth_ = 0;
    double backingHeight_ = 0;

    std::shared_ptr<platform::skeleton::Armature> backing_;
    std::shared_ptr<platform::display::Sprite> listContainer_;
    std::shared_ptr<platform::display::Sprite> tabContainer_;
    std::shared_ptr<platform::skeleton::Armature> message_;
    std::array<std::shared_ptr<core::ui::text::VelTextField>, 2> messageLines_;
    std::array<std::shared_ptr<LeaderboardTypeTab>, 4> typeTabs_;
    std::array<std::shared_ptr<LeaderboardTimeFrameTab>, 2> timeFrameTabs_;
    std::shared_ptr<core::ui::tileList::VelTileList> list_;
    std::shared_ptr<core::ui::tileList::VelScroller> scroller_;
    std::shared_ptr<platform::display::Button> thumb_;
    std::shared_ptr<widgets::ButtonWithIconAndText> backButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> recommendButton_;
};

}  // namespace puzzle::screens::friends
