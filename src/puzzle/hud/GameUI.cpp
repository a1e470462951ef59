/*
 * Assembles the in-game HUD and keeps it in step with the game. initialize() creates the pieces
 * once and subscribes to the data manager; onStartNewGame() then colours, places and reveals them
 * for the current level, and can run again for later games. Score and move changes arrive as data
 * manager events and go on to the texts, a score change also to the event bus. Running out of
 * moves and being granted more are a matching pair that hides and restores the pieces. After
 * destroy() the HUD's operations check a flag and do nothing.
 */
#include "puzzle/hud/GameUI.hpp"

#include "core/animation/IDragonBonesManager.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/Colors.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/hud/BlockedSwapUI.hpp"
#include "puzzle/hud/ChallengeObjectiveButton.hpp"
#include "puzzle/hud/MovesUI.hpp"
#include "puzzle/hud/ReleaseToUndoUI.hpp"
#include "puzzle/hud/ScoreUI.hpp"
#include "puzzle/hud/StageNameUI.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/widgets/PauseButton.hpp"
#include "puzzle/widgets/UndoButton.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;
using platform::tween::prop;
using puzzle::constants::Colors;

GameUI::GameUI() = default;
GameUI::~GameUI() = default;

// A grid taller than it is wide gets the small margin: 9 rows by 7 columns gives 5, while a square
// 7 by 7 gives 50.
double GameUI::topMarginFor(const Grid& grid) {
    return grid.rows > grid.cols ? 5 : 50;
}

// With a square grid at y 200 and 400 high, the moves sit at 50, the score at 128, the
// blocked-swap bubble at 100, the undo hint at 420, and the line below the grid at 650. Stage name
// and objective button share that line and the same centre, so showing both at once would overlap
// them.
GameUI::Placement GameUI::placementFor(const Grid& grid) {
    const double m = topMarginFor(grid);
    const double middle = grid.widthWithMargins / 2;
    const double below = grid.y + grid.height + 50;
    const double half = kButtonSize / 2;
    return Placement{.movesX = middle,
                     .movesY = m,
                     .scoreX = grid.x + grid.width / 2,
                     .scoreY = m + 78,
                     .stageNameX = middle,
                     .stageNameY = below,
                     .objectiveX = middle,
                     .objectiveY = below,
                     .blockedSwapX = middle,
                     .blockedSwapY = grid.y - 100,
                     .releaseToUndoX = middle,
                     .releaseToUndoY = grid.y + grid.height / 2 + 20,
                     .undoX = grid.widthWithMargins - kButtonMargin - half,
                     .undoY = kCanvasHeight - kButtonMargin - half,
                     .pauseX = kButtonMargin + half,
                     .pauseY = kCanvasHeight - kButtonMargin - half};
}

