/*
 * Runs one play of a level. loadAssets() gathers the managers, subscribes to touches and bus
 * events, gives the goal test this panel's board counts, starts the tick timer and builds the
 * backdrop, board, HUD, overlay and message handler. After that, timer ticks and touches are
 * handed down to those pieces, and their events come back up to the panel. The shared gameState_
 * goes from playing to out of moves and back, or to game over; it gates board input and decides
 * which answers still count. destroy() reports an unfinished play and then takes everything down
 * in a fixed order.
 */
#include "puzzle/engine/panel/GamePanel.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "puzzle/connected/INotificationManager.hpp"
#include "puzzle/constants/AnalyticsTags.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/ScreenProperties.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace puzzle::engine::panel {

using platform::display::Sprite;
using platform::display::Touch;
using platform::display::TouchEvent;
using platform::display::TouchPhase;
using puzzle::constants::ScreenProperties;
using puzzle::locator::CommonManagers;
using services::analytics::EndState;

namespace {

/// Content size of the screen, the design size before the geometry is known.
double contentHeight(const CommonManagers& managers) {
    const auto& geometry = managers.screenGeometry();
    return geometry ? geometry->contentHeight() : ScreenProperties::ORIGINAL_DIMENSIONS.y;
}
double contentWidth(const CommonManagers& managers) {
    const auto& geometry = managers.screenGeometry();
    return geometry ? geometry->contentWidth() : ScreenProperties::ORIGINAL_DIMENSIONS.x;
}

}  // namespace

// Only stores the makers and managers; the pieces are made later, when loadAssets() reaches
// buildElements().
GamePanel::GamePanel(core::IApplicationContext* context, GamePanelParts parts, const CommonManagers& managers)
    : BaseGamePanel(context), parts_(std::move(parts)), managers_(managers) {}

// Closed without destroy(): its listeners and its timer go with its members, before anything of the bases.
GamePanel::~GamePanel() {
    // The goal source captures this panel, so it must not outlive it. After destroy() the data
    // manager pointer is already empty and this call does nothing.
    releaseGoalSource();
}

void GamePanel::loadAssets() {
    BaseGamePanel::loadAssets();
    if (auto engine = tweens()) engine->setAutoOverwrite(true);

    const auto* managers = &managers_;
    // An empty session stands in for a missing one, so session_ is never null afterwards;
    // buildElements() and sendAnalyticsEndGameplay() use it without a test.
    session_ =
        managers->gameSession() ? managers->gameSession() : std::make_shared<locator::GameSession>(std::string());
    dataManager_ = managers->dataManager();
    dataSyncManager_ = managers->dataSyncManager();
    eventBus_ = managers->eventBus();
    gameServicesManager_ = managers->gameServicesManager();
    networkCommunicator_ = managers->networkCommunicator();
    if (const auto& notifications = managers->notificationManager())
        notifications->schedulePleaseComeBackNotifications();
    if (gameServicesManager_) {
        const auto level = levelData();
        gameServicesManager_->loadLeaderboardScoreData(level ? level->leaderboardName() : std::string());
    }

    listeners_.add(subscribe(
        TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<TouchEvent*>(&event)) onDisplayTouch(*touch);
        },
        this));
    // The bus is optional. Without it these three requests never reach the panel, and the panel's
    // own events are dropped instead of failing.
    if (eventBus_) {
        listeners_.add(eventBus_->subscribeDisplay(
            EXTRA_MOVES_GRANTED, core::eventbus::IVelEventBus::DisplayCallback(
                                     [this](platform::display::Event& event) { onExtraMovesGranted(event); })));
        listeners_.add(eventBus_->subscribeDisplay(EXTRA_MOVES_DECLINED,
                                                   core::eventbus::IVelEventBus::DisplayCallback(
                                                       [this](platform::display::Event&) { onExtraMovesDeclined(); })));
        listeners_.add(eventBus_->subscribeDisplay(HIDE_GAME_PANEL_CONTENT,
                                                   core::eventbus::IVelEventBus::DisplayCallback(
                                                       [this](platform::display::Event&) { hideContentOnGameEnd(); })));
    }

    if (dataManager_) {
        dataManager_->onResetGame();
        // The goal test reads this panel's board from now until the panel is destroyed.
        if (const auto& goals = dataManager_->goalCriteria())
            goals->setBoardStateSource([this] { return goalBoardState(); }, this);
    }

    if (auto* runtime = managers->runtime()) {
        // The timer starts before the pieces exist. onTimerUpdate() tests each piece for null, so
        // a tick at that stage has nothing to update.
        gameTimer_ = std::make_unique<platform::runtime::Timer>(runtime->timers(), TICK_MS);
        listeners_.add(gameTimer_->subscribe(platform::runtime::TimerEvent::TIMER,
                                             [this](platform::events::Event&) { onTimerUpdate(); }));
        gameTimer_->start();
    } else {
        core::common::Logger::log("GamePanel: no runtime, the level does not tick");
    }

    buildElements();
    resizeStageHandler();
    if (const auto& music = managers->musicManager()) music->onGamePanelOpened();
    assetsLoaded();
}

