/*
 * Runs the tutorial as named sequences of numbered steps. A sequence starts directly or from a
 * queue, and stepToNextMessage() passes the sequence name and step number to one step function,
 * which shows text, sends commands to the board or registers listeners that wait for board events.
 * Those listeners check the running sequence and step before they act, so an event that arrives at
 * another step changes nothing. The panel's hooks start the stage lessons and keep the move and
 * idle counts behind the sample-move hint. Some state outlives its step: the goal widget, the
 * match count and the undo rule carry over between lessons, so the lesson order matters. After
 * destroy() the hooks and steps return without acting.
 */
#include "puzzle/tutorial/ZorbelMessagingHandler.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/common/BigInt.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "platform/tween/Ease.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/engine/panel/IPlayBoard.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/events/MessagingScrimEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/tutorial/FUELevelIDs.hpp"
#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"
#include "puzzle/tutorial/fue/FUETilesMovedUI.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::tutorial {

using core::common::BigInt;
using events::ForceTileDragData;
using events::GameMessagingEvent;
using events::MessagingScrimEvent;
using platform::tween::prop;

namespace {
// A best score below the limit for its stage turns the sample-move hint on: on stage index 0, 1999
// still gets the hint and 2000 does not.
constexpr std::int32_t kStage0BestScoreForHint = 2000;
constexpr std::int32_t kStage1BestScoreForHint = 10000;
/// Design units between the grid's top edge and the tiles-to-move counter.
constexpr double kTilesMovedAboveGrid = 20;
// Space left between the moved goal widget's lower edge and the line that aboveTheGrid() returns.
constexpr double kMiniMamaAboveGridGap = 15;
// Share of the goal widget's height placed above the canvas centre; the remaining twentieth
// reaches below it.
constexpr double kMiniMamaCentreShare = 0.95;

// Builds the data for one forced drag. A colour or size that the caller leaves out travels as an
// empty optional, not as zero, so the receiver can tell "not given" from a real value.
ForceTileDragData forced(int col, int row, std::optional<int> color = std::nullopt,
                         std::optional<int> size = std::nullopt) {
    ForceTileDragData fields;
    fields.col = col;
    fields.row = row;
    fields.color = color;
    fields.size = size;
    return fields;
}

// Picks its tile by colour 2 and size 2, with -1 in place of both coordinates, while the second
// lesson names cell (0, 0) and leaves colour and size empty. Each lesson sends its own target at
// the start of the step and again after every release, so keeping it in one function keeps the two
// sends equal.
ForceTileDragData firstLessonForcedTile() {
    return forced(-1, -1, 2, 2);
}
ForceTileDragData secondLessonForcedTile() {
    return forced(0, 0);
}
}  // namespace

// The services are held by shared pointer, but the locator itself only by raw pointer. It is read
// again whenever a widget is made, so it must stay alive until destroy() clears the pointer.
ZorbelMessagingHandler::ZorbelMessagingHandler(const locator::CommonManagers& managers)
    : MessagingHandler(managers),
      managers_(&managers),
      analyticsManager_(managers.analyticsManager()),
      dataManager_(managers.dataManager()),
      localization_(managers.localizationManager()) {}

ZorbelMessagingHandler::~ZorbelMessagingHandler() = default;

void ZorbelMessagingHandler::initialize(const std::shared_ptr<platform::display::Sprite>& touchLayer,
                                        const std::shared_ptr<platform::display::Sprite>& parentLayer,
                                        std::string_view fontName) {
    if (destroyed_) return;
    // Kept as a weak reference, so the script does not prolong the layer's life. board() starts
    // its search here, which means that grid-based positions fall back to their defaults until
    // this has run.
    touchLayer_ = touchLayer;
    MessagingView::initialize(touchLayer, parentLayer, fontName);
}

void ZorbelMessagingHandler::addDisplayObjects(
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& objects, bool touchable) {
    if (destroyed_) return;
    MessagingView::addDisplayObjects(objects, touchable);
}

// --- Level start, hooks and queries ---

bool ZorbelMessagingHandler::isStage(std::int32_t index) const {
    // With no data manager, as after destroy(), or with no current level, the answer is false. The
    // index counts from zero, so index 3 is the one that starts the Stage4 sequence.
    const auto level = dataManager_ ? dataManager_->currentLevelData() : nullptr;
    return level && level->isStage() && level->index() == index;
}

