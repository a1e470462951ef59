// The daily levels that show every obstacle, played to their last move by a greedy player on the real board:
// each is playable and is won on a fair share of seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "support/EngineWorld.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelsData.hpp"

namespace engine_test {
namespace {

// The levels are found by position, as the last five of the daily list. A daily level appended
// after them moves this window.
constexpr std::size_t kObstacleLevels = 5;
constexpr int kSeeds = 10;
// Draws per round, not valid moves: a draw that hits no movable tile, or whose move does not
// count, is used up as well.
constexpr int kCandidates = 16;

std::string packagedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Passes the counts of the board as it stands now, so it can be asked in the middle of a trial
// move. The state is filled by position: the tiles not over the threshold come before those not
// under it.
bool goalMet(EngineWorld& w) {
    const auto& stats = w.board->boardStats();
    const puzzle::data::GoalBoardState state{w.board->gridProperties().thresholdValueForGoals,
                                             stats.numTilesNotOverGoalThreshold, stats.numTilesNotUnderGoalThreshold,
                                             stats.numWalls};
    return w.dm->goalCriteria()->didMeetCriteria(w.dm->score(), state);
}

/// Higher is better for the level's kind; a met goal above all.
double worth(EngineWorld& w, const std::string& kind) {
    // Tiles that still miss the goal weigh 100 points each, and walls 1000. For "clearHigh", 3
    // such tiles with score 250 give -50, while 2 with score 180 give -20, so the second is
    // preferred despite its lower score. Any kind not named here is ranked by score and walls.
    const auto& stats = w.board->boardStats();
    const double score = w.dm->score().toNumber();
    double value = 0;
    if (kind == "lowScore") {
        value = -score;
    } else if (kind == "clearHigh") {
        value = -100.0 * stats.numTilesNotOverGoalThreshold + score;
    } else if (kind == "clearLow") {
        value = -100.0 * stats.numTilesNotUnderGoalThreshold - score;
    } else {
        value = score - 1000.0 * stats.numWalls;
    }
    return (goalMet(w) ? 1e12 : 0) + value;
}

TEST(NewLevelsPlayTest, EveryObstacleLevelIsWonOnAFairShareOfSeeds) {
    EngineWorld w(EngineWorld::FileLevel{packagedLevelFile(), "Stage", 0}, 1);
    const auto& pool = w.dm->levelsData()->dailyChallengeLevelDatas();
    ASSERT_GE(pool.size(), kObstacleLevels);
    // One generator runs through all levels and seeds, so a change to one level's play also
    // changes the draws of the levels after it.
    std::mt19937 random(99);
    // The assertion on the pool size keeps this unsigned subtraction from wrapping around.
    for (std::size_t i = pool.size() - kObstacleLevels; i < pool.size(); ++i) {
        const auto& level = pool[i];
        const std::string kind = level->challengeType();
        int wins = 0;
        std::string scores;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            // Set before the level is built below. The standard does not fix how this distribution
            // computes its values, so the wins can differ between standard libraries.
            level->setThresholdValueForGoalsWithSeed(std::uniform_real_distribution<double>(0, 1)(random));
            w.useLevel(level->type(), level->index(), seed * 104729);
            ASSERT_FALSE(w.refusal) << i << ": " << *w.refusal;
            w.start();
            const int allowed = level->numMovesAllowed();
            // A round can end without a counted move when no candidate works. The guard bounds the
            // rounds, so with 20 moves allowed the player gives up after 80, and the check of the
            // move count below then fails.
            for (int guard = 0; w.dm->numMovesMade() < allowed && guard < allowed * 4; ++guard) {
                const auto& props = w.board->gridProperties();
                double best = -1e300;
                std::array<int, 4> chosen{-1, 0, 0, 0};
                for (int k = 0; k < kCandidates; ++k) {
                    const int col = static_cast<int>(random() % static_cast<unsigned>(props.cols));
                    const int row = static_cast<int>(random() % static_cast<unsigned>(props.rows));
                    const Tile* t = w.at(col, row);
                    if (t == nullptr || !t->isMovable()) continue;
                    static constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
                    const auto dir = kDirections[random() % 4];
                    const int moves = w.dm->numMovesMade();
                    w.move(col, row, dir[0], dir[1]);
                    // The move did not count, so there is nothing to judge or to take back.
                    if (w.dm->numMovesMade() == moves) continue;
                    const double value = worth(w, kind);
                    if (!w.board->isUndoAvailable()) {
                        // The trial cannot be undone, so it becomes the move of this round. The
                        // first entry is negative, which keeps the line after the loop from
                        // playing another.
                        chosen = {-2, 0, 0, 0};  // a mama match stands
                        break;
                    }
                    // Each candidate must start from the same board, and the outer loop relies on
                    // the undo to take the move off the count again. The best one is played once
                    // more after the loop.
                    w.board->undoLastMove();
                    if (value > best) {
                        best = value;
                        chosen = {col, row, dir[0], dir[1]};
                    }
                }
                if (chosen[0] >= 0) w.move(chosen[0], chosen[1], chosen[2], chosen[3]);
            }
            EXPECT_EQ(w.dm->numMovesMade(), allowed) << "daily " << i << " seed " << seed;
            wins += goalMet(w) ? 1 : 0;
            scores += w.dm->score().toString() + "/" + w.board->gridProperties().thresholdValueForGoals.toString() +
                      (goalMet(w) ? "+ " : "- ");
        }
        std::printf("daily %zu (%s): won %d of %d: %s\n", i, kind.c_str(), wins, kSeeds, scores.c_str());
        // With 10 seeds the integer division asks for at least 2 wins.
        EXPECT_GE(wins, kSeeds / 4) << "daily " << i << " (" << kind << ")";
    }
}

}  // namespace
}  // namespace engine_test