void GamePanel::buildElements() {
    // These four makers are required, and the check comes before any piece is made. The backdrop
    // and the extra moves effect are optional and are tested where they are used.
    if (!parts_.board || !parts_.gameUI || !parts_.fueUI || !parts_.messagingHandler)
        throw std::logic_error("GamePanel: a board, HUD, overlay or script maker is missing");
    const auto level = levelData();
    auto& content = layers_.at(1);

    if (parts_.backdrop) backdrop_ = parts_.backdrop(managers_);
    if (backdrop_) {
        backdrop_->addDecor();
        backdrop_->addGradient(level ? level->colorIndex() : 0);
        backdrop_->playGameIntroAnimations();
        content->addChild(backdrop_->view());
    }
    elementsLayer_ = std::make_shared<Sprite>();
    content->addChild(elementsLayer_);

    board_ = parts_.board(managers_);
    fueUI_ = parts_.fueUI();
    gameUI_ = parts_.gameUI();
    hudLayer_ = std::make_shared<Sprite>();
    messagingHandler_ = parts_.messagingHandler(context_);
    messagingLayer_ = std::make_shared<Sprite>();
    uiOverFUEUILayer_ = std::make_shared<Sprite>();
    tilesOverFUEUILayer_ = std::make_shared<Sprite>();
    // The order of these calls sets the stacking, with later children drawn over earlier ones: the
    // HUD's back layer lies under the board, the HUD and overlay above it, then the two layers for
    // things lifted over the overlay, and the messages on top. onExtraMovesGranted() relies on the
    // board's place in this list.
    elementsLayer_->addChild(hudLayer_);
    elementsLayer_->addChild(board_->view());
    elementsLayer_->addChild(gameUI_);
    elementsLayer_->addChild(fueUI_);
    elementsLayer_->addChild(uiOverFUEUILayer_);
    elementsLayer_->addChild(tilesOverFUEUILayer_);
    elementsLayer_->addChild(messagingLayer_);

    // The pieces are initialized only once all of them exist, because they are handed references
    // to each other. The overlay receives the board before the board's own initialize() has run,
    // so it can keep the reference there but must not count on an initialized board.
    gameUI_->initialize(*this, hudLayer_);
    fueUI_->initialize(*this, *board_);
    messagingHandler_->initialize(content, messagingLayer_, constants::FontTypes::MEDIUM);
    board_->initialize(*this, *messagingHandler_);

    // Subscribed before onStartNewGame() below, so an event raised while the pieces start is not
    // missed.
    listeners_.add(board_->view()->subscribe(
        IPlayBoard::ON_COMPLETE_INTRO_ANIMATION, [this](platform::display::Event&) { onCompleteIntroAnimation(); },
        this));
    listeners_.add(fueUI_->subscribe(
        IFUEUI::FUE_NEXT_BUTTON_CLICKED, [this](platform::display::Event& event) { onFUENextButtonClicked(event); },
        this));
    listeners_.add(messagingHandler_->subscribe(
        IZorbelMessagingHandler::FINISH_TUTORIAL_LEVEL, [this](platform::display::Event&) { finishTutorialLevel(); },
        this));
    // Each listener captures its own copy of the request, so one handler, onLift(), can tell the
    // four apart.
    for (const std::string_view request :
         {IZorbelMessagingHandler::LIFT_BOARD, IZorbelMessagingHandler::LIFT_COLORED_TILES,
          IZorbelMessagingHandler::LIFT_MOVES_UI, IZorbelMessagingHandler::LIFT_SCORE_UI})
        listeners_.add(messagingHandler_->subscribe(
            request, [this, request](platform::display::Event&) { onLift(request); }, this));

    // A non-empty ID marks a play that is still open: sendAnalyticsEndGameplay() clears it, and
    // destroy() reports a quit only while it is set. Without a runtime a fixed text is used, so
    // the mark works there too.
    session_->gameplayID = managers_.runtime() != nullptr ? managers_.runtime()->ids().next() : std::string("gameplay");
    if (const auto& analytics = managers_.analyticsManager()) {
        const std::string type = level ? level->type() : std::string();
        const std::int32_t index = level ? level->index() : -1;
        analytics->beginGamePlay(session_->gameplayID, level ? level->name() : std::string(),
                                 dataManager_ && dataManager_->isReplay(), type, std::nullopt);
        analytics->pageView(constants::AnalyticsTags::PAGE_GAME_PANEL);
        analytics->customEvent("startedLevel_" + type + "_" + std::to_string(index), true,
                               nlohmann::ordered_json{{"label", dailyLabel()}});
    }

    const bool replay = dataManager_ && dataManager_->isReplay();
    const bool firstLevelNeverWon = level && level->index() == 0 && level->numCumulativeRoundsPlayed() == 0;
    // The long intro is for a fresh, ordinary level. Level index 3, not a replay and not a
    // tutorial, gets it; index 0 with 0 rounds played does not, and neither does any replay. With
    // no level data, only the replay test counts.
    const bool longIntro = !replay && !(level && level->isTutorial()) && !firstLevelNeverWon;

    // Set before the pieces start, since canBoardReceiveInput() and the out of moves check both
    // require the playing state.
    gameState_ = std::string(STATE_PLAYING);
    numExtraMovesPacksTaken_ = 0;

    board_->onStartNewGame(longIntro);
    fueUI_->onStartNewGame();
    gameUI_->onStartNewGame(longIntro);

    // The layer for lifted tiles takes the grid's origin, so a tile moved into it can keep its
    // grid coordinates and stay in place on screen. The layer for lifted UI stays at the origin of
    // elementsLayer_.
    tilesOverFUEUILayer_->x = board_->gridX();
    tilesOverFUEUILayer_->y = board_->gridY();
    uiOverFUEUILayer_->removeChildren(true);
    tilesOverFUEUILayer_->removeChildren(true);

    // Taken after the building work, so the first tick's time step does not include the time spent
    // on it.
    previousTime_ = nowSeconds();
    messagingHandler_->onGamePanelOpened();
    if (eventBus_) eventBus_->dispatchDisplayEventWith(ON_START_LEVEL, getLevelAndBoardParams(false));
}

