// One entry of the level-select list: a stage's framed backing with what its saved progress earns (a lock, the
// score still to reach, "NEW MODE" or the best under a crown), its intro and close, and its click.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/geom/Point.hpp"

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
namespace platform::tween {
class TweenEngine;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace puzzle::data {
class LevelData;
class LevelsData;
}  // namespace puzzle::data
namespace puzzle::locator {
class CommonManagers;
class GameServices;
struct ScreenGeometry;
}  // namespace puzzle::locator

namespace puzzle::screens::levelselect {

/// Owns its backing, icons and texts (its children) until destroy(); shares the services, catalogue and level it
/// takes from the locator and initialize(). Starts transparent; its intro shows it. A stage entry's click sends
/// the GameEvent "stageButtonClicked" on the bus with a `events::GameFlowData` {levelIndex, levelType}. Missing
/// art leaves that piece out (logged once by the game services); without a backing the entry takes no touches.
class StageButton : public platform::display::Sprite {
public:
    static constexpr std::int32_t LOCKED_STATE = 0;
    static constexpr std::int32_t NEXT_TO_UNLOCK_STATE = 1;
    static constexpr std::int32_t NEWLY_UNLOCKED_STATE = 2;
    static constexpr std::int32_t PLAYED_STATE = 3;

    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view LOCKED = "locked";
    static constexpr std::string_view UNLOCK = "unlock";
    static constexpr std::string_view NEW = "new";
    static constexpr std::string_view LOCK_ICON = "modeSelect_lock";
    static constexpr std::string_view CROWN_ICON = "modeSelect_crown";
    static constexpr std::string_view SCORE_KEY = "game_ui_score";
    static constexpr std::string_view IN_KEY = "game_ui_in";
    static constexpr std::string_view NEW_STAGE_KEY = "game_ui_newStage";
    static constexpr std::string_view DELIMITER_KEY = "utility_bigNumber_delimiter";
    static constexpr std::string_view CLICK_SOUND = "ButtonClick";
    static constexpr double NEW_STAGE_SCALE = 0.5;
    static constexpr double BACKING_SCALE = 0.46;
    static constexpr double PRESSED_SCALE = 0.96;
    static constexpr double CLOSE_SECONDS = 1;

    /// The backing movie of a level index: "btn_egg", "btn_pillar", "btn_chrysalis", "btn_soliva"; any other
    /// index "btn_flight".
    [[nodiscard]] static std::string_view backingName(std::int32_t levelIndex);

    explicit StageButton(const locator::CommonManagers& managers);
    ~StageButton() override;

    /// Decides the state from the saved progress, builds the backing and the state's content and listens to
    /// touches on the backing. Once; a null level builds nothing.
    virtual void initialize(std::shared_ptr<data::LevelData> levelData);
    /// The state's intro after `delay` seconds; answers the seconds from now until it completes.
    virtual double playIntroAnimation(double delay);
    /// Stops the entry's running tweens, plays "locked" and fades the entry out over 1 s after `delay`;
    /// answers the seconds from now until it is transparent.
    virtual double playCloseAnimation(double delay);
    /// Seconds from the end of the intro's delay to its completion, by state.
    [[nodiscard]] virtual double introDuration() const;
    /// Recomputes the hit rectangle from where the entry stands on the stage now.
    void onResize();
    /// Whether a point in stage pixels lies in the hit rectangle onResize() computed last.
    [[nodiscard]] bool isInHitRectangle(platform::geom::Point stagePoint) const;
    /// The hit rectangle's centre and half size in stage pixels.
    [[nodiscard]] platform::geom::Point globalPos() const { return globalPos_; }
    [[nodiscard]] platform::geom::Point globalHalfSize() const { return globalHalfSize_; }

    /// Leaves its parent, then dispose(); inert afterwards. Its tweens hold it weakly.
    virtual void destroy();
    /// Stops listening, drops its pending steps and releases what it holds, staying in its parent's list.
    void dispose() override;

    [[nodiscard]] double buttonWidth() const { return buttonWidth_; }
    [[nodiscard]] double buttonHeight() const { return buttonHeight_; }
    /// The level's index; -1 before initialize().
    [[nodiscard]] std::int32_t index() const;
    /// State LOCKED or NEXT_TO_UNLOCK.
    [[nodiscard]] bool isLevelLocked() const;
    [[nodiscard]] std::string playerFacingName() const;
    [[nodiscard]] std::int32_t currentStageState() const { return currentStageState_; }
    [[nodiscard]] bool isIntroAnimationComplete() const { return isIntroAnimationComplete_; }
    [[nodiscard]] bool isInputDown() const { return isInputDown_; }
    [[nodiscard]] const std::shared_ptr<data::LevelData>& levelData() const { return levelData_; }