// Resets the hint state for this play, then decides which lessons run. The tutorial level is
// tested before the stages, so its five lessons exclude the stage intros.
void ZorbelMessagingHandler::onGamePanelOpened() {
    if (destroyed_ || !dataManager_) return;
    numConsecutiveNonMergingMoves_ = 0;
    canShowSampleMovePopup_ = false;
    const auto level = dataManager_->currentLevelData();
    if (level && level->isStage()) {
        const auto& levels = dataManager_->levelsData();
        const auto stored = levels ? levels->getLevelData("Stage", level->index()) : nullptr;
        // A stage without a stored record is compared as a default BigInt. Stages from index 2
        // upwards match neither limit below, so the hint stays off there.
        const BigInt best = stored ? stored->highScore().clone() : BigInt();
        if ((level->index() == 0 && BigInt::compare(best, kStage0BestScoreForHint) < 0) ||
            (level->index() == 1 && BigInt::compare(best, kStage1BestScoreForHint) < 0))
            canShowSampleMovePopup_ = true;
    }
    // The lessons are queued in the order they depend on: the score lesson creates the goal widget
    // and zeroes the match count, and the giants lesson then moves that widget and reads that
    // count.
    if (dataManager_->fueLevelID() == FUELevelIDs::TUTORIAL_LEVEL_1) {
        // Run on every play: the flags are written, never read.
        for (const std::string_view sequence : {SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE, SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1,
                                                SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2,
                                                SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE, SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS})
            addSequenceToQueue(sequence);
    } else if (isStage(0)) {
        if (!haveShownSequence(SEQ_STAGE1_SCORE_INTRO)) startSequence(SEQ_STAGE1_SCORE_INTRO);
    } else if (isStage(3)) {
        if (!haveShownSequence(SEQ_STAGE4_SOLIVA_INTRO)) startSequence(SEQ_STAGE4_SOLIVA_INTRO);
    }
}

void ZorbelMessagingHandler::update(double elapsedSeconds, std::string_view gameState) {
    if (destroyed_) return;
    // Time adds up in every game state, while the hint itself can only fire in the playing state
    // and after at least one move. A finished merging sequence or an undo sets the clock back to
    // zero.
    timeSinceMadeAMove_ += elapsedSeconds;
    if (canShowSampleMovePopup_ && gameState == STATE_PLAYING && dataManager_ && dataManager_->numMovesMade() > 0 &&
        timeSinceMadeAMove_ > kSampleMoveIdleSeconds)
        showSampleMovePopup();
}

void ZorbelMessagingHandler::onMergingSequenceFinish(bool didAnyTilesMerge) {
    if (destroyed_) return;
    timeSinceMadeAMove_ = 0;
    // A merge clears the run and a move without one extends it. Three moves in a row without a
    // merge give 1, 2, 3, and the third asks for the hint if it is still available.
    numConsecutiveNonMergingMoves_ = didAnyTilesMerge ? 0 : numConsecutiveNonMergingMoves_ + 1;
    if (numConsecutiveNonMergingMoves_ >= kSampleMoveNonMergingMoves && canShowSampleMovePopup_) showSampleMovePopup();
    // Tests for exactly three moves left, not three or fewer, so the lesson starts on the move
    // that reaches that number.
    if (dataManager_ && dataManager_->numMovesLeft() == 3 && isStage(0) && !haveShownSequence(SEQ_STAGE1_MOVES_INTRO))
        startSequence(SEQ_STAGE1_MOVES_INTRO);
    if (miniMamaUI_) miniMamaUI_->updateLabel();
}

void ZorbelMessagingHandler::onUndoLastMove() {
    if (destroyed_) return;
    timeSinceMadeAMove_ = 0;
    // Takes two off the run, with a floor of -1. A run of 2 becomes 0, while a run of 1 or 0
    // becomes -1, after which four moves without a merge are needed to reach the limit of three.
    numConsecutiveNonMergingMoves_ = std::max(numConsecutiveNonMergingMoves_ - 2, -1);
}

void ZorbelMessagingHandler::showSampleMovePopup() {
    // Cleared before the sequence check, so the hint is used up even when a running sequence keeps
    // the popup from opening. It becomes available again only when the panel opens and the best
    // score is still below the limit.
    canShowSampleMovePopup_ = false;
    if (currentSequenceName_) return;
    if (const auto& bus = eventBus()) bus->dispatchDisplayEventWith(events::GameFlowEvent::OPEN_SAMPLE_MOVE_POPUP);
}