void GameUI::initialize(engine::panel::GamePanel& panel, const std::shared_ptr<platform::display::Sprite>& hudLayer) {
    // scoreUI_ doubles as the mark of a completed setup. A call that fails below leaves it null,
    // so the HUD can still be initialised later and the methods that test it stay inert until
    // then.
    if (destroyed_ || scoreUI_) return;
    managers_ = locator::CommonManagers::instance();
    if (managers_ == nullptr || !hudLayer) {
        core::common::Logger::log("HUD: no service locator or HUD layer; the HUD stays empty");
        return;
    }
    // A plain pointer that owns nothing: the panel has to outlive its use here, which ends in
    // destroy().
    panel_ = &panel;
    hudLayer_ = hudLayer;
    dataManager_ = managers_->dataManager();
    eventBus_ = managers_->eventBus();
    if (const auto& services = managers_->gameServices()) tweens_ = services->tweens();
    if (dataManager_) {
        listeners_.add(dataManager_->subscribe(
            data::DataManager::SCORE_CHANGED, [this](platform::display::Event&) { onScoreChanged(); }, this));
        listeners_.add(dataManager_->subscribe(
            data::DataManager::NUM_MOVES_MADE_CHANGED, [this](platform::display::Event&) { updateMovesText(); }, this));
    }
    // The level may be absent; the pieces are then built with colour 0 and an empty stage name.
    const auto level = dataManager_ ? dataManager_->currentLevelData() : nullptr;
    const std::int32_t colorIndex = level ? level->colorIndex() : 0;

    scoreUI_ = std::make_shared<ScoreUI>(*managers_);
    scoreUI_->initialize(colorIndex);
    hudLayer_->addChild(scoreUI_);

    // The counter is not put on a layer yet; onStartNewGame() does that.
    movesUI_ = std::make_shared<MovesUI>(*managers_);
    movesUI_->initialize(colorIndex);

    stageNameUI_ = std::make_shared<StageNameUI>(*managers_);
    stageNameUI_->initialize(colorIndex, level ? level->playerFacingName() : std::string());
    // The stage name and the objective button are always created but join the layer only on their
    // own kind of level. Later code can therefore call them without a null check.
    if (level && level->isStage()) hudLayer_->addChild(stageNameUI_);

    challengeButton_ = std::make_shared<ChallengeObjectiveButton>(*managers_);
    challengeButton_->initialize();
    if (level && level->isDailyChallenge()) hudLayer_->addChild(challengeButton_);

    // The two bubbles and the two buttons are children of the HUD itself, whereas score, moves,
    // stage name and objective button live on the separate HUD layer.
    releaseToUndoUI_ = std::make_shared<ReleaseToUndoUI>(*managers_);
    addChild(releaseToUndoUI_);
    blockedSwapUI_ = std::make_shared<BlockedSwapUI>(*managers_);
    addChild(blockedSwapUI_);

    undoButton_ = std::make_shared<widgets::UndoButton>(*managers_);
    undoButton_->initialize();
    addChild(undoButton_);
    pauseButton_ = std::make_shared<widgets::PauseButton>(*managers_);
    pauseButton_->initialize();
    addChild(pauseButton_);
}

// Without a panel or board only the width of 480 is set, which still centres the pieces at 240.
// The width leaves the side margins out; widthWithMargins includes them.
GameUI::Grid GameUI::grid() const {
    Grid out;
    out.widthWithMargins = 480;
    if (panel_ == nullptr || !panel_->board()) return out;
    const auto& board = *panel_->board();
    out.x = board.gridX();
    out.y = board.gridY();
    out.cols = board.gridCols();
    out.rows = board.gridRows();
    out.width = board.gridCols() * board.unitSize();
    out.height = board.gridHeight();
    out.widthWithMargins = board.gridWidthWithMargins();
    return out;
}

void GameUI::onStartNewGame(bool longIntro) {
    // Testing scoreUI_ is enough for all pieces, because initialize() creates them together or not
    // at all.
    if (destroyed_ || !scoreUI_) return;
    const Delays& delays = delaysFor(longIntro);
    const auto level = dataManager_ ? dataManager_->currentLevelData() : nullptr;

    releaseToUndoUI_->hide();
    challengeButton_->visible = level && level->type() == constants::LevelTypes::DAILY_CHALLENGE;
    undoButton_->visible = level && level->shouldAllowUndo();
    stageNameUI_->visible = level && !level->playerFacingName().empty();
    movesUI_->visible = dataManager_ && dataManager_->numMovesAllowed() > 0;

    updateMovesText();
    // addMovesLayerToSprite() may have moved the counter to another sprite during the last game;
    // adding it again brings it back to the HUD layer.
    hudLayer_->addChild(movesUI_);

    const std::int32_t colorIndex = level ? level->colorIndex() : 0;
    // An index outside 0 to 4 falls back to 0, so -1 or 7 takes the first colours and at() does
    // not throw.
    const auto index = static_cast<std::size_t>(colorIndex >= 0 && colorIndex < 5 ? colorIndex : 0);
    const std::uint32_t light = Colors::LEVEL_UI_LIGHT.at(index);
    const std::uint32_t lightest = Colors::LEVEL_UI_LIGHTEST.at(index);
    scoreUI_->onStartNewGame(light, lightest, delays.score);
    movesUI_->onStartNewGame(light, lightest, delays.moves);
    stageNameUI_->onStartNewGame(light, delays.stageName);
    challengeButton_->onStartNewGame(light, lightest, delays.objective);
    undoButton_->onStartNewGame(lightest, delays.undo);
    pauseButton_->onStartNewGame(lightest, delays.pause);

    // The grid is measured at every start and not once in initialize(), so the layout follows the
    // board as it is now.
    const Placement place = placementFor(grid());
    movesUI_->x = place.movesX;
    movesUI_->y = place.movesY;
    scoreUI_->x = place.scoreX;
    // The resting height is remembered because onOutOfMoves() moves the score away and
    // onExtraMovesGranted() has to bring it back.
    scoreUI_->y = scoreY_ = place.scoreY;
    stageNameUI_->x = place.stageNameX;
    stageNameUI_->y = place.stageNameY;
    challengeButton_->x = place.objectiveX;
    challengeButton_->y = place.objectiveY;
    blockedSwapUI_->x = place.blockedSwapX;
    blockedSwapUI_->y = place.blockedSwapY;
    releaseToUndoUI_->x = place.releaseToUndoX;
    releaseToUndoUI_->y = place.releaseToUndoY;
    undoButton_->x = place.undoX;
    undoButton_->y = place.undoY;
    pauseButton_->x = place.pauseX;
    pauseButton_->y = place.pauseY;

    // Comes after the score's own start, so that hiding has the last word. scoreHidden_ is not
    // cleared again, which makes hideScoreUI() hold for every later game of this HUD.
    if (scoreHidden_ || (dataManager_ && dataManager_->fueLevelID() == 1)) scoreUI_->visible = false;
}

