// The goal conditions of the level being played, refilled at every level build, and the test of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <vector>

#include "core/common/BigInt.hpp"
#include "puzzle/data/LevelFileDescription.hpp"

namespace puzzle::data {

class DataManager;

/// What the board reports for the goal test: the level's goal threshold and its tile and wall counts.
struct GoalBoardState {
    core::common::BigInt thresholdValueForGoals;
    /// Coloured tiles below the threshold.
    std::int32_t numTilesNotOverGoalThreshold = 0;
    /// Coloured tiles at or above the threshold.
    std::int32_t numTilesNotUnderGoalThreshold = 0;
    /// Destructible walls left.
    std::int32_t numWalls = 0;
};

/// One object for the run, made by the data manager, which it refers to weakly.
class GoalCriteria {
public:
    using BoardStateSource = std::function<GoalBoardState()>;

    GoalCriteria() = default;
    /// The test without arguments reads the score and the level of `dataManager`.
    explicit GoalCriteria(std::weak_ptr<DataManager> dataManager) : dataManager_(std::move(dataManager)) {}

    /// Refills every condition from the goal of the level being built.
    void setCriteria(const LevelFileDescription::Goal& goal);
    /// The same from the children of a GoalCriteria element (empty: none), read by the level file's reader.
    void setCriteria(const std::vector<pugi::xml_node>& goalElements);

    [[nodiscard]] double scoreRequired() const { return scoreRequired_; }
    [[nodiscard]] bool isTotalScoreHigher() const { return isTotalScoreHigher_; }
    [[nodiscard]] bool isTotalScoreLower() const { return isTotalScoreLower_; }
    [[nodiscard]] bool areAllTilesScoreHigher() const { return areAllTilesScoreHigher_; }
    [[nodiscard]] bool areAllTilesScoreLower() const { return areAllTilesScoreLower_; }
    [[nodiscard]] bool doClearWalls() const { return doClearWalls_; }

    /// The game screen's board reports through this while the screen is open; `owner` is the screen, which
    /// clears it when it closes. A later source replaces an earlier one.
    void setBoardStateSource(BoardStateSource source, const void* owner) {
        boardState_ = std::move(source);
        boardStateOwner_ = owner;
    }
    /// Drops the source when `owner` set it; another owner's source stays.
    void clearBoardStateSource(const void* owner) {
        if (owner != boardStateOwner_) return;
        boardState_ = nullptr;
        boardStateOwner_ = nullptr;
    }
    [[nodiscard]] bool hasBoardStateSource() const { return static_cast<bool>(boardState_); }
    /// The board's report now; none without a source.
    [[nodiscard]] std::optional<GoalBoardState> boardState() const {
        if (!boardState_) return std::nullopt;
        return boardState_();
    }

    /// The test with the score of the level in play (the data manager's) and the board's report; without a board,
    /// the current level's threshold and no tiles or walls; without a data manager, a score of 0 and no board.
    [[nodiscard]] bool didMeetCriteria() const;
    /// True unless a present condition fails, tested in order: required score, total above or at most the
    /// threshold, no tile below or none at or above the threshold, no wall left.
    [[nodiscard]] bool didMeetCriteria(const core::common::BigInt& score, const GoalBoardState& board) const;

private:
    double scoreRequired_ = 0;
    bool isTotalScoreHigher_ = false;
    bool isTotalScoreLower_ = false;
    bool areAllTilesScoreHigher_ = false;
    bool areAllTilesScoreLower_ = false;
    bool doClearWalls_ = false;
    BoardStateSource boardState_;
    const void* boardStateOwner_ = nullptr;
    std::weak_ptr<DataManager> dataManager_;
};

}  // namespace puzzle::data