// True means that the lesson has started and will ask for the out-of-moves popup itself in its
// third step. False means that no lesson runs: the level is not a stage, the lesson is recorded as
// shown, or the handler is destroyed.
bool ZorbelMessagingHandler::showOutOfMovesPopupFUE() {
    if (destroyed_ || !dataManager_) return false;
    const auto level = dataManager_->currentLevelData();
    if (!level || !level->isStage() || haveShownSequence(SEQ_TUTORIAL_OUT_OF_MOVES_OFFER)) return false;
    startSequence(SEQ_TUTORIAL_OUT_OF_MOVES_OFFER);
    return true;
}

bool ZorbelMessagingHandler::isBoardInputAllowed() const {
    return !isInSequenceNotListeningForEvent();
}

// Only tiles that carry the moved marker count; null entries and unmarked tiles are passed over.
// With five marked tiles of which two have moved, the result is 3, and zero means that none is
// left, or that none was marked.
int ZorbelMessagingHandler::calculateNumUnmovedRelevantTiles(const std::vector<engine::pieces::Tile*>& tiles) const {
    int marked = 0;
    int moved = 0;
    for (const auto* tile : tiles) {
        if (tile == nullptr || !tile->hasBeenMovedIconExists()) continue;
        ++marked;
        if (tile->hasBeenMoved()) ++moved;
    }
    return marked - moved;
}

// Works on the records carried by the event instead of live tiles, so the counter's listener needs
// no access to the board. Both overloads must keep the same rule, or the number shown would differ
// from the one the board gets.
int ZorbelMessagingHandler::calculateNumUnmovedRelevantTiles(const std::vector<events::UnmovedTile>& tiles) {
    int marked = 0;
    int moved = 0;
    for (const auto& tile : tiles) {
        if (!tile.hasBeenMovedIconExists) continue;
        ++marked;
        if (tile.hasBeenMoved) ++moved;
    }
    return marked - moved;
}

void ZorbelMessagingHandler::destroy() {
    if (destroyed_) return;
    // Set before anything is torn down, so a callback that fires during the teardown finds the
    // handler closed: at() answers false and the hooks return early.
    destroyed_ = true;
    analyticsManager_.reset();
    dataManager_.reset();
    localization_.reset();
    if (miniMamaUI_) miniMamaUI_->destroy();
    miniMamaUI_.reset();
    if (tilesMovedUI_) tilesMovedUI_->destroy();
    tilesMovedUI_.reset();
    // The delayed step and the widget's move are killed before the base class is torn down, and
    // their handles are then emptied. The locator pointer goes last; once it is null, no new
    // widget can be made.
    if (const auto& engine = tweens()) {
        engine->kill(autoStep_);
        engine->kill(miniMamaMove_);
    }
    autoStep_ = {};
    miniMamaMove_ = {};
    MessagingHandler::destroy();
    managers_ = nullptr;
}

// --- Helpers ---

const engine::panel::IPlayBoard* ZorbelMessagingHandler::board() const {
    const auto layer = touchLayer_.lock();
    for (const platform::display::DisplayObject* at = layer.get(); at != nullptr; at = at->parent()) {
        if (const auto* panel = dynamic_cast<const engine::panel::GamePanel*>(at)) return panel->board().get();
    }
    return nullptr;
}

// A grid whose top edge is at 300 gives 150. Without a board the result is 0, so the text is
// placed at the canvas top instead of failing.
double ZorbelMessagingHandler::aboveTheGrid() const {
    const auto* grid = board();
    return grid != nullptr ? grid->gridProperties().gridY * 0.5 : 0;
}

// The guard for listeners and delayed calls. They can be called when the script has moved on, and
// stepping from a stale event would skip a message the player has not seen.
bool ZorbelMessagingHandler::at(std::string_view sequence, std::int32_t step) const {
    return !destroyed_ && currentSequenceName_ && *currentSequenceName_ == sequence && currentMessageStep_ == step;
}

void ZorbelMessagingHandler::say(std::string_view key, bool doSubstitutions, double y, bool showHint, double fontSize,
                                 double targetWidth) {
    // Recorded before the lookup, so the list also holds messages whose text could not be found. A
    // missing key or a thrown error leaves the text empty and the speech call still goes out, so
    // the step goes on.
    messages_.push_back({std::string(key), doSubstitutions, y, showHint, fontSize, targetWidth});
    std::string text;
    if (localization_) {
        try {
            text = localization_->getString(key, {}, doSubstitutions).value_or(std::string());
        } catch (const std::exception& error) {
            core::common::Logger::log("Tutorial: no text for", key, error.what());
        }
    }
    showSpeechAt(kCenterX, y, text, {}, fontSize, targetWidth, 0, showHint);
}

