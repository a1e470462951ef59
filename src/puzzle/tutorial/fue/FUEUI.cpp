/*
 * Runs the tutorial levels' scripts on top of the play board. Taps and finished merges choose the
 * next line of speech from the level, the step count and the data manager's totals, and some of
 * them begin a scripted move, which forces one tile to be dragged and draws its path and target
 * border. The scrim is the gate between the two: while it is visible the board is held and taps
 * advance the script, and once it is gone the player drags. initialize() has to come before
 * onStartNewGame(), which resets the script's state; after destroy() the hooks return early.
 */
#include "puzzle/tutorial/fue/FUEUI.hpp"

#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>

#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/Ease.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/engine/panel/IGameUI.hpp"
#include "puzzle/engine/panel/IPlayBoard.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/tutorial/fue/CalloutArrow.hpp"
#include "puzzle/tutorial/fue/FUESweetMoves.hpp"
#include "puzzle/widgets/Narrator.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::tutorial::fue {

using platform::display::DisplayObject;
using platform::display::Image;
using platform::display::Sprite;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;

namespace {
constexpr auto kMiss = locator::GameServices::MissLine::Scenery;

/// Seconds the scrim takes to come in and to go.
constexpr double kScrimInSeconds = 0.4;
constexpr double kScrimOutSeconds = 0.3;
constexpr double kScrimSize = 3000;
constexpr std::uint32_t kScrimColor = 0x000000;

/// The drawn path: bars over their lighter outlines, a dot on the tile's cell.
constexpr double kBarThickness = 10;
constexpr double kOutlineThickness = 18;
constexpr std::uint32_t kBarColor = 0x12BFC5;
constexpr std::uint32_t kOutlineColor = 0xB3FFFE;
constexpr double kDotSize = 24;
constexpr double kFollowerStepSeconds = 0.5;
constexpr double kFollowerFadeSeconds = 0.15;

constexpr double kBorderAlpha = 0.8;
constexpr double kBorderMargin = 8;
constexpr double kBorderFadeSeconds = 1.4;

/// Narrator anchors in design units.
constexpr double kMidX = 240;

}  // namespace