// Centres the content, and does nothing for pieces not yet built. Horizontally the grid with its
// margins is centred; vertically it is the design height, whatever the grid's height. With a
// design height of 1000 and a content height of 1200 the layer sits at y 100; on a screen shorter
// than the design, y is negative.
void GamePanel::positionElements() {
    if (backdrop_) {
        backdrop_->onResize();
        backdrop_->view()->x = contentWidth(managers_) * 0.5;
        backdrop_->view()->y = contentHeight(managers_) * 0.55;
    }
    if (elementsLayer_ && board_) {
        elementsLayer_->x = contentWidth(managers_) * 0.5 - board_->gridWidthWithMargins() * 0.5;
        elementsLayer_->y = contentHeight(managers_) * 0.5 - ScreenProperties::ORIGINAL_DIMENSIONS.y * 0.5;
    }
}

double GamePanel::nowSeconds() const {
    return managers_.clock().nowMs() / 1000.0;
}

std::shared_ptr<data::LevelData> GamePanel::levelData() const {
    return dataManager_ ? dataManager_->currentLevelData() : nullptr;
}

std::string GamePanel::dailyLabel() const {
    if (!dataManager_ || !dataManager_->currentDailyChallengeData()) return {};
    // The cast to a whole number gives a label without decimals. Outside a daily challenge the
    // label is empty.
    return std::to_string(static_cast<std::int64_t>(dataManager_->currentDailyChallengeData()->time()));
}