// Joins stage, two-digit step and name: stage 0, step 3 gives "FUE_0_03_" followed by the name.
// The numbers run on through the five lessons, from 0 to 17, and are separate from the step
// numbers in the switches, so a page added in the middle shifts the later ones.
void ZorbelMessagingHandler::pageView(int stage, int step, std::string_view name) {
    if (!analyticsManager_) return;
    char number[8];
    std::snprintf(number, sizeof number, "%02d", step);
    analyticsManager_->pageView("FUE_" + std::to_string(stage) + "_" + number + "_" + std::string(name));
}

// The payload's type is part of each command's contract: a listener asks the event for one exact
// type and gets null for another. Commands without data carry an empty std::any.
void ZorbelMessagingHandler::send(std::string_view command, std::any data) {
    GameMessagingEvent event(command, std::move(data));
    commands().dispatchEvent(event);
}

// Uses the same dispatcher as the board commands but a different event class, since a lift request
// names what to raise above the scrim and carries no data.
void ZorbelMessagingHandler::lift(std::string_view request) {
    MessagingScrimEvent event(request);
    commands().dispatchEvent(event);
}

void ZorbelMessagingHandler::forceTileDrag(ForceTileDragData fields) {
    send(GameMessagingEvent::FORCE_TILE_DRAG, fields);
}

// Any earlier counter is destroyed first, so there is at most one. It is centred over the grid:
// with gridX 40, width 400 and gridY 200 it lands at x 240, y 180. With no board it keeps the
// position it was created with.
void ZorbelMessagingHandler::addTilesMovedUI() {
    removeTilesMovedUI();
    if (managers_ == nullptr) return;
    tilesMovedUI_ = std::make_shared<fue::FUETilesMovedUI>(*managers_);
    tilesMovedUI_->initialize();
    if (const auto* grid = board()) {
        const auto& props = grid->gridProperties();
        tilesMovedUI_->x = props.gridX + props.gridWidth() * 0.5;
        tilesMovedUI_->y = props.gridY - kTilesMovedAboveGrid;
    }
    addChild(tilesMovedUI_);
}

void ZorbelMessagingHandler::removeTilesMovedUI() {
    if (!tilesMovedUI_) return;
    tilesMovedUI_->destroy();
    tilesMovedUI_.reset();
}

void ZorbelMessagingHandler::addMiniMamaUI() {
    if (miniMamaUI_) miniMamaUI_->destroy();
    miniMamaUI_.reset();
    if (managers_ == nullptr) return;
    miniMamaUI_ = std::make_shared<fue::FUEMiniMamaUI>(*managers_);
    miniMamaUI_->initialize();
    // For a widget 200 units high this gives 381 - 190 = 191.
    miniMamaUI_->y = kCenterY - miniMamaUI_->height() * kMiniMamaCentreShare;
    addChild(miniMamaUI_);
}

// Does nothing if the score lesson has not created the widget. With the grid's top edge at 500 and
// a height of 120, the target is 250 - 120 - 15 = 115.
void ZorbelMessagingHandler::moveMiniMamaUI() {
    if (!miniMamaUI_) return;
    const double target = aboveTheGrid() - miniMamaUI_->height() - kMiniMamaAboveGridGap;
    std::weak_ptr<fue::FUEMiniMamaUI> widget = miniMamaUI_;
    const auto& engine = tweens();
    // Without a tween engine the widget jumps to its final state, labels included, so the later
    // steps find it the same either way.
    if (!engine) {
        miniMamaUI_->y = target;
        miniMamaUI_->switchToGoalLabels();
        return;
    }
    platform::tween::TweenVars vars;
    vars.ease = platform::tween::Ease::QuartInOut;
    // The labels change only on arrival. The callback holds the widget weakly, so a waiting tween
    // callback does not keep a removed widget alive.
    vars.onComplete = [widget] {
        if (auto ui = widget.lock()) ui->switchToGoalLabels();
    };
    miniMamaMove_ =
        engine->to(miniMamaUI_, kMiniMamaMoveSeconds, {prop<&platform::display::DisplayObject::y>(target)}, vars);
}

// --- Sequences ---

