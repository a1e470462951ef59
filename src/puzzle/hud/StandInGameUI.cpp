/*
 * Writes the score and the moves left into two centred text fields and rewrites them whenever the
 * data manager reports a change. initialize() creates the fields and subscribes, onStartNewGame()
 * refits them to the board's width, and destroy() undoes both. The text updates skip a missing
 * field or data manager, so they do nothing before initialize() or after destroy().
 */
#include "puzzle/hud/StandInGameUI.hpp"

#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::hud {

namespace {

// The text getters return references, so the missing-field case needs a string that outlives the
// call.
const std::string kEmpty;

}  // namespace

void StandInGameUI::initialize(engine::panel::GamePanel& panel,
                               const std::shared_ptr<platform::display::Sprite>& hudLayer) {
    data_ = panel.dataManager();
    panel_ = &panel;
    const int width = static_cast<int>(width_);
    score_ = std::make_shared<core::ui::text::VelTextField>(width, 60, "", constants::FontTypes::MEDIUM, 40, 0xFFFFFF);
    moves_ = std::make_shared<core::ui::text::VelTextField>(width, 36, "", constants::FontTypes::BOOK, 24, 0xFFFFFF);
    for (const auto& field : {score_, moves_}) {
        field->setAutoScale(true);
        field->setHAlign("center");
        field->touchable = false;
    }
    // The constants mark the middle of each line, so half the field's height comes off: 40 - 30 =
    // 10 here and 86 - 18 = 68 for the moves.
    score_->y = SCORE_Y - 30;
    moves_->y = MOVES_Y - 18;
    hudLayer->addChild(score_);
    hudLayer->addChild(moves_);
    if (data_) {
        listeners_.add(data_->subscribe(
            data::DataManager::SCORE_CHANGED, [this](platform::display::Event&) { updateScoreText(); }, this));
        listeners_.add(data_->subscribe(
            data::DataManager::NUM_MOVES_MADE_CHANGED, [this](platform::display::Event&) { updateMovesText(); }, this));
    }
    updateScoreText();
    updateMovesText();
}

// Without a panel or a board the width keeps its last value, 480 at first.
void StandInGameUI::onStartNewGame(bool /*longIntro*/) {
    // The grid's size is known once the board has built the level.
    if (panel_ != nullptr && panel_->board()) width_ = panel_->board()->gridWidthWithMargins();
    for (const auto& field : {score_, moves_})
        if (field) field->setWidth(width_);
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
    // A level with no move limit shows a blank line, not a count.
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
    // Stands only when the data manager is gone; otherwise the next call replaces it at once.
    setMovesText(0);
    updateMovesText();
}

const std::string& StandInGameUI::scoreText() const {
    return score_ ? score_->text() : kEmpty;
}

const std::string& StandInGameUI::movesText() const {
    return moves_ ? moves_->text() : kEmpty;
}

void StandInGameUI::destroy() {
    // The listeners capture this object, so they go before the fields they write to.
    listeners_.clear();
    data_.reset();
    panel_ = nullptr;
    if (score_) score_->removeFromParent(true);
    if (moves_) moves_->removeFromParent(true);
    score_.reset();
    moves_.reset();
}

}  // namespace puzzle::hud