// Sends the time since the last tick to the pieces. Pausing stops only the board; the overlay and
// the messages keep running.
void GamePanel::onTimerUpdate() {
    if (destroyed_) return;
    const double now = nowSeconds();
    const double dt = now - previousTime_;
    if (board_ && !(dataManager_ && dataManager_->isGamePaused())) board_->update(now, dt);
    if (fueUI_ && fueUI_->visible) fueUI_->update(dt);
    if (messagingHandler_) messagingHandler_->update(dt, gameState_);
    // Moved on even while the game is paused. After a pause of 10 seconds the board's next step is
    // therefore one tick long, not 10 seconds.
    previousTime_ = now;
}

// Follows one finger at a time: touchID_ holds its id, and -1 means none is down. A second finger
// pressed during a drag starts nothing. Positions are converted to elementsLayer_ coordinates, so
// they hold wherever positionElements() has put that layer.
void GamePanel::onDisplayTouch(TouchEvent& event) {
    const auto at = [this](const Touch& touch) { return touch.getLocation(elementsLayer_.get()); };
    const auto began = event.getTouches(this, TouchPhase::Began);
    if (!began.empty() && touchID_ == -1) {
        touchID_ = began.front()->id;
        const auto p = at(*began.front());
        onInputDown(p.x, p.y);
        return;
    }
    const auto moved = event.getTouches(this, TouchPhase::Moved);
    if (!moved.empty() && moved.front()->id == touchID_) {
        const auto p = at(*moved.front());
        onInputMove(p.x, p.y);
        return;
    }
    const auto ended = event.getTouches(this, TouchPhase::Ended);
    if (!ended.empty() && (ended.size() == 1 || ended.front()->id == touchID_)) {
        touchID_ = -1;
        const auto p = at(*ended.front());
        onInputUp(p.x, p.y);
    }
}

// The gate for board input. A missing overlay or message handler closes it, while a missing data
// manager counts as not paused. It is tested anew on each press, move and release, so it can close
// in the middle of a drag; onInputUp() handles that case.
bool GamePanel::canBoardReceiveInput() const {
    return gameState_ == STATE_PLAYING && fueUI_ && fueUI_->isGameplayAllowed() && messagingHandler_ &&
           messagingHandler_->isBoardInputAllowed() && !(dataManager_ && dataManager_->isGamePaused());
}

void GamePanel::onInputDown(double x, double y) {
    if (destroyed_ || !board_) return;
    if (canBoardReceiveInput()) board_->onInputDown(x, y);
    // The overlay and the HUD get the press even when the board may not, so they can still react
    // while the board is locked.
    fueUI_->onInputDown(x, y);
    gameUI_->onInputDown(x, y);
}