void GameUI::hideScoreUI() {
    if (destroyed_) return;
    scoreHidden_ = true;
    if (scoreUI_) scoreUI_->visible = false;
}

void GameUI::onInputDown(double /*x*/, double /*y*/) {}

// The text is refreshed before the event goes out, and even when there is no bus. Without a level
// the event carries index -1 and an empty type.
void GameUI::onScoreChanged() {
    if (destroyed_ || !scoreUI_) return;
    scoreUI_->updateScoreText();
    if (!eventBus_ || !dataManager_) return;
    const auto level = dataManager_->currentLevelData();
    eventBus_->dispatchDisplayEventWith(
        ON_SCORE_INCREASE,
        ScoreIncreaseData{level ? level->index() : -1, level ? level->type() : std::string(), dataManager_->score()});
}

void GameUI::updateMovesText() {
    if (destroyed_ || !movesUI_ || !dataManager_) return;
    movesUI_->updateMovesText(dataManager_->numMovesLeft());
}

// Shows the number it is given without asking the data manager; the next change in moves made
// replaces it with the real count of moves left.
void GameUI::setMovesText(std::int32_t moves) {
    if (destroyed_ || !movesUI_) return;
    movesUI_->updateMovesText(moves);
}

// Adds the number field's offset to the counter's position: a counter at 240 with its field at 10
// gives 250. The result is in the coordinates of the counter's parent and ignores any scale.
// Before setup it is 0.
double GameUI::movesUIX() const {
    if (!movesUI_) return 0;
    return movesUI_->x + (movesUI_->valueText() ? movesUI_->valueText()->x : 0);
}

double GameUI::movesUIY() const {
    if (!movesUI_) return 0;
    return movesUI_->y + (movesUI_->valueText() ? movesUI_->valueText()->y : 0);
}

std::shared_ptr<DisplayObject> GameUI::movesUI() const {
    return movesUI_;
}

std::shared_ptr<DisplayObject> GameUI::scoreUI() const {
    return scoreUI_;
}

// The counter changes parent and is not copied, so it leaves the HUD layer until the next
// onStartNewGame().
void GameUI::addMovesLayerToSprite(const std::shared_ptr<platform::display::Sprite>& sprite) {
    if (destroyed_ || !movesUI_ || !sprite) return;
    sprite->addChild(movesUI_);
}

void GameUI::showBlockedSwap(std::string_view reason) {
    if (!destroyed_ && blockedSwapUI_) blockedSwapUI_->show(reason);
}

void GameUI::showReleaseToUndo() {
    if (!destroyed_ && releaseToUndoUI_) releaseToUndoUI_->show();
}

void GameUI::hideReleaseToUndo() {
    if (!destroyed_ && releaseToUndoUI_) releaseToUndoUI_->hide();
}

