// The HUD of one game: it builds and owns the score, moves and stage-name displays, the objective button, the two
// hint bubbles and the undo and pause buttons, keeps them in step with the data manager's score and moves, brings
// them in one after another, hides them when the moves run out and brings them back with extra moves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/engine/panel/IGameUI.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::widgets {
class PauseButton;
class UndoButton;
}  // namespace puzzle::widgets

namespace puzzle::hud {

class BlockedSwapUI;
class ChallengeObjectiveButton;
class MovesUI;
class ReleaseToUndoUI;
class ScoreUI;
class StageNameUI;

/// The data of "onScoreIncrease".
using ScoreIncreaseData = events::ScoreIncreaseData;

/// Owns every part it builds from initialize() until destroy(): the bubbles and buttons are its children, the
/// displays sit on the HUD layer the panel lends it. The services come from the locator's class-wide instance.
/// After destroy() nothing of it runs, and every call does nothing.
class GameUI : public engine::panel::IGameUI {
public:
    static constexpr std::string_view ON_SCORE_INCREASE = events::AchievementEvent::ON_SCORE_INCREASE;

    /// The appear delays in seconds, with the long entrance and without.
    struct Delays {
        double moves;
        double stageName;
        double score;
        double objective;
        double undo;
        double pause;
    };
    static constexpr Delays kLongEntrance{0.3, 0.3, 1.2, 1.2, 2.4, 3.3};
    static constexpr Delays kShortEntrance{0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    [[nodiscard]] static constexpr const Delays& delaysFor(bool longIntro) {
        return longIntro ? kLongEntrance : kShortEntrance;
    }

    /// The places of the parts, in the element layer's units.
    struct Placement {
        double movesX, movesY;
        double scoreX, scoreY;
        double stageNameX, stageNameY;
        double objectiveX, objectiveY;
        double blockedSwapX, blockedSwapY;
        double releaseToUndoX, releaseToUndoY;
        double undoX, undoY;
        double pauseX, pauseY;
    };
    /// The grid's left and top edge, width and height, its rows and columns, and the play area's width.
    struct Grid {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        std::int32_t rows = 0;
        std::int32_t cols = 0;
        double widthWithMargins = 0;
    };
    static constexpr double kCanvasHeight = 762;
    static constexpr double kButtonMargin = 10;
    static constexpr double kButtonSize = 42;
    [[nodiscard]] static Placement placementFor(const Grid& grid);
    /// The moves display's top: 5 on a grid with more rows than columns, else 50.
    [[nodiscard]] static double topMarginFor(const Grid& grid);

    static constexpr double kSlideSeconds = 0.7;
    static constexpr double kSlideDelay = 0.1;
    /// How far above the bottom of the screen, less the grid's height, the score display slides out of moves.
    static constexpr double kOutOfMovesLift = 100;

    GameUI();
    ~GameUI() override;

    void initialize(engine::panel::GamePanel& panel,
                    const std::shared_ptr<platform::display::Sprite>& hudLayer) override;
    void onStartNewGame(bool longIntro) override;
    /// Nothing is done with a touch-down.
    void onInputDown(double x, double y) override;
    void updateMovesText() override;
    void setMovesText(std::int32_t moves) override;
    [[nodiscard]] double movesUIX() const override;
    [[nodiscard]] double movesUIY() const override;
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> movesUI() const override;
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> scoreUI() const override;
    void showBlockedSwap(std::string_view reason) override;
    void showReleaseToUndo() override;
    void hideReleaseToUndo() override;
    void setUndoEnabled(bool enabled) override;
    /// The score display slides up and away; everything plays its exit; the buttons take no touches.
    void onOutOfMoves() override;
    /// The score display slides back, the moves count up from 0 with the orbs, the undo button is on again and
    /// every part the level shows plays its entrance.
    void onExtraMovesGranted() override;
    /// Stops listening and every animation of the parts, releases them, and empties the animation clock.
    void destroy() override;

    /// Moves the moves display into `sprite` (the tutorial overlay lifts it and gives the HUD layer back).
    void addMovesLayerToSprite(const std::shared_ptr<platform::display::Sprite>& sprite) override;
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> hudLayer() const override { return hudLayer_; }
    /// The score display stays invisible until destroy(), whatever the level start and the extra moves do.
    void hideScoreUI() override;

    [[nodiscard]] const std::shared_ptr<ScoreUI>& score() const { return scoreUI_; }
    [[nodiscard]] const std::shared_ptr<MovesUI>& moves() const { return movesUI_; }
    [[nodiscard]] const std::shared_ptr<StageNameUI>& stageName() const { return stageNameUI_; }
    [[nodiscard]] const std::shared_ptr<ChallengeObjectiveButton>& challengeButton() const { return challengeButton_; }
    [[nodiscard]] const std::shared_ptr<BlockedSwapUI>& blockedSwap() const { return blockedSwapUI_; }
    [[nodiscard]] const std::shared_ptr<ReleaseToUndoUI>& releaseToUndo() const { return releaseToUndoUI_; }
    [[nodiscard]] const std::shared_ptr<widgets::UndoButton>& undoButton() const { return undoButton_; }
    [[nodiscard]] const std::shared_ptr<widgets::PauseButton>& pauseButton() const { return pauseButton_; }
    [[nodiscard]] bool isDestroyed() const { return destroyed_; }

private:
    void onScoreChanged();
    void slideScoreTo(double y);
    [[nodiscard]] Grid grid() const;

    engine::panel::GamePanel* panel_ = nullptr;
    locator::CommonManagers* managers_ = nullptr;
    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::shared_ptr<platform::display::Sprite> hudLayer_;

    std::shared_ptr<ScoreUI> scoreUI_;
    std::shared_ptr<MovesUI> movesUI_;
    std::shared_ptr<StageNameUI> stageNameUI_;
    std::shared_ptr<ChallengeObjectiveButton> challengeButton_;
    std::shared_ptr<ReleaseToUndoUI> releaseToUndoUI_;
    std::shared_ptr<BlockedSwapUI> blockedSwapUI_;
    std::shared_ptr<widgets::UndoButton> undoButton_;
    std::shared_ptr<widgets::PauseButton> pauseButton_;

    /// The score display's place while playing.
    double scoreY_ = 0;
    bool scoreHidden_ = false;
    bool destroyed_ = false;
    /// The data manager's score and moves changes.
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::hud
