/*
 * Connects the game panel and the board in both directions. Panel calls go down to the board until
 * destroy(), while the board's calls to its host go up to the panel, its HUD, the tutorial overlay
 * or the script. The constructor builds the art and then the board, but the upward links exist
 * only from initialize() to destroy(). Outside that span host calls do nothing or return a neutral
 * value such as 0, false or null.
 */
#include "puzzle/engine/adapters/PlayBoard.hpp"

#include "core/common/Logger.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/adapters/SurroundingsArt.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/engine/panel/IFUEUI.hpp"
#include "puzzle/engine/pictures/PieceArt.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::adapters {

namespace {

// Collects the shared services the board works with. The game services must not be null, since the
// tween engine is taken from them here.
board::BoardServices servicesFor(const locator::CommonManagers& managers,
                                 const std::shared_ptr<locator::GameServices>& gameServices,
                                 const std::shared_ptr<pieces::IPieceArt>& art, board::IBoardHost* host) {
    board::BoardServices services;
    services.dataManager = managers.dataManager();
    services.eventBus = managers.eventBus();
    services.tweens = gameServices->tweens();
    services.gameServices = gameServices;
    services.art = art;
    services.host = host;
    // Without a runtime the task queue keeps its default value.
    if (auto* runtime = managers.runtime()) services.tasks = &runtime->tasks();
    return services;
}

/// The views of the tiles' pictures; tiles without a picture of their own are left out.
std::vector<std::shared_ptr<platform::display::DisplayObject>> viewsOf(const std::vector<pieces::Tile*>& tiles) {
    std::vector<std::shared_ptr<platform::display::DisplayObject>> views;
    views.reserve(tiles.size());
    for (const auto* tile : tiles) {
        if (tile == nullptr) continue;
        // A picture of another class makes the cast null and is skipped. Order is kept, but the
        // result can be shorter than the input, so positions in the two lists need not match.
        const auto* picture = dynamic_cast<const pictures::TilePicture*>(&tile->picture());
        if (picture != nullptr && picture->view()) views.push_back(picture->view());
    }
    return views;
}

}  // namespace