void GamePanel::onInputMove(double x, double y) {
    if (destroyed_ || !board_) return;
    if (canBoardReceiveInput()) board_->onInputMove(x, y);
}

void GamePanel::onInputUp(double x, double y) {
    if (destroyed_ || !board_) return;
    if (!canBoardReceiveInput()) {
        // The release of a drag that began while the gate was open: the drag is taken back, never kept as a
        // move that was not counted.
        board_->cancelDrag();
        return;
    }
    board_->onInputUp(x, y);
    fueUI_->onInputUp(x, y);
}

void GamePanel::onMergingSequenceFinish(bool didAnyTilesMerge) {
    if (destroyed_) return;
    // A limit of 0 or less means the level has no move limit, so it cannot end here. With 20
    // allowed and 0 left, onOutOfMoves() runs. It runs before the notices below, so the overlay,
    // the messages and the bus listeners hear of the finished sequence with gameState_ already
    // changed.
    if (gameState_ == STATE_PLAYING && dataManager_ && dataManager_->numMovesAllowed() > 0 &&
        dataManager_->numMovesLeft() <= 0)
        onOutOfMoves();
    if (fueUI_) fueUI_->onMergingSequenceFinish();
    if (messagingHandler_) messagingHandler_->onMergingSequenceFinish(didAnyTilesMerge);
    if (eventBus_)
        eventBus_->dispatchDisplayEventWith(events::GameMessagingEvent::ON_MERGING_SEQUENCE_FINISH,
                                            events::MergingSequenceFinishData{didAnyTilesMerge});
}

void GamePanel::onUndoLastMove() {
    if (destroyed_) return;
    gameUI_->updateMovesText();
    fueUI_->onUndoLastMove();
    messagingHandler_->onUndoLastMove();
}

void GamePanel::onSetTileDragging() {
    if (destroyed_) return;
    fueUI_->onSetTileDragging();
}

void GamePanel::onMamaMatch() {
    if (destroyed_) return;
    fueUI_->onMamaMatch();
    if (eventBus_) eventBus_->dispatchDisplayEventWith(events::GameMessagingEvent::ON_MAMA_MATCH);
}

events::LevelAndBoardParams GamePanel::getLevelAndBoardParams(bool didWinLevel) {
    const auto level = levelData();
    return events::LevelAndBoardParams{level ? level->index() : -1, level ? level->type() : std::string(), didWinLevel,
                                       dataManager_ ? dataManager_->numMovesLeft() : 0};
}

// Supplies the numbers for the goal test. The source is registered before the board is made, so a
// call that early gets the level's own threshold and the default counts; later the threshold comes
// from the board's grid properties.
data::GoalBoardState GamePanel::goalBoardState() const {
    data::GoalBoardState state;
    if (!board_) {
        if (const auto level = levelData()) state.thresholdValueForGoals = level->thresholdValueForGoals();
        return state;
    }
    const auto& stats = board_->boardStats();
    state.thresholdValueForGoals = board_->gridProperties().thresholdValueForGoals;
    state.numTilesNotOverGoalThreshold = stats.numTilesNotOverGoalThreshold;
    state.numTilesNotUnderGoalThreshold = stats.numTilesNotUnderGoalThreshold;
    state.numWalls = stats.numWalls;
    return state;
}

void GamePanel::releaseGoalSource() {
    if (!dataManager_) return;
    if (const auto& goals = dataManager_->goalCriteria()) goals->clearBoardStateSource(this);
}

// The totals sent with the out of moves page and with the end of a play. It reads the data
// manager, so it must run before destroy() lets go of it; without one the values are zeros, apart
// from the packs taken. The score goes as text.
nlohmann::ordered_json GamePanel::getLevelEndPayload() {
    const auto& player = dataManager_ ? dataManager_->playerData() : nullptr;
    return nlohmann::ordered_json{{"Score", dataManager_ ? dataManager_->score().toString() : std::string("0")},
                                  {"NumLevelsFinishedThisSession", player ? player->numLevelsFinishedThisSession() : 0},
                                  {"NumLevelsStartedThisSession", player ? player->numLevelsStartedThisSession() : 0},
                                  {"NumMovesMade", dataManager_ ? dataManager_->numMovesMade() : 0},
                                  {"NumExtraMovePacksTaken", numExtraMovesPacksTaken_}};
}

