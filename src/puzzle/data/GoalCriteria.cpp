#include "puzzle/data/GoalCriteria.hpp"

#include <cstring>

#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelFile.hpp"

namespace puzzle::data {

using core::common::BigInt;

void GoalCriteria::setCriteria(const std::vector<pugi::xml_node>& goalElements) {
    scoreRequired_ = 0;
    isTotalScoreHigher_ = isTotalScoreLower_ = false;
    areAllTilesScoreHigher_ = areAllTilesScoreLower_ = false;
    doClearWalls_ = false;
    for (const auto& goal : goalElements) {
        const char* name = goal.name();
        if (std::strcmp(name, "_nScore") == 0) {
            scoreRequired_ = LevelFile::numberField(goal.parent(), "_nScore", 0);
        } else if (std::strcmp(name, "TotalScoreHigher") == 0) {
            isTotalScoreHigher_ = true;
        } else if (std::strcmp(name, "TotalScoreLower") == 0) {
            isTotalScoreLower_ = true;
        } else if (std::strcmp(name, "AllTilesScoreHigher") == 0) {
            areAllTilesScoreHigher_ = true;
        } else if (std::strcmp(name, "AllTilesScoreLower") == 0) {
            areAllTilesScoreLower_ = true;
        } else if (std::strcmp(name, "ClearWalls") == 0) {
            doClearWalls_ = true;
        }
    }
}

bool GoalCriteria::didMeetCriteria() const {
    const auto dataManager = dataManager_.lock();
    if (!dataManager) return didMeetCriteria(BigInt(), GoalBoardState{});
    if (boardState_) return didMeetCriteria(dataManager->score(), boardState_());
    GoalBoardState board;
    if (const auto level = dataManager->currentLevelData())
        board.thresholdValueForGoals = level->thresholdValueForGoals();
    return didMeetCriteria(dataManager->score(), board);
}

bool GoalCriteria::didMeetCriteria(const BigInt& score, const GoalBoardState& board) const {
    if (scoreRequired_ > 0 && !(score.toNumber() >= scoreRequired_)) return false;
    const int order = BigInt::compare(score, board.thresholdValueForGoals);
    if (isTotalScoreHigher_ && order <= 0) return false;
    if (isTotalScoreLower_ && order > 0) return false;
    if (areAllTilesScoreHigher_ && board.numTilesNotOverGoalThreshold != 0) return false;
    if (areAllTilesScoreLower_ && board.numTilesNotUnderGoalThreshold != 0) return false;
    if (doClearWalls_ && board.numWalls != 0) return false;
    return true;
}

}  // namespace puzzle::data