void ZorbelMessagingHandler::stepToNextMessage() {
    if (destroyed_) return;
    MessagingHandler::stepToNextMessage();
    // Raised after the base class has done its part and before the dispatch, so the step functions
    // number their steps from 1.
    ++currentMessageStep_;
    if (!currentSequenceName_) return;
    // Copies, because a step function may complete the sequence and so change the members while
    // this call is still running.
    const std::string sequence = *currentSequenceName_;
    const std::int32_t step = currentMessageStep_;
    if (sequence == SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE) {
        stepFirstMerge(step);
    } else if (sequence == SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1) {
        stepMoveAllTiles1(step);
    } else if (sequence == SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2) {
        stepMoveAllTiles2(step);
    } else if (sequence == SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE) {
        stepIntroToScore(step);
    } else if (sequence == SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS) {
        stepMakeGiants(step);
    } else if (sequence == SEQ_STAGE1_SCORE_INTRO) {
        stepStage1ScoreIntro(step);
    } else if (sequence == SEQ_STAGE1_MOVES_INTRO) {
        stepStage1MovesIntro(step);
    } else if (sequence == SEQ_STAGE4_SOLIVA_INTRO) {
        stepStage4SolivaIntro(step);
    } else if (sequence == SEQ_TUTORIAL_OUT_OF_MOVES_OFFER) {
        stepOutOfMovesOffer(step);
    }
}

// Steps 1, 2 and 4 show text; step 3 is the playing step and is left only through
// onFirstMergeFinished(). Step 5 shows nothing: it reports the closing page and completes the
// sequence.
void ZorbelMessagingHandler::stepFirstMerge(std::int32_t step) {
    switch (step) {
        case 1:
            showBlackScrim();
            say("level0fue_beforeSettingOff", true, 331, true);
            pageView(0, 0, "beforeSettingOff");
            break;
        case 2:
            showScrim(0.8);
            say("level0fue_conception", true, 231, true, 28, 360);
            pageView(0, 1, "conception");
            break;
        case 3:
            hideScrim();
            send(GameMessagingEvent::ADD_VERY_FIRST_TWO_TILES);
            forceTileDrag(forced(1, 0));
            forceTileDrag(forced(3, 3));
            {
                ForceTileDragData none;
                none.nullifyForcedTile = true;
                forceTileDrag(none);
            }
            addBranchingPath(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH,
                             [this](platform::display::Event& event) { onFirstMergeFinished(event); });
            say("level0fue_dragsOneOrangePiece", false, aboveTheGrid(), false);
            pageView(0, 2, "dragsOneOrangePiece");
            break;
        case 4:
            showScrim(0.8);
            say("level0fue_smallPiecesMergeWithOtherSmalls", false, 120, true);
            pageView(0, 3, "smallPiecesMergeWithOtherSmalls");
            break;
        case 5:
            pageView(0, 4, "smallPiecesMergeWithOtherSmalls_complete");
            completeSequence();
            break;
        default:
            break;
    }
}

