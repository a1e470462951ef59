/*
 * Composes the line that tells the player which score to aim for, from the current level, the
 * running score and the localized texts. getText() picks the wording by the kind of level: a stage
 * gets a label and a number, a daily challenge a note with the amount substituted into it, and
 * other levels an empty string. The two lookup helpers turn a missing text or a thrown
 * std::exception into a fallback, so the caller still gets a string.
 */
#include "puzzle/hud/TargetScoreText.hpp"

#include <exception>

#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "puzzle/constants/DailyChallengeTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::hud {

using core::common::BigInt;
using puzzle::constants::DailyChallengeTypes;
using puzzle::utils::GameUtility;

std::string TargetScoreText::textOf(core::localization::ILocalizationManager& localization, std::string_view key,
                                    bool doSubstitutions) {
    try {
        return localization.getString(key, {}, doSubstitutions).value_or(std::string());
    } catch (const std::exception& error) {
        core::common::Logger::log("HUD: no text for", key, error.what());
        return {};
    }
}

// Unlike textOf(), this logs nothing on failure. A text that exists but is empty is returned as it
// is; only a missing one gives the comma.
std::string TargetScoreText::delimiterOf(core::localization::ILocalizationManager& localization) {
    try {
        if (auto text = localization.getString(DELIMITER_KEY, {}, true)) return *text;
    } catch (const std::exception&) {
        // The texts are not in yet: the plain separator.
    }
    return ",";
}

std::string TargetScoreText::getText(data::DataManager& dataManager,
                                     core::localization::ILocalizationManager& localization) {
    const auto level = dataManager.currentLevelData();
    if (!level) return {};
    const std::string delimiter = delimiterOf(localization);
    const BigInt& score = dataManager.score();

    if (level->isStage()) {
        if (dataManager.isPlayerGoalBestScore()) {
            const BigInt& best = level->highScore();
            // The line follows the score once it passes the best: with a best of 12,000 and a
            // score of 15,000 it reads 15,000.
            const BigInt& amount = BigInt::compare(score, best) > 0 ? score : best;
            return textOf(localization, HIGH_SCORE_KEY) + " " + GameUtility::addBigIntCommas(amount, delimiter);
        }
        return textOf(localization, FOR_NEXT_STAGE_KEY) + " " +
               GameUtility::addBigIntCommas(level->targetScoreToUnlockNextStage(), delimiter);
    }

    if (level->isDailyChallenge()) {
        const std::string& kind = level->challengeType();
        const auto& goals = dataManager.goalCriteria();
        // A level without goal criteria counts as met.
        const bool goalMet = !goals || goals->didMeetCriteria();
        std::string amount;
        if (goalMet) {
            // Without a day the score stands for the day's best.
            const auto& day = dataManager.currentDailyChallengeData();
            const BigInt& best = day ? day->highScore() : score;
            const int order = BigInt::compare(score, best);
            // With a score of 300 and a best of 500, a higher-is-better kind shows 500 and the two
            // low kinds show 300. Without a day both sides are the score, so either choice gives
            // the same number.
            if (DailyChallengeTypes::isHigherBetter(kind)) {
                amount = GameUtility::addBigIntCommas(order > 0 ? score : best, delimiter);
            } else if (kind == DailyChallengeTypes::CLEAR_LOW || kind == DailyChallengeTypes::LOW_SCORE) {
                amount = GameUtility::addBigIntCommas(order < 0 ? score : best, delimiter);
            } else {
                amount = "0";
            }
        } else {
            amount = GameUtility::addBigIntCommas(level->thresholdValueForGoals(), delimiter);
        }
        // Must come before the lookup below, which fills the tag in while it fetches the note.
        localization.defineSubstitution(AMOUNT_TAG, amount);
        const std::string key = std::string(DAILY_NOTE_PREFIX) + kind + "_" + (goalMet ? "complete" : "incomplete");
        return textOf(localization, key, true);
    }
    return {};
}

}  // namespace puzzle::hud