void GamePanel::onCompleteIntroAnimation() {
    const auto level = levelData();
    if (level && level->isDailyChallenge()) sendFlowEvent(events::GameFlowEvent::OPEN_CHALLENGE_OBJECTIVE_POPUP);
}

// Collects the objects a message wants raised and hands them to the message handler. A HUD part
// that does not exist is left out, so the list may be empty, and the handler is still called.
void GamePanel::onLift(std::string_view request) {
    if (destroyed_) return;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> objects;
    if (request == IZorbelMessagingHandler::LIFT_BOARD) {
        objects.push_back(board_->view());
    } else if (request == IZorbelMessagingHandler::LIFT_COLORED_TILES) {
        objects = board_->getAllColoredTilesAsAnArray();
    } else if (request == IZorbelMessagingHandler::LIFT_MOVES_UI) {
        if (auto moves = gameUI_->movesUI()) objects.push_back(moves);
    } else if (request == IZorbelMessagingHandler::LIFT_SCORE_UI) {
        if (auto score = gameUI_->scoreUI()) objects.push_back(score);
    }
    messagingHandler_->addDisplayObjects(objects, false);
}

// Needs a data manager, which the caller has tested. The score is worked out from the tiles and
// saved first, because both outcomes below depend on it: the level may end at once, or wait for an
// answer to the offer.
void GamePanel::onOutOfMoves() {
    dataManager_->setScore(board_->processScoreBasedOnTiles());
    if (dataSyncManager_) dataSyncManager_->saveCurrentLevelScores(true, true);
    // The offer is made at most once per play: after one pack has been taken, running out of moves
    // again ends the level.
    if (!(dataManager_->hasPlayerUnlockedExtraMoves() && dataManager_->shouldOfferExtraMoves() &&
          numExtraMovesPacksTaken_ == 0)) {
        onGameEnd();
        return;
    }
    if (const auto& analytics = managers_.analyticsManager())
        analytics->pageView(constants::AnalyticsTags::PAGE_OUT_OF_MOVES, std::nullopt, -1, getLevelEndPayload());
    // This state closes the board's input gate and is the only one in which a grant or a decline
    // is accepted.
    gameState_ = std::string(STATE_OUT_OF_MOVES);
    gameUI_->onOutOfMoves();
    // The board container itself stays at 0: only the board's layers move.
    const double target = std::max(std::min(245.0, contentHeight(managers_) - board_->gridHeight() - 10), 0.0);
    board_->tweenBoardToPositionY(target, 0.7, 0.1);
    // The tutorial's own popup has first call; the ordinary one is requested only when the handler
    // returns false.
    if (!messagingHandler_->showOutOfMovesPopupFUE()) sendFlowEvent(events::GameFlowEvent::OPEN_OUT_OF_MOVES_POPUP);
}