// Makes its own GameServices when the locator has none, so services_ is used below without null
// checks. The tween, analytics, data and localization services may be null.
FUEUI::FUEUI(const locator::CommonManagers& managers)
    : managers_(&managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      analytics_(managers.analyticsManager()),
      dataManager_(managers.dataManager()),
      localization_(managers.localizationManager()) {}

FUEUI::~FUEUI() = default;

// --- Set-up and level start ---

void FUEUI::initialize(engine::panel::GamePanel& panel, engine::panel::IPlayBoard& board) {
    // panel_ marks a finished set-up, so a second call does nothing. Panel and board are kept as
    // bare pointers and must stay alive until destroy().
    if (destroyed_ || managers_ == nullptr || panel_ != nullptr) return;
    panel_ = &panel;
    board_ = &board;

    const auto& geometry = managers_->screenGeometry();
    contentWidth_ = geometry ? geometry->contentWidth() : 480;
    contentHeight_ = geometry ? geometry->contentHeight() : 762;

    // Without its region the scrim draws nothing but still holds the board while shown.
    if (auto image = services_->image(SCRIM_TEXTURE, kMiss)) {
        image->smoothing = platform::display::TextureSmoothing::None;
        image->setColor(kScrimColor);
        // The pivot is in the picture's own units, so it is taken before setWidth() and
        // setHeight() stretch the picture. Centred on a 480 by 762 content area, the 3000 square
        // reaches from -1260 to 1740 across and from -1119 to 1881 down.
        image->pivotX = image->width() / 2;
        image->pivotY = image->height() / 2;
        image->setWidth(kScrimSize);
        image->setHeight(kScrimSize);
        gameScrim_ = std::move(image);
    } else {
        gameScrim_ = std::make_shared<Sprite>();
    }
    gameScrim_->x = contentWidth_ / 2;
    gameScrim_->y = contentHeight_ / 2;
    gameScrim_->alpha = 1;
    gameScrim_->visible = true;
    // While shown it catches every touch, which goes on up to the panel.
    addChild(gameScrim_);

    narrator_ = std::make_shared<widgets::Narrator>(*managers_);
    narrator_->initialize();
    // The narrator is drawn over the scrim but lets touches through, so a tap on the speech still
    // lands on the scrim.
    narrator_->touchable = false;
    addChild(narrator_);

    calloutArrow_ = std::make_shared<CalloutArrow>(*managers_);
    addChild(calloutArrow_);
    calloutArrow_->makeNotVisible();
}

void FUEUI::onStartNewGame() {
    if (destroyed_ || panel_ == nullptr) return;
    if (!isFUELevel()) {
        // Hiding the overlay also frees the board, since isGameplayAllowed() is true whenever the
        // overlay is not visible.
        visible = false;
        return;
    }
    visible = true;
    // Steps count accepted taps, so the first tap of a script sees 1.
    currentFUEStep_ = 0;
    currentFUESection_ = 0;
    timeSinceMadeAMove_ = 0;
    currentSweetMove_ = nullptr;
    didShowMiniMamaAdvice_ = false;

    hideNarrator();
    if (calloutArrow_) calloutArrow_->makeNotVisible();
    removeFutureTileBorder();
    // hideNarrator() above has just started a fade-out that would leave the scrim visible, and the
    // board held, for another 0.3 seconds. It is stopped and the end state set by hand.
    stopTweensOf(gameScrim_.get());
    gameScrim_->alpha = 0;
    gameScrim_->visible = false;
    removeForcedTileDragPath();

    // These two levels open with speech; the other tutorial levels start with none and with the
    // scrim down.
    const std::int32_t id = fueLevelID();
    if (id == LEVEL_LEVEL_2) {
        hideScoreDisplay();
        showNarratorSpeechAt(kMidX, 220, text("level2fue_caterpillarNewlyHatched", true));
        logAnalytics(2, 0, "caterpillarNewlyHatched");
    } else if (id == LEVEL_INTRO_TO_MAMA_MATCH) {
        hideScoreDisplay();
        showNarratorSpeechAt(kMidX, midY() - 100, text("level3fue_thePlayerSlows", true), true, 0.6);
        logAnalytics(3, 0, "thePlayerSlows");
    }
}

// --- Tick, touches and hooks ---

void FUEUI::update(double deltaTime) {
    if (destroyed_ || panel_ == nullptr) return;
    timeSinceLastNewDialogue_ += deltaTime;
    timeSinceMadeAMove_ += deltaTime;
    // The advice comes at most once per game, from the fifth move on, after a long enough pause
    // and when no other speech is showing. It leaves the scrim down, so play can go on while it is
    // read.
    if (fueLevelID() == LEVEL_MINI_MAMA_ADVICE && !didShowMiniMamaAdvice_ &&
        panel_->gameState() == engine::panel::GamePanel::STATE_PLAYING && dataManager_ &&
        dataManager_->numMovesMade() > 4 && timeSinceMadeAMove_ > MINI_MAMA_ADVICE_IDLE_SECONDS &&
        !isNarratorVisible()) {
        didShowMiniMamaAdvice_ = true;
        showNarratorSpeechAt(kMidX, 56, std::string(MINI_MAMA_ADVICE), false);
    }
}

// Asks for the scrim's visible flag and not its alpha: a scrim that is fading out still holds the
// board until the end of the fade clears the flag.
bool FUEUI::isGameplayAllowed() const {
    return !visible || !gameScrim_ || !gameScrim_->visible;
}

void FUEUI::onInputDown(double /*inputX*/, double /*inputY*/) {
    if (destroyed_ || panel_ == nullptr || !isFUELevel()) return;
    // A tap counts while the scrim is up and the current line has stood long enough to be read;
    // other taps neither click nor step.
    if (!gameScrim_ || !gameScrim_->visible || !(timeSinceLastNewDialogue_ > MIN_TIME_TAP_THROUGH_DIALOGUE)) return;
    services_->playSound(CLICK_SOUND);
    // Raised before the switch, so the scripts below compare against the number of this tap. It
    // also rises on levels that have no tap script.
    ++currentFUEStep_;
    switch (fueLevelID()) {
        case LEVEL_LEVEL_2:
            onTapLevel2();
            break;
        case LEVEL_MOVES_CALLOUT:
            onTapMovesCallout();
            break;
        case LEVEL_INTRO_TO_MAMA_MATCH:
            onTapIntroToMamaMatch();
            break;
        default:
            break;
    }
    if (destroyed_) return;
    // The event carries the step as the script left it: the first tap on level 2 reports 2,
    // because onTapLevel2() adds one of its own.
    events::GameEvent event(FUE_NEXT_BUTTON_CLICKED, events::FueNextButtonData{currentFUESection_, currentFUEStep_});
    dispatchEvent(event);
}

// Once the finger is up, the path returns for moves that show it at rest and goes for the others.
// After a correct drop currentSweetMove_ is null and nothing is redrawn.
void FUEUI::onInputUp(double /*x*/, double /*y*/) {
    if (destroyed_ || board_ == nullptr || !currentSweetMove_) return;
    if (currentSweetMove_->doShowPathWhenNotDraggingTile() && board_->fueTileForcedToDrag() != nullptr) {
        redrawForcedTileDragPath();
    } else {
        removeForcedTileDragPath();
    }
}

void FUEUI::onSetTileDragging() {
    if (destroyed_ || board_ == nullptr) return;
    const auto* forced = board_->fueTileForcedToDrag();
    // Applies to the forced tile alone; dragging another tile leaves the path as it is.
    // THE_SHUFFLE shows its path just during the drag, FIRST_2x2 just at rest, THE_BIG_BULLY in
    // both cases.
    if (currentSweetMove_ && forced != nullptr && board_->tileDragging() == forced) {
        if (currentSweetMove_->doShowPathWhenDraggingTile()) {
            redrawForcedTileDragPath();
        } else {
            removeForcedTileDragPath();
        }
    }
    if (calloutArrow_) calloutArrow_->hide();
}

void FUEUI::onReleaseTileDragging() {
    if (destroyed_) return;
    setFutureTileBorderColor(WHITE);
}

void FUEUI::onReleaseForcedTileDraggingInCorrectPlace() {
    if (destroyed_) return;
    // Cleared first, so that a following onInputUp() finds no move and does not draw the path
    // again.
    currentSweetMove_ = nullptr;
    removeForcedTileDragPath();
    hideFutureTileBorder();
}

// The border answers the drag: green while the tile stands in the right spot, white again when it
// leaves.
void FUEUI::onForcedTileMoved(bool isForcedTileInRightSpot) {
    if (destroyed_) return;
    if (isForcedTileInRightSpot) {
        removeForcedTileDragPath();
        setFutureTileBorderColor(GREEN);
    } else {
        setFutureTileBorderColor(WHITE);
    }
}

void FUEUI::onMergingSequenceFinish() {
    if (destroyed_ || panel_ == nullptr || !isFUELevel()) return;
    timeSinceMadeAMove_ = 0;
    // dataManager_ needs no check here, as isFUELevel() is false without one. The script's place
    // is read from these running totals, not from a counter of its own.
    const std::int32_t moves = dataManager_->numMovesMade();
    const std::int32_t mamas = dataManager_->mamaMatchesMade();
    switch (fueLevelID()) {
        case LEVEL_LEVEL_2:
            if (moves == 1) {
                showNarratorSpeechAt(kMidX, 150, text("level2fue_efficientlyCreateOrangeGiant"), false, 0, 28, 0, 0,
                                     false);
                beginSweetMove(FUESweetMoves::THE_SHUFFLE2);
                board_->FUE_calloutSweetMoveTiles();
                logAnalytics(2, 2, "efficientlyCreateOrangeGiant");
            } else if (moves == 2) {
                beginSweetMove(FUESweetMoves::THE_SHUFFLE3);
                board_->FUE_calloutSweetMoveTiles(false, true, true);
                showNarratorSpeechAt(kMidX, 90, text("level2fue_finallyCreateAnotherPinkGiant"));
                logAnalytics(2, 3, "finallyCreateAnotherPinkGiant");
            } else if (moves == 3) {
                showNarratorSpeechAt(kMidX, midY() - 75, text("level2fue_prevailTriumphPossibilites", true), true, 0,
                                     24);
                // Stops the fade the speech has just begun and starts one that ends at an alpha of
                // 0.84.
                showGameScrim(0.84);
                logAnalytics(2, 4, "prevailTriumphPossibilites");
            }
            break;
        case LEVEL_MOVES_CALLOUT:
            if (moves == 8) {
                showNarratorSpeechAt(160, 160, text("level1fue_keepEyeOnMoves", true));
                if (calloutArrow_) calloutArrow_->showAt(contentWidth_ - 92, board_->gridY() - 32, 0);
                // Moves the HUD's moves display to the layer over this overlay, so the scrim does
                // not cover what the arrow points at. onTapMovesCallout() gives it back to the
                // HUD's layer.
                if (const auto& hud = panel_->gameUI()) hud->addMovesLayerToSprite(panel_->uiOverFUEUILayer());
            }
            break;
        case LEVEL_INTRO_TO_MAMA_MATCH:
            // The first two branches go by moves, the later ones by mama matches, so a count of
            // mama matches matters here from the third move on.
            if (moves == 1) {
                showNarratorSpeechAt(kMidX, 100, text("level3fue_thenSecondGiant"), false, 0, 28, 0, 0, false);
                beginSweetMove(FUESweetMoves::SECOND_2x2);
                logAnalytics(3, 3, "thenSecondGiant");
            } else if (moves == 2) {
                showNarratorSpeechAt(kMidX, 100, text("level3fue_withMountingConfidence"), false, 0, 28, 0, 0, false);
                beginSweetMove(FUESweetMoves::FIRST_MAMA_MATCH);
                logAnalytics(3, 4, "withMountingConfidence");
            } else if (mamas == 1) {
                // Speech without a move: the next drag begins with tap 3 in
                // onTapIntroToMamaMatch(). The line for three mama matches waits for tap 4 in the
                // same way.
                showNarratorSpeechAt(kMidX, 120, text("level3fue_impressedByMammoths"));
                logAnalytics(3, 5, "impressedByMammoths");
            } else if (mamas == 2) {
                beginSweetMove(FUESweetMoves::THE_KERFUFFLE2);
                board_->FUE_calloutSweetMoveTiles();
                showNarratorSpeechAt(kMidX, 100, text("level3fue_pinkOne"), false, 0, 28, 0, 0, false);
                logAnalytics(3, 7, "pinkOne");
            } else if (mamas == 3) {
                showNarratorSpeechAt(kMidX, midY() - 50, text("level3fue_giantIsForceOfPower", true));
                logAnalytics(3, 8, "giantIsForceOfPower");
            } else if (mamas == 4) {
                showNarratorSpeechAt(kMidX, midY() - 50, text("level3fue_eagerToPracticeGiants"));
                logAnalytics(3, 10, "eagerToPracticeGiants");
            }
            break;
        default:
            break;
    }
}

void FUEUI::onMamaMatch() {
    if (destroyed_) return;
    // On this level the speech is the advice to make such a match, so making one ends it. On the
    // other levels a line on show belongs to the script and stays.
    if (fueLevelID() == LEVEL_MINI_MAMA_ADVICE && isNarratorVisible()) hideNarrator();
}

void FUEUI::onUndoLastMove() {
    if (destroyed_) return;
    // An undo counts as activity, so the idle time before the mini-mama advice starts over.
    timeSinceMadeAMove_ = 0;
    if (fueLevelID() == LEVEL_INTRO_TO_UNDO_BUTTON && calloutArrow_) calloutArrow_->hide();
}

// --- The scripts' taps ---

void FUEUI::onTapLevel2() {
    if (currentFUEStep_ == 1) {
        hideNarrator();
        beginSweetMove(FUESweetMoves::THE_SHUFFLE);
        board_->FUE_calloutSweetMoveTiles(false, false, true);
        showCalloutArrowAtTile(board_->fueTileForcedToDrag());
        showNarratorSpeechAt(kMidX, board_->gridY() - 180, text("level2fue_oneMoveMakePinkGiant"), false, 0, 28, 0, 0,
                             false);
        // Skips a number: the first tap takes the count from 0 to 1, this line makes it 2, and the
        // next accepted tap arrives as 3. That is why no branch tests for 2.
        ++currentFUEStep_;
        logAnalytics(2, 1, "oneMoveMakePinkGiant");
    } else if (currentFUEStep_ == 3) {
        hideNarratorBody();
        board_->FUE_removeAllTileCalloutHighlights();
        board_->FUE_returnAllTilesToTheirDepthLayer();
        board_->FUE_calloutSweetMoveTiles(false, false, false);
        showNarratorSpeechAt(kMidX, 140, text("level2fue_mergeThePinksInOneMove", true), false, 0, 25, 0, 0, false);
    } else if (currentFUEStep_ == 4) {
        hideNarrator();
        board_->FUE_removeAllTileCalloutBorders();
        board_->FUE_returnAllTilesToTheirDepthLayer();
    }
}

void FUEUI::onTapMovesCallout() {
    // Also lowers the scrim, which lets the board be played again.
    hideNarrator();
    if (calloutArrow_) calloutArrow_->hide();
    if (const auto& hud = panel_->gameUI()) hud->addMovesLayerToSprite(hud->hudLayer());
}

void FUEUI::onTapIntroToMamaMatch() {
    switch (currentFUEStep_) {
        case 1:
            showNarratorSpeechAt(kMidX, midY() - 50, text("level3fue_giantsNoLongerSplit", true));
            logAnalytics(3, 1, "giantsNoLongerSplit");
            break;
        case 2:
            beginSweetMove(FUESweetMoves::FIRST_2x2);
            hideNarratorBody();
            showNarratorSpeechAt(kMidX, 120, text("level3fue_beginsWithGiant"), false, 0, 28, 0, 0, false);
            logAnalytics(3, 2, "beginsWithGiant");
            break;
        case 3:
            beginSweetMove(FUESweetMoves::THE_KERFUFFLE);
            board_->FUE_returnAllTilesToTheirDepthLayer();
            board_->FUE_calloutSweetMoveTiles(false, false, false);
            showNarratorSpeechAt(kMidX, 100, text("level3fue_proceedsToFormMammoth"), false, 0, 28, 0, 0, false);
            // beginSweetMove() has just added a border for this move's 2 by 4 footprint; it is
            // faded out so that the path alone guides the drag.
            hideFutureTileBorder();
            redrawForcedTileDragPath();
            logAnalytics(3, 6, "proceedsToFormMammoth");
            break;
        case 4:
            // This move has no footprint, so beginning it takes the last border away and adds
            // none.
            beginSweetMove(FUESweetMoves::THE_BIG_BULLY);
            hideNarrator();
            showNarratorSpeechAt(kMidX, 100, text("level3fue_boldlyMovesGiant"), false, 0, 28, 0, 0, false);
            logAnalytics(3, 9, "boldlyMovesGiant");
            break;
        default:
            break;
    }
}

// --- Narrator and scrim ---

void FUEUI::showNarratorSpeechAt(double x, double y, const std::string& text, bool doShowGameScrim, double delay,
                                 double fontSize, double targetWidth, double targetHeight, bool showClickInstructions) {
    if (destroyed_) return;
    // Restarts the wait that onInputDown() checks, so a quick second tap cannot skip the new line.
    timeSinceLastNewDialogue_ = 0;
    if (narrator_)
        narrator_->showSpeechAt(x, y, text, delay, fontSize, targetWidth, targetHeight, showClickInstructions);
    // The choice sets who acts next: with the scrim up the script waits for a tap, with it down
    // the player may drag.
    if (doShowGameScrim) {
        showGameScrim();
    } else {
        hideGameScrim();
    }
}

void FUEUI::showGameScrim(double scrimAlpha) {
    if (destroyed_ || !gameScrim_) return;
    gameScrim_->visible = true;
    // The board is held from this moment, before the scrim has darkened. A fade-out still running
    // must be stopped, or its end would clear visible and free the board in the middle of the
    // speech.
    stopTweensOf(gameScrim_.get());
    if (!tweens_) {
        gameScrim_->alpha = scrimAlpha;
        return;
    }
    TweenVars vars;
    vars.ease = Ease::Linear;
    tweens_->to(gameScrim_, kScrimInSeconds, {prop<&DisplayObject::alpha>(scrimAlpha)}, std::move(vars));
}

void FUEUI::hideGameScrim() {
    if (destroyed_ || !gameScrim_) return;
    stopTweensOf(gameScrim_.get());
    // Done at the start of the fade, so the tiles are back in the board's layer before the scrim
    // frees the board.
    returnLiftedTiles();
    if (!tweens_) {
        gameScrim_->alpha = 0;
        gameScrim_->visible = false;
        return;
    }
    // The callback holds a weak pointer, so it does not keep the scrim alive and does nothing once
    // the scrim is gone.
    std::weak_ptr<DisplayObject> scrim = gameScrim_;
    TweenVars vars;
    vars.ease = Ease::Linear;
    vars.onComplete = [scrim] {
        if (auto alive = scrim.lock()) alive->visible = false;
    };
    tweens_->to(gameScrim_, kScrimOutSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
}

// Empties the lifted layer from its end: A, B, C are handed over as C, B, A. Adding a tile to the
// tile layer takes it out of the lifted one, which is what ends the loop.
void FUEUI::returnLiftedTiles() {
    if (panel_ == nullptr || board_ == nullptr) return;
    const auto& lifted = panel_->tilesOverFUEUILayer();
    const auto tileLayer = board_->tileLayer();
    if (!lifted || !tileLayer) return;
    while (lifted->numChildren() > 0) tileLayer->addChild(lifted->getChildAt(lifted->numChildren() - 1));
}

void FUEUI::hideNarrator() {
    if (destroyed_) return;
    if (narrator_) narrator_->disappear();
    hideGameScrim();
    // The scrim stays visible during its fade and would accept taps; restarting the clock makes
    // them wait as they do after a new line.
    timeSinceLastNewDialogue_ = 0;
}

// Unlike hideNarrator(), leaves the scrim and the dialogue clock alone, for scripts that go
// straight on to another line.
void FUEUI::hideNarratorBody() {
    if (narrator_) narrator_->hideBody();
}

// Needs the speech line to show as well, so a narrator without visible text does not hold back the
// advice in update().
bool FUEUI::isNarratorVisible() const {
    return narrator_ && narrator_->visible && narrator_->speechText() && narrator_->speechText()->visible;
}

// --- Sweet moves ---

void FUEUI::beginSweetMove(const FUESweetMove& move) {
    if (destroyed_ || board_ == nullptr) return;
    // The path and the border are drawn from this pointer, and the path also needs the board's
    // forced tile, so both are set before any drawing. The record is not copied and must outlive
    // the move, as the constants in FUESweetMoves do.
    currentSweetMove_ = &move;
    board_->FUELogic_forceSweetMoveTileToDrag();
    if (move.doShowPathWhenNotDraggingTile()) redrawForcedTileDragPath();
    addFutureTileBorder();
}

// --- Drag path and its follower ---

void FUEUI::removeForcedTileDragPath() {
    // The drawing goes at once, but the follower is kept and faded, ready for
    // resetDragPathFollower() to use again.
    if (forcedTileDragPath_) {
        forcedTileDragPath_->removeFromParent(true);
        forcedTileDragPath_.reset();
    }
    if (!dragPathFollower_) return;
    // This also breaks the follower's walk, as each step is started by the end of the one before.
    stopTweensOf(dragPathFollower_.get());
    if (!tweens_) {
        dragPathFollower_->alpha = 0;
        return;
    }
    TweenVars vars;
    vars.ease = Ease::Linear;
    tweens_->to(dragPathFollower_, kFollowerFadeSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
}

void FUEUI::redrawForcedTileDragPath() {
    if (destroyed_ || board_ == nullptr) return;
    // Comes before the checks, so that a move without a path, such as THE_SHUFFLE3, still clears
    // the previous drawing.
    removeForcedTileDragPath();
    const auto* tile = board_->fueTileForcedToDrag();
    if (!currentSweetMove_ || !currentSweetMove_->path() || tile == nullptr) return;
    const double unit = board_->unitSize();
    const auto& path = *currentSweetMove_->path();
    const std::int32_t made = board_->movesMadeThisTileDrag();

    auto drawing = std::make_shared<Sprite>();
    drawing->touchable = false;
    // Two layers keep every outline beneath every bar; otherwise the outline of one step would
    // cover the end of the bar before it at a corner.
    auto outlines = std::make_shared<Sprite>();
    auto bars = std::make_shared<Sprite>();
    drawing->addChild(outlines);
    drawing->addChild(bars);

    // The cursor walks the path in units from the grid's origin. THE_SHUFFLE with a unit of 60
    // starts at (60, 0) and goes to (180, 0), (240, 0) and (240, 60).
    double cursorX = currentSweetMove_->tileLoc()[0] * unit;
    double cursorY = currentSweetMove_->tileLoc()[1] * unit;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const double stepX = path[i][0] * unit;
        const double stepY = path[i][1] * unit;
        // Steps already made in this drag are not drawn, but the cursor still walks them, so the
        // next bar starts in the right place: with one step made, at (180, 0) in the example
        // above.
        if (static_cast<std::int32_t>(i) >= made) {
            if (auto outline = makeBar(cursorX, cursorY, stepX, stepY, kOutlineThickness, kOutlineColor))
                outlines->addChild(outline);
            if (auto bar = makeBar(cursorX, cursorY, stepX, stepY, kBarThickness, kBarColor)) bars->addChild(bar);
        }
        cursorX += stepX;
        cursorY += stepY;
    }
    if (auto dot = services_->image(DOT_TEXTURE, kMiss)) {
        dot->alignPivot();
        dot->setScale(dot->width() > 0 ? kDotSize / dot->width() : 1);
        dot->setTint(kBarColor);
        // The dot uses the tile's present cell and not the cursor, which by now stands at the
        // path's end.
        dot->x = tile->col() * unit;
        dot->y = tile->row() * unit;
        dot->touchable = false;
        drawing->addChild(dot);
    }
    // The points above are top-left corners; half the tile's size moves the whole drawing to the
    // tile's middle. At a unit of 60 a tile one cell wide shifts it by 30, a tile two cells wide
    // by 60.
    drawing->x = board_->gridX() + tile->gridWidth() * unit / 2;
    drawing->y = board_->gridY() + tile->gridHeight() * unit / 2;
    forcedTileDragPath_ = drawing;
    addChild(drawing);
    // Called last, so the follower is added after the drawing and appears over it.
    resetDragPathFollower();
}

std::shared_ptr<DisplayObject> FUEUI::makeBar(double fromX, double fromY, double stepX, double stepY, double thickness,
                                              std::uint32_t color) {
    auto bar = services_->image(BAR_TEXTURE, kMiss);
    if (!bar) return nullptr;
    // Axis-aligned from the cursor to the cursor plus the step, with square ends half a thickness beyond.
    const double left = std::min(fromX, fromX + stepX) - thickness / 2;
    // For a step of -60 across from (60, 0) with a thickness of 10, left is 0 - 5 = -5, top is -5
    // and the bar is 70 by 10. The extra half thickness at each end closes the corner where two
    // bars meet.
    const double top = std::min(fromY, fromY + stepY) - thickness / 2;
    bar->x = left;
    bar->y = top;
    bar->setWidth(std::abs(stepX) + thickness);
    bar->setHeight(std::abs(stepY) + thickness);
    bar->setTint(color);
    bar->touchable = false;
    return bar;
}

void FUEUI::resetDragPathFollower() {
    if (dragPathFollower_) stopTweensOf(dragPathFollower_.get());
    if (destroyed_ || board_ == nullptr) return;
    const auto* tile = board_->fueTileForcedToDrag();
    if (tile == nullptr || !currentSweetMove_ || !currentSweetMove_->path()) return;
    if (!dragPathFollower_) {
        if (auto icon = services_->image(FOLLOWER_TEXTURE, kMiss)) {
            icon->alignPivot();
            dragPathFollower_ = std::move(icon);
        } else {
            // Without its region an empty sprite takes the walk, so the code below needs no second
            // path.
            dragPathFollower_ = std::make_shared<Sprite>();
        }
        dragPathFollower_->touchable = false;
    }
    addChild(dragPathFollower_);
    dragPathFollower_->alpha = 1;
    dragPathFollowerProgress_ = 0;
    const double unit = board_->unitSize();
    const auto start = currentSweetMove_->tileLoc();
    // Start cell plus half the tile, matching the middle of the drawn bars. Dividing by 2.0 keeps
    // the half cell of a tile one cell wide: column 1 at a unit of 60 gives 90 from the grid's
    // edge.
    dragPathFollower_->x = board_->gridX() + (start[0] + tile->gridWidth() / 2.0) * unit;
    dragPathFollower_->y = board_->gridY() + (start[1] + tile->gridHeight() / 2.0) * unit;
    const auto& path = *currentSweetMove_->path();
    // Clamped before the cast, because a negative count would turn into a huge unsigned one.
    const auto made = static_cast<std::size_t>(std::max(board_->movesMadeThisTileDrag(), 0));
    // Jumps over the steps already made, so the walk begins where the tile is expected to be; the
    // second bound keeps a larger count inside the path.
    for (std::size_t i = 0; i < made && i < path.size(); ++i) {
        dragPathFollower_->x += path[i][0] * unit;
        dragPathFollower_->y += path[i][1] * unit;
        ++dragPathFollowerProgress_;
    }
    tweenDragPathFollowerToNextNode();
}

// Plays one step for each call: it sends the follower to the next cell, and the end of that tween
// calls it again.
void FUEUI::tweenDragPathFollowerToNextNode() {
    if (destroyed_ || board_ == nullptr || !dragPathFollower_ || !currentSweetMove_ || !currentSweetMove_->path())
        return;
    const auto& path = *currentSweetMove_->path();
    const auto count = static_cast<std::int32_t>(path.size());
    if (dragPathFollowerProgress_ >= count) {
        // At the path's end the walk starts over from the steps made so far, until the drag has
        // made them all.
        if (board_->movesMadeThisTileDrag() < count) resetDragPathFollower();
        return;
    }
    const auto& step = path[static_cast<std::size_t>(dragPathFollowerProgress_)];
    const double unit = board_->unitSize();
    // The picture faces up when not rotated: a step of (0, -1) gives -90 + 90 = 0 degrees, a step
    // of (1, 0) gives 90.
    dragPathFollower_->rotation = std::numbers::pi / 2 + std::atan2(step[1], step[0]);
    // On the last step the follower fades out on its way, which hides the jump back to the start.
    const bool last = dragPathFollowerProgress_ == count - 1;
    // Raised before the tween starts, so the callback finds the number of the step that follows.
    ++dragPathFollowerProgress_;
    if (!tweens_) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    TweenVars vars;
    vars.ease = Ease::QuadOut;
    // The bare this is used just when the weak pointer shows that the overlay still exists and
    // destroyed_ is not set.
    vars.onComplete = [self, this] {
        if (self.lock() && !destroyed_) tweenDragPathFollowerToNextNode();
    };
    tweens_->to(
        dragPathFollower_, kFollowerStepSeconds,
        {prop<&DisplayObject::x>(dragPathFollower_->x + step[0] * unit),
         prop<&DisplayObject::y>(dragPathFollower_->y + step[1] * unit), prop<&DisplayObject::alpha>(last ? 0 : 1)},
        std::move(vars));
}

// --- Future-tile border ---

void FUEUI::addFutureTileBorder() {
    // Comes before the checks, so a move without a footprint still removes the border of the move
    // before.
    removeFutureTileBorder();
    if (destroyed_ || board_ == nullptr || !currentSweetMove_) return;
    const auto& loc = currentSweetMove_->futureTileLoc();
    const auto& size = currentSweetMove_->futureTileGridSize();
    if (!loc || !size) return;
    const double unit = board_->unitSize();
    // The margin is shared by both sides: a 2 by 2 footprint at a unit of 60 gets a border of 128,
    // which is 4 beyond the cells on each side.
    const double width = (*size)[0] * unit + kBorderMargin;
    const double height = (*size)[1] * unit + kBorderMargin;
    // One picture serves both two-cell shapes, turned for the wide one; every other size stretches
    // the square picture, so 2 by 4 at a unit of 60 becomes 128 by 248.
    const bool tall = (*size)[0] == 1 && (*size)[1] == 2;
    const bool wide = (*size)[0] == 2 && (*size)[1] == 1;
    std::shared_ptr<DisplayObject> border;
    if (auto image = services_->image(tall || wide ? BORDER_1X2_TEXTURE : BORDER_2X2_TEXTURE, kMiss)) {
        const double naturalWidth = image->width();
        const double naturalHeight = image->height();
        image->pivotX = naturalWidth / 2;
        image->pivotY = naturalHeight / 2;
        if (wide) {
            // The tall picture turned a quarter: its own x runs down the screen.
            image->rotation = std::numbers::pi / 2;
            // The scales are crossed to match the turn. A 2 by 1 footprint at a unit of 60 is 128
            // wide and 68 high, so the picture's own width is fitted to 68 and its own height to
            // 128.
            image->scaleX = naturalWidth > 0 ? height / naturalWidth : 1;
            image->scaleY = naturalHeight > 0 ? width / naturalHeight : 1;
        } else {
            image->scaleX = naturalWidth > 0 ? width / naturalWidth : 1;
            image->scaleY = naturalHeight > 0 ? height / naturalHeight : 1;
        }
        border = std::move(image);
    } else {
        border = std::make_shared<Sprite>();
    }
    // Placed by its middle: cell (4, 1) with size 2 by 2 at a unit of 60 lies 300 across and 120
    // down from the grid's corner.
    border->x = board_->gridX() + ((*loc)[0] + (*size)[0] / 2.0) * unit;
    border->y = board_->gridY() + ((*loc)[1] + (*size)[1] / 2.0) * unit;
    border->alpha = kBorderAlpha;
    border->touchable = false;
    futureTileBorder_ = border;
    futureTileBorderColor_ = WHITE;
    setFutureTileBorderColor(WHITE);
    addChild(border);
}

void FUEUI::setFutureTileBorderColor(std::uint32_t color) {
    if (!futureTileBorder_) return;
    futureTileBorderColor_ = color;
    // The empty sprite that stands in without a texture is no Image and takes no tint; the colour
    // is still recorded.
    if (auto* image = dynamic_cast<Image*>(futureTileBorder_.get())) image->setTint(color);
}

void FUEUI::hideFutureTileBorder() {
    // A border already faded out is left alone. After the fade the object stays owned until
    // removeFutureTileBorder() drops it.
    if (!futureTileBorder_ || !(futureTileBorder_->alpha > 0)) return;
    stopTweensOf(futureTileBorder_.get());
    if (!tweens_) {
        futureTileBorder_->alpha = 0;
        futureTileBorder_->visible = false;
        return;
    }
    std::weak_ptr<DisplayObject> border = futureTileBorder_;
    TweenVars vars;
    vars.ease = Ease::Linear;
    vars.onComplete = [border] {
        if (auto alive = border.lock()) alive->visible = false;
    };
    tweens_->to(futureTileBorder_, kBorderFadeSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
}

void FUEUI::removeFutureTileBorder() {
    if (!futureTileBorder_) return;
    // Stopped before the border is released, so a fade begun by hideFutureTileBorder() does not go
    // on with it.
    stopTweensOf(futureTileBorder_.get());
    futureTileBorder_->removeFromParent(true);
    futureTileBorder_.reset();
}

// --- Helpers ---

std::int32_t FUEUI::fueLevelID() const {
    return dataManager_ ? dataManager_->fueLevelID() : -1;
}

double FUEUI::midY() const {
    return contentHeight_ / 2;
}

// A missing manager, a missing key and a failed lookup all give an empty string, and a failure is
// logged, so the script goes on without its words.
std::string FUEUI::text(std::string_view key, bool doSubstitutions) const {
    if (!localization_) return {};
    try {
        return localization_->getString(key, {}, doSubstitutions).value_or(std::string());
    } catch (const std::exception& error) {
        core::common::Logger::log("Tutorial overlay: no text for", key, error.what());
        return {};
    }
}

void FUEUI::logAnalytics(int stageNum, int stepNum, std::string_view stepName) {
    if (!analytics_) return;
    char number[8];
    // Two digits keep the names in step order when sorted as text: stage 2, step 1 with
    // "oneMoveMakePinkGiant" becomes "FUE_2_01_oneMoveMakePinkGiant".
    std::snprintf(number, sizeof number, "%02d", stepNum);
    analytics_->pageView("FUE_" + std::to_string(stageNum) + "_" + number + "_" + std::string(stepName));
}

void FUEUI::hideScoreDisplay() {
    if (panel_ == nullptr) return;
    if (const auto& hud = panel_->gameUI()) hud->hideScoreUI();
}

void FUEUI::stopTweensOf(const DisplayObject* target) {
    if (tweens_ && target != nullptr) tweens_->killTweensOf(target);
}

// Points into the current record, so there is nothing for the caller to free; null between moves.
const engine::board::SweetMove* FUEUI::currentSweetMove() const {
    return currentSweetMove_ != nullptr ? &currentSweetMove_->boardMove() : nullptr;
}

const FUESweetMove* FUEUI::currentFUESweetMove() const {
    return currentSweetMove_;
}

int FUEUI::currentFUESection() const {
    return currentFUESection_;
}

std::int32_t FUEUI::currentFUEStep() const {
    return currentFUEStep_;
}

const std::shared_ptr<CalloutArrow>& FUEUI::calloutArrow() const {
    return calloutArrow_;
}

void FUEUI::showCalloutArrowAtTile(const engine::pieces::Tile* tile) {
    if (destroyed_ || board_ == nullptr || !calloutArrow_ || tile == nullptr) return;
    calloutArrow_->showAtTile(tile, board_->gridProperties());
}

void FUEUI::offsetCalloutArrow(int xOffset, int yOffset, double rotation) {
    // A hidden arrow is left hidden, as showAt() is not reached.
    if (destroyed_ || !calloutArrow_ || !calloutArrow_->visible) return;
    calloutArrow_->showAt(calloutArrow_->targetX() + xOffset, calloutArrow_->targetY() + yOffset, rotation);
}

bool FUEUI::isFUELevel() const {
    return dataManager_ && dataManager_->isFUELevel();
}

void FUEUI::destroy() {
    if (destroyed_) return;
    // Leaving the parent may drop the last outside reference; this one keeps the object alive
    // until the members below are reset. It requires that a shared pointer owns the overlay.
    auto keep = shared_from_this();
    // Has to run while tweens_ is still set, because stopTweensOf() does nothing without it.
    for (const auto* piece : {gameScrim_.get(), dragPathFollower_.get(), futureTileBorder_.get()}) stopTweensOf(piece);
    // Set before the pieces are taken apart, so a hook called in the meantime returns early.
    destroyed_ = true;
    if (calloutArrow_) calloutArrow_->destroy();
    calloutArrow_.reset();
    if (narrator_) {
        narrator_->destroy();
        narrator_->removeFromParent(true);
    }
    narrator_.reset();
    for (auto* piece : {&gameScrim_, &dragPathFollower_, &futureTileBorder_}) {
        if (*piece) (*piece)->removeFromParent(true);
        piece->reset();
    }
    if (forcedTileDragPath_) forcedTileDragPath_->removeFromParent(true);
    forcedTileDragPath_.reset();
    // The record belongs to FUESweetMoves, so the pointer is just forgotten.
    currentSweetMove_ = nullptr;
    removeFromParent();
    tweens_.reset();
    analytics_.reset();
    dataManager_.reset();
    localization_.reset();
    // Borrowed pointers are cleared without touching what they point to; panel and board may go
    // away from here on.
    panel_ = nullptr;
    board_ = nullptr;
    managers_ = nullptr;
}

}  // namespace puzzle::tutorial::fue