// A merge moves the lesson on. Otherwise the text follows the number of moves made, with a
// different hint after the first, second and third; from the fourth on, the last hint stays.
void ZorbelMessagingHandler::onFirstMergeFinished(platform::display::Event& event) {
    if (!at(SEQ_TUTORIAL_LEVEL_1_FIRST_MERGE, 3)) return;
    const auto* finished = event.dataAs<events::MergingSequenceFinishData>();
    if (finished != nullptr && finished->didAnyTilesMerge) {
        stepToNextMessage();
        return;
    }
    switch (dataManager_ ? dataManager_->numMovesMade() : 0) {
        case 1:
            say("level0fue_dragsOneToOtherInOneMove", false, aboveTheGrid(), true);
            break;
        case 2:
            say("level0fue_dontSwapDoOneMove", false, 140, false);
            break;
        case 3:
            say("level0fue_moveThroughManyGreyPieces", false, 130, false);
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::listenForPushThrough(bool second) {
    // Read inside the lambdas without a capture. That compiles because it is a const integer with
    // a constant initializer and at() takes it by value; a value known only at run time would have
    // to be captured.
    const std::int32_t step = 2;
    // A view of a static constant, so the lambdas can keep it for as long as they are registered.
    const std::string_view sequence =
        second ? SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_2 : SEQ_TUTORIAL_LEVEL_1_MOVE_ALL_TILES_1;
    addBranchingPath(GameMessagingEvent::ON_SET_TILE_DRAGGING, [this, sequence](platform::display::Event&) {
        if (at(sequence, step)) send(GameMessagingEvent::REMOVE_TILE_HIGHLIGHTS);
    });
    addBranchingPath(GameMessagingEvent::ON_RELEASE_TILE_DRAGGING, [this, sequence, second](platform::display::Event&) {
        if (at(sequence, step)) onPushThroughReleased(second);
    });
    // Unlike the first lesson, this does not look at whether tiles merged: a finished merging
    // sequence at this step ends it.
    addBranchingPath(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH, [this, sequence](platform::display::Event&) {
        if (at(sequence, step)) stepToNextMessage();
    });
    addBranchingPath(GameMessagingEvent::ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES,
                     [this, sequence](platform::display::Event& event) {
                         if (!at(sequence, step) || !tilesMovedUI_) return;
                         if (const auto* notice = event.dataAs<events::UnmovedRelevantTilesData>())
                             tilesMovedUI_->updateText(calculateNumUnmovedRelevantTiles(notice->tiles));
                     });
}

void ZorbelMessagingHandler::onPushThroughReleased(bool second) {
    ++numTimesReleasedTileDraggingThisStep_;
    forceTileDrag(second ? secondLessonForcedTile() : firstLessonForcedTile());
    // The forced tile is set again after every release, but the extra hint appears only on the
    // second one. A third release neither repeats nor replaces it. Step 2 of each lesson resets
    // the count.
    if (numTimesReleasedTileDraggingThisStep_ != 2) return;
    if (second) {
        say("contextfue_largeAndLargeMustAlign", true, 100, false, 23, 456);
    } else {
        say("contextfue_pushThroughAllWithoutReleasing", false, 100, true);
    }
}

void ZorbelMessagingHandler::stepMoveAllTiles1(std::int32_t step) {
    switch (step) {
        case 1:
            returnDisplayObjectsAboveScrimToParents();
            showScrim(0.8);
            say("level0fue_haikuUnveil", true, 281, true, 25);
            pageView(0, 5, "haikuUnveil");
            break;
        case 2:
            hideScrim();
            // Listening first: the marker command reports the first count at once.
            listenForPushThrough(false);
            send(GameMessagingEvent::POPULATE_BOARD_WITH_THREE1X1S);
            numTimesReleasedTileDraggingThisStep_ = 0;
            // Stays on when this lesson ends; step 3 of the second lesson is the place that turns
            // it off.
            doUndoMoveIfNotAllColoredTilesHaveBeenTouched_ = true;
            // The counter has to exist before the markers are added, because the count listener
            // ignores a report that comes while there is no counter, and the first number would be
            // lost.
            addTilesMovedUI();
            forceTileDrag(firstLessonForcedTile());
            send(GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES);
            send(GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE);
            say("level0fue_pushThroughThreeInOneDrag", false, 100, false);
            pageView(0, 6, "pushThroughThreeInOneDrag");
            break;
        case 3:
            pageView(0, 7, "pushThroughThreeInOneDrag_complete");
            send(GameMessagingEvent::REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES);
            removeTilesMovedUI();
            completeSequence();
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::stepMoveAllTiles2(std::int32_t step) {
    switch (step) {
        case 1:
            showScrim(0.9);
            say("level0fue_memorizeLargeAndLargeMustAlign", true, 281, true, 28, 370);
            pageView(0, 8, "memorizeLargeAndLargeMustAlign");
            break;
        case 2:
            hideScrim();
            // Registered before the layout is replaced and the markers are added, so that no event
            // from either command is missed.
            listenForPushThrough(true);
            numTimesReleasedTileDraggingThisStep_ = 0;
            send(GameMessagingEvent::REPLACE_BOARD_WITH_SPECIFIC_LAYOUT,
                 events::SpecificLayoutData{"someVerticalsSome1x1s"});
            doUndoMoveIfNotAllColoredTilesHaveBeenTouched_ = true;
            addTilesMovedUI();
            forceTileDrag(secondLessonForcedTile());
            send(GameMessagingEvent::ADD_HAS_BEEN_MOVED_ICONS_TO_ALL_COLORED_TILES);
            {
                events::PointArrowData offsets;
                offsets.yOffset = 45;
                send(GameMessagingEvent::POINT_ARROW_AT_DRAGGABLE_TILE, offsets);
            }
            say("level0fue_navigateAllPiecesInOneDrag", false, 100, false);
            pageView(0, 9, "navigateAllPiecesInOneDrag");
            break;
        case 3: {
            removeTilesMovedUI();
            showScrim(0.9);
            // The undo rule, the highlights, the forced tile and the markers belong to the two
            // push-through lessons. All are cleared here, before the score lesson gives the board
            // back for free play.
            doUndoMoveIfNotAllColoredTilesHaveBeenTouched_ = false;
            send(GameMessagingEvent::REMOVE_TILE_HIGHLIGHTS);
            ForceTileDragData none;
            none.nullifyForcedTile = true;
            forceTileDrag(none);
            send(GameMessagingEvent::REMOVE_HAS_BEEN_MOVED_ICONS_FROM_ALL_TILES);
            say("level0fue_victoriousDemandMoreChallenge", false, 331, true);
            pageView(0, 10, "victoriousDemandMoreChallenge");
            break;
        }
        case 4:
            completeSequence();
            break;
        default:
            break;
    }
}

// Serves steps 1 and 3 of the score lesson, and only after a real merge. One size 2 tile with no
// size 1 left moves on. One horizontal and one vertical tile with no size 1 and no match yet asks
// for more small tiles and stays on the step. One match with four size 1 tiles moves on.
void ZorbelMessagingHandler::onScoreLessonFinished(platform::display::Event& event) {
    if (!(at(SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE, 1) || at(SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE, 3))) return;
    const auto* finished = event.dataAs<events::MergingSequenceFinishData>();
    if (finished == nullptr || !finished->didAnyTilesMerge) return;
    const auto* grid = board();
    if (grid == nullptr || !dataManager_) return;
    const auto& stats = grid->boardStats();
    const std::int32_t mamaMatches = dataManager_->mamaMatchesMade();
    if (stats.numTilesOfSize[1] == 0 && stats.numTilesOfSize[2] == 1) {
        stepToNextMessage();
        return;
    }
    if (mamaMatches == 0 && stats.numTilesOfSize[1] == 0 && stats.numHorizontalTiles == 1 &&
        stats.numVerticalTiles == 1)
        send(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY);
    if (mamaMatches == 1 && stats.numTilesOfSize[1] == 4) stepToNextMessage();
}

void ZorbelMessagingHandler::stepIntroToScore(std::int32_t step) {
    switch (step) {
        case 1:
            // Makes the count relative to this lesson; a match left from earlier play would upset
            // the tests for 0 and 1 in onScoreLessonFinished().
            if (dataManager_) dataManager_->setMamaMatchesMade(0);
            addBranchingPath(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH,
                             [this](platform::display::Event& event) { onScoreLessonFinished(event); });
            say("level0fue_mergesTheseTwoSmalls", false, aboveTheGrid(), false);
            pageView(0, 11, "mergesTheseTwoSmalls");
            send(GameMessagingEvent::ADD_FIRST_TWO_TILES_WITH_SCORE);
            break;
        case 2:
            showScrim(0.8);
            lift(MessagingScrimEvent::COLORED_TILES);
            say("level0fue_notesPiecesMergeScoresCombine", true, aboveTheGrid(), true);
            pageView(0, 12, "notesPiecesMergeScoresCombine");
            break;
        case 3:
            returnDisplayObjectsAboveScrimToParents();
            hideScrim();
            send(GameMessagingEvent::ADD1X1_TILES_IF_NECESSARY);
            addBranchingPath(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH,
                             [this](platform::display::Event& event) { onScoreLessonFinished(event); });
            say("level0fue_curiouslyMakesSquare", false, aboveTheGrid(), false);
            pageView(0, 13, "curiouslyMakesSquare");
            break;
        case 4: {
            // A tap step that nobody can tap: the lock holds it until the delayed step.
            std::weak_ptr<platform::display::DisplayObject> self = weak_from_this();
            const auto& engine = tweens();
            if (!engine) break;
            // The weak reference is locked before any member is touched, since the handler may be
            // gone when the delay ends. The handle is emptied before stepping, because the call it
            // names has already run.
            autoStep_ = engine->delayedCall(kAutoStepSeconds, [this, self] {
                const auto alive = self.lock();
                if (!alive || destroyed_) return;
                autoStep_ = {};
                if (at(SEQ_TUTORIAL_LEVEL_1_INTRO_TO_SCORE, 4)) stepToNextMessage();
            });
            break;
        }
        case 5:
            showScrim(0.8);
            lift(MessagingScrimEvent::COLORED_TILES);
            say("level0fue_giantLargesSplitBack", true, aboveTheGrid(), true, 25, 456);
            pageView(0, 14, "giantLargesSplitBack");
            break;
        case 6:
            returnDisplayObjectsAboveScrimToParents();
            // The widget is left in place when this sequence completes, because the giants lesson
            // moves it above the grid and goes on using it.
            addMiniMamaUI();
            say("level0fue_onlyWayToIncreaseScore", true, kCenterY, true);
            pageView(0, 15, "onlyWayToIncreaseScore");
            break;
        case 7:
            completeSequence();
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::onGiantMade(platform::display::Event&) {
    if (!at(SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS, 1) || !dataManager_) return;
    // This lesson does not zero the count, so a match made in the score lesson counts towards the
    // five. The comparison also accepts a move that takes the count past the goal.
    if (dataManager_->mamaMatchesMade() >= kGiantsToMake) stepToNextMessage();
}

void ZorbelMessagingHandler::stepMakeGiants(std::int32_t step) {
    switch (step) {
        case 1:
            pageView(0, 16, "makeAGiant");
            send(GameMessagingEvent::ADD_RANDOM_VALUE_SIZE1_TILES);
            moveMiniMamaUI();
            addBranchingPath(GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH,
                             [this](platform::display::Event& event) { onGiantMade(event); });
            // Refreshes the label when the goal's numbers change, apart from the refresh at the
            // end of each merging sequence.
            addBranchingPath(GameMessagingEvent::GOAL_CRITERIA_UPDATED, [this](platform::display::Event&) {
                if (at(SEQ_TUTORIAL_LEVEL_1_MAKE_GIANTS, 1) && miniMamaUI_) miniMamaUI_->updateLabel();
            });
            break;
        case 2:
            showScrim(0.95);
            if (miniMamaUI_) miniMamaUI_->hide();
            say("level0fue_playerFullyConceived", true, 300, true);
            pageView(0, 17, "playerFullyConceived");
            break;
        case 3:
            completeSequence();
            send(GameMessagingEvent::FINISH_TUTORIAL_LEVEL);
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::stepStage1ScoreIntro(std::int32_t step) {
    switch (step) {
        case 1:
            showScrim(0.95);
            lift(MessagingScrimEvent::SCOREUI);
            lift(MessagingScrimEvent::MOVESUI);
            say("level1fue_guidesDefineWorld", true, 250, true, 28, 408);
            pageView(1, 0, "guidesDefineWorld");
            break;
        case 2:
            // The first step raised both the score and the moves display. Returning everything and
            // then raising the score alone leaves only the score lit for this text, under the
            // scrim that is still up.
            returnDisplayObjectsAboveScrimToParents();
            lift(MessagingScrimEvent::SCOREUI);
            say("level1fue_theirTotalScoreSum", true, 290, true);
            pageView(1, 1, "theirTotalScoreSum");
            break;
        case 3:
            hideScrim();
            completeSequence();
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::stepStage1MovesIntro(std::int32_t step) {
    switch (step) {
        case 1:
            showScrim(0.95);
            lift(MessagingScrimEvent::MOVESUI);
            say("level1fue_keepEyeOnMoves", true, 290, true);
            pageView(1, 2, "keepEyeOnMoves");
            break;
        case 2:
            hideScrim();
            completeSequence();
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::stepStage4SolivaIntro(std::int32_t step) {
    switch (step) {
        case 1:
            showScrim(0.9);
            lift(MessagingScrimEvent::SOLIVA_WELCOME);
            say("level4fue_finalStageOfMetamorph", true, 281, true);
            pageView(4, 0, "finalStageOfMetamorph");
            break;
        case 2:
            hideScrim();
            completeSequence();
            break;
        default:
            break;
    }
}

void ZorbelMessagingHandler::stepOutOfMovesOffer(std::int32_t step) {
    switch (step) {
        case 1:
            showScrim(0.8);
            say("contextfue_howManyMoreMoves", false, kCenterY, true);
            break;
        case 2:
            showScrim(0.8);
            say("contextfue_onlyOneChanceForExtraMoves", true, kCenterY, true);
            break;
        case 3: {
            hideScrim();
            // A copy of the bus pointer, taken before the sequence completes, so the request does
            // not depend on what completion changes. The popup is asked for only after the lesson
            // has ended.
            const auto bus = eventBus();
            completeSequence();
            if (bus) bus->dispatchDisplayEventWith(events::GameFlowEvent::OPEN_OUT_OF_MOVES_POPUP);
            break;
        }
        default:
            break;
    }
}

}  // namespace puzzle::tutorial