void GamePanel::onExtraMovesGranted(platform::display::Event& event) {
    // Only an open offer can be answered; a stray grant must not revive a finished level.
    if (destroyed_ || gameState_ != STATE_OUT_OF_MOVES) return;
    // The banner has closed on this grant: one without moves to give back ends the level as a decline would.
    const auto* grant = event.dataAs<events::ExtraMovesGrantedData>();
    if (grant == nullptr || grant->numMoves <= 0) {
        core::common::Logger::log(std::string("GamePanel: ") + std::string(EXTRA_MOVES_GRANTED) +
                                  (grant == nullptr ? " without its record" : " with no positive numMoves") +
                                  " counts as declined");
        onGameEnd();
        return;
    }
    const std::int32_t numMoves = grant->numMoves;

    gameState_ = std::string(STATE_PLAYING);
    if (eventBus_) eventBus_->dispatchDisplayEventWith(REQUEST_SAVE_DATA);
    // Moves are given back by lowering the number made: with 20 made, a grant of 5 leaves 15. The
    // move limit itself is not changed here.
    dataManager_->setNumMovesMade(dataManager_->numMovesMade() - numMoves);
    if (parts_.extraMovesEffect) {
        // The effect's callbacks hold the HUD weakly, so an effect that is still running neither
        // keeps the HUD alive nor calls one that is gone.
        std::weak_ptr<IGameUI> hud = gameUI_;
        auto effect = parts_.extraMovesEffect(
            managers_, *board_, numMoves, gameUI_->movesUIX(), gameUI_->movesUIY(),
            [hud](std::int32_t moves) {
                if (auto ui = hud.lock()) ui->setMovesText(moves);
            },
            [hud] {
                if (auto ui = hud.lock()) ui->updateMovesText();
            });
        if (effect) {
            // Puts the effect directly over the board and under the HUD. In the order set by
            // buildElements() the board is at index 1, so the effect goes in at 2 and the HUD
            // moves to 3. If the board's view is not in this layer the index is negative, and the
            // effect goes on top.
            const int boardIndex = elementsLayer_->getChildIndex(board_->view().get());
            if (boardIndex < 0) {
                elementsLayer_->addChild(effect);
            } else {
                elementsLayer_->addChildAt(effect, static_cast<std::size_t>(boardIndex) + 1);
            }
        }
    }
    gameUI_->onExtraMovesGranted();
    // Undoes the slide made by onOutOfMoves().
    board_->tweenBoardToPositionY(board_->gridY(), 0.7, 0.1);
    ++numExtraMovesPacksTaken_;
}

void GamePanel::onExtraMovesDeclined() {
    if (destroyed_ || gameState_ != STATE_OUT_OF_MOVES) return;
    onGameEnd();
}

void GamePanel::onGameEnd() {
    // A level ends once: a second end would count and save it twice.
    if (gameState_ == STATE_GAME_OVER) return;
    const auto& goals = dataManager_->goalCriteria();
    // With no goal criteria the level counts as won. The report goes out before onGameEnded()
    // below, so its payload holds the figures as they stood at the end of play.
    sendAnalyticsEndGameplay(!goals || goals->didMeetCriteria() ? EndState::Succeeded : EndState::Failed);
    const auto* managers = &managers_;
    if (const auto& music = managers->musicManager()) music->onGameFullyEnded();
    if (const auto& sounds = managers->soundManager()) sounds->playSound(GAME_END_SOUND);
    // Set before the calls that follow, so if one of them leads back here or to
    // finishTutorialLevel(), the level does not end a second time.
    gameState_ = std::string(STATE_GAME_OVER);
    dataManager_->onGameEnded();
    hideContentOnGameEnd();
    sendFlowEvent(events::GameFlowEvent::OPEN_GAME_OVER_POPUP, GameOverPopupData{true, levelData()});
}

// Also runs on a bus request, not only at the level's end. It leaves gameState_ alone, so hiding
// the content does not by itself finish the level, and the same pieces may be told twice.
void GamePanel::hideContentOnGameEnd() {
    if (destroyed_) return;
    if (backdrop_) backdrop_->onGameEnd();
    if (gameUI_) gameUI_->onOutOfMoves();
    if (board_) board_->onGameEnd();
}

void GamePanel::hideGlow() {
    if (backdrop_ && !destroyed_) backdrop_->hideGlow();
}

