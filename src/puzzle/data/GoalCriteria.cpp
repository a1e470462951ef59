/*
 * Holds the conditions of a level's goal and tests them against the score and the board.
 * setCriteria() has to run before didMeetCriteria() for the answer to reflect the level;
 * conditions that are set must all hold, and with none set the goal counts as met.
 */
#include "puzzle/data/GoalCriteria.hpp"

#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelFile.hpp"

namespace puzzle::data {

using core::common::BigInt;

void GoalCriteria::setCriteria(const LevelFileDescription::Goal& goal) {
    scoreRequired_ = goal.scoreRequired;
    isTotalScoreHigher_ = goal.isTotalScoreHigher;
    isTotalScoreLower_ = goal.isTotalScoreLower;
    areAllTilesScoreHigher_ = goal.areAllTilesScoreHigher;
    areAllTilesScoreLower_ = goal.areAllTilesScoreLower;
    doClearWalls_ = goal.doClearWalls;
}

void GoalCriteria::setCriteria(const std::vector<pugi::xml_node>& goalElements) {
    setCriteria(LevelFile::goalOf(goalElements));
}

bool GoalCriteria::didMeetCriteria() const {
    const auto dataManager = dataManager_.lock();
    if (!dataManager) return didMeetCriteria(BigInt(), GoalBoardState{});
    if (boardState_) return didMeetCriteria(dataManager->score(), boardState_());
    // Without a board callback only the threshold comes from the level; the tile and wall counts
    // keep their defaults.
    GoalBoardState board;
    if (const auto level = dataManager->currentLevelData())
        board.thresholdValueForGoals = level->thresholdValueForGoals();
    return didMeetCriteria(dataManager->score(), board);
}

bool GoalCriteria::didMeetCriteria(const BigInt& score, const GoalBoardState& board) const {
    // A required score of 0 or less switches this condition off.
    if (scoreRequired_ > 0 && !(score.toNumber() >= scoreRequired_)) return false;
    const int order = BigInt::compare(score, board.thresholdValueForGoals);
    // Higher is strict while lower accepts equality: with a threshold of 100, a score of 100 fails
    // this test but passes the next.
    if (isTotalScoreHigher_ && order <= 0) return false;
    if (isTotalScoreLower_ && order > 0) return false;
    if (areAllTilesScoreHigher_ && board.numTilesNotOverGoalThreshold != 0) return false;
    if (areAllTilesScoreLower_ && board.numTilesNotUnderGoalThreshold != 0) return false;
    if (doClearWalls_ && board.numWalls != 0) return false;
    return true;
}

}  // namespace puzzle::data
