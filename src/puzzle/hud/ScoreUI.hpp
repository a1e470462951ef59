// The score display at the top of the game screen: the label, the score grouped by thousands and the target line
// inside a two-piece frame in the stage's colours, with the near-target highlight and the gold surpassed look.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/events/Subscription.hpp"
#include "puzzle/hud/HudPart.hpp"

namespace core::localization {
class ILocalizationManager;
}
namespace core::ui::text {
class HighlightedVelTextField;
class VelTextField;
}  // namespace core::ui::text
namespace puzzle::data {
class DataManager;
}
namespace puzzle::widgets {
class MirroredDragonBones;
}

namespace puzzle::hud {

/// Owns its frame and texts (its children) until dispose(); shares the data manager and the texts it takes from
/// the locator at construction. A frame movie the library lacks leaves the frame out.
class ScoreUI : public HudPart {
public:
    static constexpr std::string_view LIBRARY = "dbFrames";
    static constexpr std::string_view FRAME_SUFFIX = "_topUI";
    static constexpr std::string_view LABEL_KEY = "game_ui_score";
    static constexpr std::string_view INTRO = "intro";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSE_SCORE = "highscore_close";
    static constexpr std::string_view HIGH_SCORE_INTRO = "highscoreIntro";
    static constexpr std::string_view HIGH_SCORE = "highscore";
    static constexpr std::uint32_t HIGHLIGHT_COLOR = 0xFFDD55;

    // The layout below the display's origin, the top centre of its frame.
    static constexpr double kLabelY = 16;
    static constexpr double kLabelWidth = 220;
    static constexpr double kLabelHeight = 24;
    static constexpr double kLabelFontSize = 18;
    static constexpr double kValueY = 50;
    static constexpr double kValueWidth = 350;
    static constexpr double kValueHeight = 46;
    static constexpr double kValueFontSize = 42;
    static constexpr double kTargetY = 78;
    static constexpr double kTargetWidth = 340;
    static constexpr double kTargetHeight = 22;
    static constexpr double kTargetFontSize = 16;
    /// How much lower the target line stands on the fourth stage, whose frame is deeper.
    static constexpr double kTargetDrop = 5;

    // The timings, in seconds.
    static constexpr double kEntranceSeconds = 1;
    static constexpr double kScoreEntranceDelay = 0.2;
    static constexpr double kTargetEntranceDelay = 1.2;
    static constexpr double kFrameFadeSeconds = 0.7;
    static constexpr double kExitSeconds = 1;
    static constexpr double kEntranceScale = 0.8;
    static constexpr double kCloseScoreFadeIn = 1.5;
    static constexpr double kCloseScoreHold = 0.5;
    static constexpr double kCloseScoreFadeOut = 0.25;
    static constexpr double kTargetGrowSeconds = 0.3;
    static constexpr double kTargetShrinkSeconds = 0.15;
    static constexpr double kTargetGrowScale = 1.03;
    static constexpr double kSurpassedScale = 1.5;
    static constexpr double kSurpassedSeconds = 0.5;

    explicit ScoreUI(const locator::CommonManagers& managers);
    ~ScoreUI() override;

    /// Builds the frame of the stage colour index, the label, the score and the target line; not surpassed.
    void initialize(std::int32_t colorIndex);
    /// The colours (0xRRGGBB), the target line and its place; transparent at once, appear() after `delay` s.
    void onStartNewGame(std::uint32_t uiColor, std::uint32_t uiColorLight, double delay);
    void appear();
    void disappear();
    /// Shows the score, tests the near-target and surpassed looks once a move was made, updates the target line.
    void updateScoreText();
    /// Stops its animations and its frame's notices and releases the frame.
    void dispose() override;

    [[nodiscard]] bool hasReachedTargetScore() const { return hasReachedTargetScore_; }
    /// Whether the near-target sequence last started still runs.
    [[nodiscard]] bool isCloseScoreAnimationRunning() const;
    [[nodiscard]] const core::common::BigInt& targetScore() const { return targetScore_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& nameTextField() const { return nameTextField_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::HighlightedVelTextField>& valueTextField() const {
        return valueTextField_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::HighlightedVelTextField>& targetScoreTextField() const {
        return targetScoreTextField_;
    }
    /// Null when the library lacks the frame movie.

private:
    void updateTargetLine();
    void testStates();
    void playCloseScoreAnimation();
    void switchToSurpassedState();
    void onHighScoreIntroComplete();

    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<core::localization::ILocalizationManager> localization_;
    std::int32_t colorIndex_ = 0;
    std::shared_ptr<core::ui::text::VelTextField> nameTextField_;
    std::shared_ptr<core::ui::text::HighlightedVelTextField> valueTextField_;
    std::shared_ptr<core::ui::text::HighlightedVelTextField> targetScoreTextField_;
    core::common::BigInt targetScore_;
    bool hasReachedTargetScore_ = false;
    /// The last tween of the near-target sequence last started.
    platform::tween::TweenHandle closeScoreTimeline_;
    platform::events::Subscription highScoreIntroComplete_;
};

}  // namespace puzzle::hud
