// Level select's framed list: the four stage entries and the daily entry stacked bottom-up in their frame, the
// total under it, and the show-piece that presents a newly unlocked entry alone before the rest comes in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/geom/Point.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace platform::display {
class Image;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator
namespace puzzle::widgets {
class PopupBacking;
}

namespace puzzle::screens::levelselect {

class StageButton;
class TotalScoreContainer;

/// "onStageUnlockAnimationShown": when the rest of the screen is to come in, in seconds from now.
struct StageUnlockShownData {
    double delay = 0;
};

/// Owns its frame, entries, total and scrim (its children) until destroy(); shares the services it takes from the
/// locator, which must outlive it. Sends on itself the GameEvent "onStageUnlockAnimationShown" (data
/// StageUnlockShownData) and forwards the daily entry's "levelSelectDailyChallengeClicked" unchanged. Its tweens
/// and delayed steps hold it weakly; nothing of it runs after destroy().
class LevelSelectContent : public platform::display::Sprite {
public:
    static constexpr std::int32_t NUM_ENTRIES = 5;
    static constexpr std::string_view FRAME_LIBRARY = "dbPopups";
    static constexpr std::string_view FRAME_MOVIE = "popup_modeSelect";
    static constexpr std::string_view SCRIM_TEXTURE = "whiteSquare32";
    static constexpr std::string_view UNLOCK_EVENT_PREFIX = "unlockStage_";
    static constexpr std::string_view LIFT_SOUND = "TitleLift";
    static constexpr std::string_view SLAM_SOUND = "MamaMatchSlamDown";
    static constexpr std::uint32_t SCRIM_COLOR = 0x222222;
    static constexpr double WIDTH = 360;
    static constexpr double HEIGHT = 530;
    /// The frame's centre as a share of the content height.
    static constexpr double CENTER_Y = 0.55;
    static constexpr double ENTRY_MARGIN = 7;
    /// From the frame's bottom edge to the lowest entry's margin.
    static constexpr double BOTTOM_INSET = 30;
    static constexpr double TOTAL_OFFSET = 0.4;
    static constexpr double INTRO_FIRST_DELAY = 0.5;
    static constexpr double INTRO_STEP = 0.25;
    static constexpr double UNLOCK_INTRO_STEP = 0.15;
    static constexpr double CLOSE_STEP = 0.15;
    static constexpr double LIFT_SCALE = 1.3;
    static constexpr double LIFT_INTRO_DELAY = 0.5;
    static constexpr double GROW_SECONDS = 2.3;
    static constexpr double GROW_SCALE = 1.6;
    static constexpr double SLAM_SECONDS = 0.55;
    static constexpr double SLAM_SCALE = 0.95;
    static constexpr double BOUNCE_SECONDS = 0.35;
    static constexpr double BOUNCE_SCALE = 1.02;
    static constexpr double SETTLE_SECONDS = 0.25;
    static constexpr double SCRIM_FADE_SECONDS = 1;

    explicit LevelSelectContent(const locator::CommonManagers& managers);
    ~LevelSelectContent() override;

    /// The frame, the five entries from the stage list, the total, and the entry to show off: the data
    /// manager's just-unlocked entry, whose unlock is marked as seen at once.
    void initialize();
    /// At the content's horizontal centre, the frame's centre at 55 % of its height; the entries bottom-up 14
    /// apart, each hit rectangle recomputed after placing; the total under the frame.
    void positionElements();
    /// Takes touches; the frame and the total come in, the entries but the shown-off one start their intros
    /// bottom-up from 0.5 s in steps of 0.25 s. Answers the next delay of that sequence.
    double appear();
    /// Stops taking touches; the frame closes after `delay`, the total at once, entry i after (4 - i) x 0.15 s.
    void disappear(double delay = 0);
    /// The show-piece of the entry to show off (nothing without one).
    void playStageUnlockAnimation();
    /// Stops its tweens and pending steps and listeners, destroys the entries, frame, total and scrim and leaves
    /// its parent; inert afterwards.
    void destroy();
    void dispose() override;

    [[nodiscard]] std::int32_t latestUnlockedStageIndex() const { return latestUnlockedStageIndex_; }
    /// The entry shown off in this visit; null without one and once its show-piece has ended.
    [[nodiscard]] const std::shared_ptr<StageButton>& shouldPlayUnlockAnimation() const {
        return recentlyUnlockedStage_;
    }
    [[nodiscard]] const std::array<std::shared_ptr<StageButton>, NUM_ENTRIES>& stageButtons() const {
        return stageButtons_;
    }
    [[nodiscard]] const std::shared_ptr<widgets::PopupBacking>& popupBacking() const { return popupBacking_; }
    [[nodiscard]] const std::shared_ptr<TotalScoreContainer>& totalScore() const { return totalScore_; }
    /// The show-piece's cover while it runs; null otherwise.
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& scrim() const { return scrim_; }

private:
    void playStageUnlockAnimation2();
    void onSlamDown();
    void removeScrim();
    void frameAppear();
    void frameClose();
    [[nodiscard]] double contentWidth() const;
    [[nodiscard]] double contentHeight() const;
    /// The step on this content while it lives.
    [[nodiscard]] std::function<void()> whileAlive(void (LevelSelectContent::*step)());

    const locator::CommonManagers& managers_;
    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<locator::ScreenGeometry> geometry_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<widgets::PopupBacking> popupBacking_;
    std::array<std::shared_ptr<StageButton>, NUM_ENTRIES> stageButtons_{};
    std::int32_t latestUnlockedStageIndex_ = 0;
    std::shared_ptr<StageButton> recentlyUnlockedStage_;
    /// The shown-off entry until its show-piece has placed it home.
    std::shared_ptr<StageButton> liftedStage_;
    platform::geom::Point liftedHome_{0, 0};
    std::shared_ptr<platform::display::Image> scrim_;
    std::shared_ptr<TotalScoreContainer> totalScore_;
    platform::tween::TweenHandle pendingFrameClose_;
    platform::events::SubscriptionSet listeners_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::levelselect
