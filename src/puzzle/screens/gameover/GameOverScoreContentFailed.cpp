/*
 * Shows one localized failure message in place of the score, reusing the base's fade() and
 * destroyed state. initialize() picks the text by the level's challenge type and does not call the
 * base version, so no frame, score or count-up exists here.
 */
#include "puzzle/screens/gameover/GameOverScoreContentFailed.hpp"

#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/gameover/Labels.hpp"

namespace puzzle::screens::gameover {

void GameOverScoreContentFailed::initialize() {
    std::string kind;
    if (const auto& dm = managers_.dataManager()) {
        if (const auto level = dm->currentLevelData()) kind = level->challengeType();
    }
    if (const auto& texts = managers_.localizationManager()) {
        // The amount is defined before localText() reads the message, because the label gets its
        // string only once. For "clearHigh" with a count of 3, "AMT" becomes "3" and the key is
        // "dailyChallenge_fail_clearHigh".
        if (kind == "clearHigh") texts->defineSubstitution("AMT", std::to_string(counts_.notOverGoalThreshold));
        if (kind == "clearLow") texts->defineSubstitution("AMT", std::to_string(counts_.notUnderGoalThreshold));
    }
    message_ = makeLabel(300, 100, localText(managers_, "dailyChallenge_fail_" + kind, true),
                         constants::FontTypes::BOOK, 25, 0xFFFFFF);
    message_->y = 20;
    message_->alpha = 0;
    addChild(message_);
}

void GameOverScoreContentFailed::appear() {
    if (isDestroyed()) return;
    visible = true;
    fade(message_, 1, 1.25, 0.5);
}

void GameOverScoreContentFailed::disappear() {
    if (isDestroyed()) return;
    fade(message_, 0, 0.3, 0);
}

void GameOverScoreContentFailed::destroy() {
    // The base kills fades on its own labels only, so the message's fade is ended here first.
    if (message_ && tweens_) tweens_->killTweensOf(message_.get());
    GameOverScoreContent::destroy();
}

}  // namespace puzzle::screens::gameover