void GameUI::setUndoEnabled(bool enabled) {
    if (!destroyed_ && undoButton_) undoButton_->setIsEnabled(enabled);
}

// Needs scoreUI_, which both callers check first. Without a tween service the score jumps straight
// to its place.
void GameUI::slideScoreTo(double y) {
    if (!tweens_) {
        scoreUI_->y = y;
        return;
    }
    platform::tween::TweenVars vars;
    vars.delay = kSlideDelay;
    vars.ease = platform::tween::Ease::QuintInOut;
    // Lets a new slide take over y from one that is still running, as when moves are granted
    // before the score has settled.
    vars.overwrite = platform::tween::Overwrite::Auto;
    tweens_->to(std::static_pointer_cast<DisplayObject>(scoreUI_), kSlideSeconds, {prop<&DisplayObject::y>(y)},
                std::move(vars));
}

void GameUI::onOutOfMoves() {
    if (destroyed_ || !scoreUI_) return;
    slideScoreTo(kCanvasHeight - grid().height - kOutOfMovesLift);
    // Touches are switched off before the fade, since a button that is fading out could otherwise
    // still be pressed.
    challengeButton_->touchable = false;
    challengeButton_->disappear();
    undoButton_->touchable = false;
    undoButton_->disappear();
    pauseButton_->touchable = false;
    pauseButton_->disappear();
    movesUI_->disappear();
    scoreUI_->disappear();
    stageNameUI_->disappear();
}

// Undoes onOutOfMoves() piece by piece, so a piece added to one belongs in the other. scoreY_ is
// only meaningful after a game has started.
void GameUI::onExtraMovesGranted() {
    if (destroyed_ || !scoreUI_) return;
    slideScoreTo(scoreY_);
    // The counter restarts at 0 and stays there until setMovesText() or a data manager event gives
    // it a new number.
    movesUI_->updateMovesText(0);
    undoButton_->setIsEnabled(true);
    challengeButton_->touchable = true;
    challengeButton_->appear();
    undoButton_->touchable = true;
    undoButton_->appear();
    pauseButton_->touchable = true;
    pauseButton_->appear();
    movesUI_->appear();
    scoreUI_->appear();
    stageNameUI_->appear();
}

void GameUI::destroy() {
    if (destroyed_) return;
    // Set before anything is released, so a call that comes back into the HUD during the teardown
    // returns at its first check.
    destroyed_ = true;
    listeners_.clear();
    // A slide may still be waiting or running on the score and must not go on moving a disposed
    // object.
    if (tweens_ && scoreUI_) tweens_->killTweensOf(scoreUI_);
    // Null pieces are skipped, so this also works on a HUD that was never set up. The disposal
    // check avoids a second dispose() on a piece that is already gone.
    for (const std::shared_ptr<DisplayObject>& part :
         {std::shared_ptr<DisplayObject>(scoreUI_), std::shared_ptr<DisplayObject>(movesUI_),
          std::shared_ptr<DisplayObject>(stageNameUI_), std::shared_ptr<DisplayObject>(undoButton_),
          std::shared_ptr<DisplayObject>(pauseButton_)})
        if (part) {
            part->removeFromParent();
            if (!part->isDisposed()) part->dispose();
        }
    // These three have a destroy() of their own, which also cancels their pending delayed calls.
    if (releaseToUndoUI_) releaseToUndoUI_->destroy();
    if (blockedSwapUI_) blockedSwapUI_->destroy();
    if (challengeButton_) challengeButton_->destroy();
    // Every figure of the game screen leaves the animation clock; the next screen's join it as they are made.
    if (managers_ != nullptr)
        if (const auto& movies = managers_->dragonBonesManager()) movies->clearClock();
    // The references go last because the steps above still need them, the locator for the
    // animation clock in particular.
    scoreUI_.reset();
    movesUI_.reset();
    stageNameUI_.reset();
    challengeButton_.reset();
    releaseToUndoUI_.reset();
    blockedSwapUI_.reset();
    undoButton_.reset();
    pauseButton_.reset();
    dataManager_.reset();
    eventBus_.reset();
    hudLayer_.reset();
    panel_ = nullptr;
    managers_ = nullptr;
}

}  // namespace puzzle::hud
