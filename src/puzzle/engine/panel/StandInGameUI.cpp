/*
 * Shows score and moves as two text fields on the layer lent by the panel and refreshes them from
 * the data manager's change events. The panel's board should exist before initialize(), because
 * the width is taken from its grid. Before initialize() and after destroy() the field pointers are
 * null, so the text and visibility calls do nothing.
 */
#include "puzzle/engine/panel/StandInGameUI.hpp"

#include "core/game/CommonManagers.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::engine::panel {

namespace {

// Lets scoreText() and movesText() return a reference even when there is no field; a local string
// would dangle.
const std::string kEmpty;

}  // namespace

// The listeners capture `this`, so they must go even when destroy() was never called.
StandInGameUI::~StandInGameUI() {
    stopListening();
}

void StandInGameUI::initialize(GamePanel& panel, const std::shared_ptr<platform::display::Sprite>& hudLayer) {
    if (auto* managers = core::game::CommonManagers::instance()) data_ = managers->dataManager();
    if (panel.board()) width_ = panel.board()->gridWidthWithMargins();
    const int width = static_cast<int>(width_);
    score_ = std::make_shared<core::ui::text::VelTextField>(width, 44, "", constants::FontTypes::MEDIUM, 40, 0xFFFFFF);
    moves_ = std::make_shared<core::ui::text::VelTextField>(width, 28, "", constants::FontTypes::BOOK, 24, 0xFFFFFF);
    // Takes off half the field's height of 44, so SCORE_Y marks its vertical centre; the moves
    // field does the same with 14 of 28.
    score_->y = SCORE_Y - 22;
    moves_->y = MOVES_Y - 14;
    hudLayer->addChild(score_);
    hudLayer->addChild(moves_);
    if (data_) {
        scoreListener_ = data_->addEventListener(
            data::DataManager::SCORE_CHANGED, [this](platform::display::Event&) { updateScoreText(); }, this);
        movesListener_ = data_->addEventListener(
            data::DataManager::NUM_MOVES_MADE_CHANGED, [this](platform::display::Event&) { updateMovesText(); }, this);
    }
    // The fields start empty, so the current values are written now instead of at the next change.
    updateScoreText();
    updateMovesText();
}

double StandInGameUI::movesUIX() const {
    return width_ * 0.5;
}

void StandInGameUI::updateScoreText() {
    if (!score_ || !data_) return;
    score_->setText(utils::GameUtility::addBigIntCommas(data_->score()));
}

void StandInGameUI::updateMovesText() {
    if (!moves_ || !data_) return;
    // A level without a move limit shows a blank field, not a count.
    if (data_->numMovesAllowed() <= 0) {
        moves_->setText("");
        return;
    }
    setMovesText(data_->numMovesLeft());
}

void StandInGameUI::setMovesText(std::int32_t moves) {
    if (!moves_) return;
    moves_->setText(std::to_string(moves) + (moves == 1 ? " move" : " moves"));
}

void StandInGameUI::onOutOfMoves() {
    if (moves_) moves_->visible = false;
}

void StandInGameUI::onExtraMovesGranted() {
    if (moves_) moves_->visible = true;
    // This 0 remains only when there is no data manager; otherwise the next call replaces it with
    // the moves left, or with a blank.
    setMovesText(0);
    updateMovesText();
}

const std::string& StandInGameUI::scoreText() const {
    return score_ ? score_->text() : kEmpty;
}

const std::string& StandInGameUI::movesText() const {
    return moves_ ? moves_->text() : kEmpty;
}

void StandInGameUI::stopListening() {
    if (data_) {
        data_->removeEventListener(scoreListener_);
        data_->removeEventListener(movesListener_);
    }
    scoreListener_ = movesListener_ = 0;
}

void StandInGameUI::destroy() {
    // Must precede the reset of `data_`, which is needed to remove the listeners.
    stopListening();
    data_.reset();
    if (score_) score_->removeFromParent(true);
    if (moves_) moves_->removeFromParent(true);
    score_.reset();
    moves_.reset();
}

}  // namespace puzzle::engine::panel