void GamePanel::onFUENextButtonClicked(platform::display::Event& event) {
    if (destroyed_) return;
    // The board reacts first, so the counts tested below include whatever this step changed.
    // Tutorial 2 ends at exactly 3 moves made and tutorial 5 at exactly 4 mama matches.
    board_->onFUENextButtonClicked(event);
    const std::int32_t fue = dataManager_->fueLevelID();
    if ((fue == 2 && dataManager_->numMovesMade() == 3) || (fue == 5 && dataManager_->mamaMatchesMade() == 4))
        finishTutorialLevel();
}

void GamePanel::finishTutorialLevel() {
    if (destroyed_ || gameState_ == STATE_GAME_OVER) return;
    onGameEnd();
    // Sent after onGameEnd() has requested the game over popup, so listeners get the two events in
    // that order.
    sendFlowEvent(events::GameFlowEvent::ON_FINISH_TUTORIAL_LEVEL);
}

// Closes the play in analytics. Event names end in type and index, as the start event's does: type
// "A" with index 4 gives "endedLevel_A_4", and no level gives "endedLevel__-1". A win sends
// "wonLevel_" as well as "endedLevel_".
void GamePanel::sendAnalyticsEndGameplay(EndState endState) {
    const auto level = levelData();
    const std::string suffix =
        (level ? level->type() : std::string()) + "_" + std::to_string(level ? level->index() : -1);
    const nlohmann::ordered_json label{{"label", dailyLabel()}};
    if (const auto& analytics = managers_.analyticsManager()) {
        analytics->customEvent("endedLevel_" + suffix, true, label);
        if (endState == EndState::Succeeded) analytics->customEvent("wonLevel_" + suffix, true, label);
        analytics->endGamePlay(session_->gameplayID, level ? level->name() : std::string(),
                               dataManager_ ? dataManager_->numScoreDigits() : 1, endState, getLevelEndPayload());
    }
    // Marks the play as reported, so a later destroy() does not send a quit for it.
    session_->gameplayID.clear();
}

void GamePanel::sendFlowEvent(std::string_view type, std::any data) {
    if (!eventBus_) return;
    events::GameFlowEvent event(type, false, std::move(data));
    eventBus_->dispatchDisplayEvent(event);
}

void GamePanel::deactivate() {
    sendFlowEvent(events::GameFlowEvent::OPEN_PAUSE_POPUP);
}

void GamePanel::destroy() {
    if (destroyed_) return;
    // Only a play that began and has not been reported counts as a quit. This must come before the
    // managers are released below, because the payload and the label are read from the data
    // manager.
    if (gameState_ != STATE_GAME_OVER && session_ && !session_->gameplayID.empty() && !gameState_.empty())
        sendAnalyticsEndGameplay(EndState::Quit);
    // Listeners and timer go first, so no event or tick reaches the panel while its pieces are
    // being destroyed. destroyed_ is still false at that point, so the handlers' own tests would
    // not stop such a call.
    listeners_.clear();
    if (gameTimer_) gameTimer_->stop();
    gameTimer_.reset();
    // The lifted layers leave the tree now; the pieces may still name them while they are destroyed.
    for (const auto& layer : {uiOverFUEUILayer_, tilesOverFUEUILayer_})
        if (layer) layer->removeFromParent(true);
    if (board_) board_->destroy();
    if (fueUI_) fueUI_->destroy();
    if (gameUI_) gameUI_->destroy();
    if (messagingHandler_) messagingHandler_->destroy();
    if (backdrop_) backdrop_->destroy();
    destroyed_ = true;
    // Must come before dataManager_ is reset: it reaches the goal criteria through that pointer
    // and would otherwise do nothing, leaving the goal test with a source that points at this
    // panel.
    releaseGoalSource();
    dataManager_.reset();
    dataSyncManager_.reset();
    eventBus_.reset();
    gameServicesManager_.reset();
    networkCommunicator_.reset();
    uiOverFUEUILayer_.reset();
    tilesOverFUEUILayer_.reset();
    BaseGamePanel::destroy();
}

}  // namespace puzzle::engine::panel
