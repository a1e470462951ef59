// The lower half of the game-over popup: the level's name, the player's place among playing friends (or the
// sign-in invitation), the friends-leaderboard and game-services buttons, and the score sent again on a late login.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace platform::skeleton {
class Armature;
}
namespace services::social {
struct LeaderboardData;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class ButtonWithIconAndText;
}

namespace puzzle::screens::gameover {

class GameOverLeaderboardEntry;
class GameOverLeaderboardRankUp;

/// Owns its frame, labels, entries, banner and buttons (its children) until destroy(); the locator must outlive
/// it. Invisible until appear(). After destroy() no page, listener, tween or pending hide of it acts.
class GameOverLeaderboardContent : public platform::display::Sprite {
public:
    static constexpr std::string_view LIBRARY = "dbPopups";
    static constexpr std::uint32_t RIVAL_COLOR = 0xEDEDED;
    static constexpr std::uint32_t PLAYER_COLOR = 0xA0FFF7;
    static constexpr double FIRST_LINE_Y = -45;
    static constexpr double SECOND_LINE_Y = 2;
    static constexpr double HIDE_DELAY = 0.5;

    /// A row of a friends page as the block reads it.
    struct Row {
        bool isPlayApp = true;
        bool isMine = false;
        std::string fullName;
        std::int32_t rank = 0;
        double score = 0;
    };
    /// A line to show.
    struct Line {
        std::string name;
        std::int32_t rank = 0;
        double score = 0;
        bool isPlayer = false;
        friend bool operator==(const Line&, const Line&) = default;
    };

    /// The lines of a page, top first: the player's (made up from `me` with rank -1 and `storedBest` when the page
    /// lacks it, lifted to `playScore` when that is better, then ranked just above a rival it passes) and the
    /// rival's (the last playing friend before the player, else the first after); the player's first on equal
    /// scores. Invitable friends are never shown.
    [[nodiscard]] static std::vector<Line> chooseLines(const std::vector<Row>& rows, double playScore,
                                                       double storedBest, const std::string& me = {});

    explicit GameOverLeaderboardContent(const locator::CommonManagers& managers);
    ~GameOverLeaderboardContent() override;

    /// `isConnectedToFacebook`: the communicator exists, is logged in and its boards are ready.
    [[nodiscard]] bool isConnectedToFacebook() const;
    /// Builds the block and, when connected, asks once for the level's friends page.
    void initialize();
    /// Visible, "intro", the entries slide in, the invitation and buttons fade in after 0.5 s.
    void appear();
    /// "close", the entries slide out, the fades out; hide() 0.5 s later.
    void disappear();
    /// Invisible, the movies back to "normal".
    void hide();
    /// Refreshes both buttons' texts.
    void activate();
    void destroy();

    /// The board asked for: the level's friends board, a daily one with the day's suffix.
    [[nodiscard]] const std::string& boardName() const { return boardName_; }
    [[nodiscard]] const std::vector<std::shared_ptr<GameOverLeaderboardEntry>>& entries() const { return entries_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& signInMessage() const { return signIn_; }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& friendsButton() const {
        return friendsButton_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::ButtonWithIconAndText>& servicesButton() const {
        return servicesButton_;
    }
    [[nodiscard]] const std::shared_ptr<GameOverLeaderboardRankUp>& rankUp() const { return rankUp_; }

private:
    void buildEntries(const std::shared_ptr<services::social::LeaderboardData>& page);
    void refreshButtons();
    void onLateLogin();
    void onFriendsButton();
    void onServicesButton();
    void fade(const std::shared_ptr<platform::display::DisplayObject>& element, double to, double duration,
              double delay);
    void playMovies(std::string_view animation);
    /// A movie of the library at that x scale and a y scale of 0.33, playing "normal", added; null when missing.
    std::shared_ptr<platform::skeleton::Armature> addMovie(std::string_view name, double scaleX, double y);
    [[nodiscard]] bool isSignedIn() const;
    [[nodiscard]] std::string buttonText(bool test) const;

    const locator::CommonManagers& managers_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::vector<std::shared_ptr<platform::skeleton::Armature>> frame_;
    std::vector<std::shared_ptr<platform::skeleton::Armature>> dividers_;
    std::shared_ptr<core::ui::text::VelTextField> levelName_;
    std::shared_ptr<core::ui::text::VelTextField> signIn_;
    std::vector<std::shared_ptr<GameOverLeaderboardEntry>> entries_;
    std::shared_ptr<GameOverLeaderboardRankUp> rankUp_;
    std::shared_ptr<widgets::ButtonWithIconAndText> friendsButton_;
    std::shared_ptr<widgets::ButtonWithIconAndText> servicesButton_;
    std::string boardName_;
    /// Answers the page asked for; dropped from the communicator when the block goes.
    services::social::INetworkCommunicator::BoardHandler pageHandler_;
    double frameWidth_ = 0;
    platform::tween::TweenHandle pendingHide_;
    platform::events::SubscriptionSet listeners_;
    bool appeared_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::gameover