    /// The pieces, null where the state has none or the art is missing.
    [[nodiscard]] const std::shared_ptr<platform::skeleton::Armature>& backingArmature() const {
        return backingArmature_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& lockIcon() const { return lockIcon_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Image>& crownIcon() const { return crownIcon_; }
    /// "NEW MODE" or the best score.
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& highScoreText() const { return highScoreText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& stageNameTextField() const {
        return stageNameTextField_;
    }
    /// NEXT_TO_UNLOCK: "SCORE", the target with its delimiter, "in" + the previous stage's name.
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& scoreLabelText() const {
        return scoreLabelText_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& targetScoreText() const {
        return targetScoreText_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& inStageText() const { return inStageText_; }

protected:
    /// The backing plays "unlock".
    virtual void playBackingUnlockAnimation();
    /// Marks the first intro complete; never cleared.
    virtual void onCompleteIntroAnimation();
    /// Plays "ButtonClick", then sends the click.
    virtual void onButtonClicked();

    /// The state of a stage entry from the catalogue; the daily entry decides its own.
    [[nodiscard]] virtual std::int32_t decideState() const;
    /// Builds the backing at the scale of the state and sets the button's size from it.
    void buildBacking(double scale);
    /// The lock alone, at `scale`, in the centre.
    void buildLock(double scale);
    /// The column "SCORE" / target / "in" + name of `previous`, with the lock left of it.
    void buildNextToUnlock(const data::LevelData& previous);
    /// A medium-font text that shrinks to its box (fractions of the button's size), centred on its place.
    [[nodiscard]] std::shared_ptr<core::ui::text::VelTextField> makeText(std::string text, double boxWidth,
                                                                         double boxHeight, double x, double y);
    /// The number with the localized digit-group delimiter.
    [[nodiscard]] std::string groupedNumber(const std::string& decimal) const;
    [[nodiscard]] std::string text(std::string_view key) const;
    /// A fade of `target` to `alpha` over `seconds` after `delay`, stopping the target's earlier tweens when it
    /// starts; `onComplete` runs while the entry lives.
    void fadeTo(const std::shared_ptr<platform::display::DisplayObject>& target, double alpha, double seconds,
                double delay, void (StageButton::*onComplete)() = nullptr);
    /// Calls `step` on this entry after `delay` seconds while it lives.
    void callAfter(double delay, void (StageButton::*step)());
    /// The backing's unlock animation, and the intro's completion, after `delay` seconds while the entry lives.
    void unlockBackingAfter(double delay) { callAfter(delay, &StageButton::playBackingUnlockAnimation); }
    void completeIntroAfter(double delay) { callAfter(delay, &StageButton::onCompleteIntroAnimation); }
    void playBacking(std::string_view animation);
    /// Listens to touches on the backing (none without one).
    void listenToTouches();
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<locator::ScreenGeometry> geometry_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<data::LevelsData> levels_;

    std::shared_ptr<data::LevelData> levelData_;
    std::shared_ptr<platform::skeleton::Armature> backingArmature_;
    std::shared_ptr<platform::display::Sprite> backingSprite_;
    std::shared_ptr<platform::display::Image> lockIcon_;
    std::shared_ptr<platform::display::Image> crownIcon_;
    std::shared_ptr<core::ui::text::VelTextField> highScoreText_;
    std::shared_ptr<core::ui::text::VelTextField> stageNameTextField_;
    std::shared_ptr<core::ui::text::VelTextField> scoreLabelText_;
    std::shared_ptr<core::ui::text::VelTextField> targetScoreText_;
    std::shared_ptr<core::ui::text::VelTextField> inStageText_;
    double buttonWidth_ = 0;
    double buttonHeight_ = 0;
    bool isInputDown_ = false;
    bool isIntroAnimationComplete_ = false;
    std::int32_t currentStageState_ = LOCKED_STATE;
    platform::geom::Point globalPos_{0, 0};
    platform::geom::Point globalHalfSize_{0, 0};

private:
    void onTouch(platform::display::TouchEvent& event);
    [[nodiscard]] double contentScaleFactor() const;

    platform::events::Subscription touchListener_;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::levelselect