// Falls back to fresh game services when the locator has none, so services_ is never null and
// later calls use it unchecked. It is declared before surroundings_, which is built from it.
PlayBoard::PlayBoard(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      surroundings_(std::make_shared<SurroundingsArt>(services_, managers.dataManager())) {
    pictures::PieceArt::Options options;
    options.services = services_;
    options.dataManager = managers.dataManager();
    // Passed as a callable, so the art reads the board's time factor when it needs it.
    options.timeFactor = [] { return board::Board::TTDS; };
    options.surroundings = surroundings_;
    pieceArt_ = std::make_shared<pictures::PieceArt>(std::move(options));
    // Comes last because the board takes the finished art. The board also receives this object as
    // host; panel_ and script_ are already null here, so an early host call would find no panel
    // and do nothing.
    board_ = std::make_shared<board::Board>(servicesFor(managers, services_, pieceArt_, this));
}

PlayBoard::~PlayBoard() {
    // The board is shared through view() and may outlive this object, so it is ended while its
    // host still exists.
    destroy();
}

void PlayBoard::initialize(panel::GamePanel& panel, panel::IZorbelMessagingHandler& script) {
    // Both links are set before the board is initialized, so host calls made while it sets up
    // already reach the panel and script.
    panel_ = &panel;
    script_ = &script;
    pieceArt_->setTilesOverTutorialLayer(panel.tilesOverFUEUILayer().get());
    // Without a data manager the board is handed a null level.
    auto level = panel.dataManager() ? panel.dataManager()->currentLevelData() : nullptr;
    (void)board_->initialize(std::move(level));  // a refused level is logged by the board, which stays empty
}

void PlayBoard::onStartNewGame(bool longIntro) {
    // This guard recurs in the forwarding calls below: input, updates and tutorial requests that
    // arrive after destroy() are dropped instead of reaching an ended board.
    if (!destroyed_) board_->onStartNewGame(longIntro);
}

void PlayBoard::update(double now, double dt) {
    if (!destroyed_) board_->update(now, dt);
}

void PlayBoard::onInputDown(double x, double y) {
    if (!destroyed_) board_->onInputDown(x, y);
}

void PlayBoard::onInputMove(double x, double y) {
    if (!destroyed_) board_->onInputMove(x, y);
}

void PlayBoard::onInputUp(double x, double y) {
    if (!destroyed_) board_->onInputUp(x, y);
}

void PlayBoard::cancelDrag() {
    if (!destroyed_) board_->cancelDrag();
}

core::common::BigInt PlayBoard::processScoreBasedOnTiles() {
    return board_->processScoreBasedOnTiles();
}

// Moves four layers together although they measure y differently. Tile and glass layers take y
// itself, while frame and backing take its distance from the grid's own y: with gridY 100 and y
// 140, the first two go to 140 and the others to 40.
void PlayBoard::slideLayers(double y, double duration, double delay) {
    const auto& layers = board_->layers();
    const double offset = y - board_->gridProperties().gridY;
    const auto& tweens = services_->tweens();
    const auto slide = [&](const std::shared_ptr<platform::display::Sprite>& layer, double to) {
        // A layer that doesn't exist is skipped and the rest still move.
        if (!layer) return;
        // Without a tween engine the layer is placed at once, and duration and delay have no
        // effect.
        if (!tweens) {
            layer->y = to;
            return;
        }
        platform::tween::TweenVars vars;
        vars.delay = delay;
        vars.ease = platform::tween::Ease::QuartInOut;
        using platform::display::DisplayObject;
        tweens->to(layer, duration, {platform::tween::prop<&DisplayObject::y>(to)}, vars);
    };
    slide(layers.tileLayer, y);
    slide(layers.glassLayer, y);
    slide(surroundings_->frame(), offset);
    slide(surroundings_->backing(), offset);
}

void PlayBoard::tweenBoardToPositionY(double y, double duration, double delay) {
    if (!destroyed_) slideLayers(y, duration, delay);
}

void PlayBoard::onGameEnd() {
    if (destroyed_) return;
    // Sliding to gridY makes the offset 0, which undoes any earlier shift of frame and backing.
    // The slide is requested before the board starts its own ending.
    slideLayers(board_->gridProperties().gridY, 0.7, 0.1);
    board_->onGameEnd();
}

void PlayBoard::onFUENextButtonClicked(platform::display::Event& event) {
    if (destroyed_) return;
    // The typed lookup yields null when the event carries other data, so the step is read only
    // after the check below.
    const auto* step = event.dataAs<events::FueNextButtonData>();
    if (step == nullptr) {
        core::common::Logger::log("Board: " + std::string(events::GameEvent::FUE_NEXT_BUTTON_CLICKED) +
                                  " is refused: its data is not of the form of its type");
        return;
    }
    board_->onFUENextButtonClicked(step->currentFUESection, step->currentFUEStep);
}

std::vector<std::shared_ptr<platform::display::DisplayObject>> PlayBoard::getAllColoredTilesAsAnArray() const {
    if (destroyed_) return {};
    // The board returns tiles; the panel gets only display objects, without those tiles that have
    // no picture view.
    return viewsOf(board_->getAllColoredTilesAsAnArray());
}

void PlayBoard::FUELogic_forceSweetMoveTileToDrag() {
    if (!destroyed_) board_->FUELogic_forceSweetMoveTileToDrag();
}

void PlayBoard::FUE_calloutSweetMoveTiles(bool doShowBorder, bool doMoveTilesToOverFUELayer, bool doCallOutOtherTile) {
    if (!destroyed_) board_->FUE_calloutSweetMoveTiles(doShowBorder, doMoveTilesToOverFUELayer, doCallOutOtherTile);
}

void PlayBoard::FUE_moveTileAtOverFUELayer(std::int32_t col, std::int32_t row) {
    if (!destroyed_) board_->FUE_moveTileAtOverFUELayer(col, row);
}

void PlayBoard::FUE_returnAllTilesToTheirDepthLayer() {
    if (!destroyed_) board_->FUE_returnAllTilesToTheirDepthLayer();
}

void PlayBoard::FUE_removeAllTileCalloutBorders() {
    if (!destroyed_) board_->FUE_removeAllTileCalloutBorders();
}

void PlayBoard::FUE_removeAllTileCalloutHighlights() {
    if (!destroyed_) board_->FUE_removeAllTileCalloutHighlights();
}

void PlayBoard::destroy() {
    if (destroyed_) return;
    // Set first, so a call that comes back in while the board is ending returns early.
    destroyed_ = true;
    // The panel and script links are still set here, so host calls the board makes while ending
    // can reach them; they are cleared afterwards. The board pointer itself is kept, because the
    // geometry getters go on reading through it.
    board_->destroy();
    panel_ = nullptr;
    script_ = nullptr;
}

void PlayBoard::onSetTileDragging() {
    // Host calls test the pointer instead of destroyed_, which also covers the time before
    // initialize().
    if (panel_ != nullptr) panel_->onSetTileDragging();
}

void PlayBoard::onMergingSequenceFinish(bool didAnyTilesMerge) {
    if (panel_ != nullptr) panel_->onMergingSequenceFinish(didAnyTilesMerge);
}

void PlayBoard::onMamaMatch() {
    if (panel_ != nullptr) panel_->onMamaMatch();
}

void PlayBoard::onUndoLastMove() {
    if (panel_ != nullptr) panel_->onUndoLastMove();
}

int PlayBoard::movesRemaining() const {
    // Needs both a panel and its data manager; if either is absent the count is 0, which a caller
    // can't tell from a level with no moves left.
    return panel_ != nullptr && panel_->dataManager() ? panel_->dataManager()->numMovesLeft() : 0;
}

void PlayBoard::showBlockedSwap(std::string_view reason) {
    // The HUD is checked separately from the panel, since a panel may have none; the message is
    // then dropped.
    if (panel_ != nullptr && panel_->gameUI()) panel_->gameUI()->showBlockedSwap(reason);
}

void PlayBoard::showReleaseToUndo() {
    if (panel_ != nullptr && panel_->gameUI()) panel_->gameUI()->showReleaseToUndo();
}

void PlayBoard::hideReleaseToUndo() {
    if (panel_ != nullptr && panel_->gameUI()) panel_->gameUI()->hideReleaseToUndo();
}

void PlayBoard::setUndoButtonEnabled(bool enabled) {
    if (panel_ != nullptr && panel_->gameUI()) panel_->gameUI()->setUndoEnabled(enabled);
}

platform::display::EventDispatcher* PlayBoard::tutorialOverlay() {
    // The same object as overlay(), seen through its event dispatcher base. The caller borrows it
    // and must allow for null.
    return overlay();
}

void PlayBoard::liftAboveScrim(const std::vector<pieces::Tile*>& tiles) {
    // Tiles without a picture view are left out before the script sees the list.
    if (script_ != nullptr) script_->addDisplayObjects(viewsOf(tiles), false);
}

bool PlayBoard::doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const {
    return script_ != nullptr && script_->doUndoMoveIfNotAllColoredTilesHaveBeenTouched();
}

int PlayBoard::calculateNumUnmovedRelevantTiles(const std::vector<pieces::Tile*>& tiles) const {
    return script_ != nullptr ? script_->calculateNumUnmovedRelevantTiles(tiles) : 0;
}

platform::display::EventDispatcher* PlayBoard::tutorialScript() {
    return script_;
}

// Looked up from the panel on every call and never stored, so a replaced or removed overlay is
// noticed at the next call. The pointer is borrowed and meant for immediate use.
panel::IFUEUI* PlayBoard::overlay() const {
    return panel_ != nullptr ? panel_->fueUI().get() : nullptr;
}

void PlayBoard::onSetTileDraggingOverlay(const pieces::Tile* /*dragged*/) {}

void PlayBoard::onForcedTileMoved(bool isForcedTileInRightSpot) {
    // This and the following overlay calls look the overlay up once and skip the call when it is
    // null, so the board can report drags in levels without a tutorial.
    if (auto* fue = overlay()) fue->onForcedTileMoved(isForcedTileInRightSpot);
}

void PlayBoard::redrawForcedTileDragPath() {
    if (auto* fue = overlay()) fue->redrawForcedTileDragPath();
}

void PlayBoard::removeForcedTileDragPath() {
    if (auto* fue = overlay()) fue->removeForcedTileDragPath();
}

void PlayBoard::onReleaseTileDragging() {
    if (auto* fue = overlay()) fue->onReleaseTileDragging();
}

void PlayBoard::onReleaseForcedTileDraggingInCorrectPlace() {
    if (auto* fue = overlay()) fue->onReleaseForcedTileDraggingInCorrectPlace();
}

const board::SweetMove* PlayBoard::currentSweetMove() const {
    const auto* fue = overlay();
    // Null covers two cases, no overlay and an overlay with no move in progress.
    return fue != nullptr ? fue->currentSweetMove() : nullptr;
}

int PlayBoard::currentFUESection() const {
    const auto* fue = overlay();
    return fue != nullptr ? fue->currentFUESection() : 0;
}

void PlayBoard::showCalloutArrowAtTile(const pieces::Tile* tile) {
    // The tile is passed on as given, with no null check here.
    if (auto* fue = overlay()) fue->showCalloutArrowAtTile(tile);
}

void PlayBoard::offsetCalloutArrow(int xOffset, int yOffset, double rotation) {
    if (auto* fue = overlay()) fue->offsetCalloutArrow(xOffset, yOffset, rotation);
}

}  // namespace puzzle::engine::adapters
