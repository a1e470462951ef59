// The hub of the game's data: the catalogue, the player record, the current level and day, the level in play,
// the end-of-level counting, the progress questions, the unsubmitted scores and the tile textures.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "puzzle/data/DataServices.hpp"

namespace platform::display {
class Texture;
}

namespace puzzle::data {

class DailyChallengeData;
class GoalCriteria;
class LevelData;
class LevelsData;
class PlayerData;

/// Sends "scoreChanged" and "numMovesMadeChanged" on itself (no data, not bubbling) on every write of the score
/// and of the moves made. Owns the catalogue, the player record and the goal conditions for the run and shares
/// them, and the tile textures, with its callers. Hands its services to every record it makes; the goal
/// conditions refer back to it weakly (so it is made shared).
class DataManager : public platform::display::EventDispatcher, public std::enable_shared_from_this<DataManager> {
public:
    using BigInt = core::common::BigInt;
    using TexturePtr = std::shared_ptr<platform::display::Texture>;

    static constexpr std::string_view SCORE_CHANGED = "scoreChanged";
    static constexpr std::string_view NUM_MOVES_MADE_CHANGED = "numMovesMadeChanged";

    /// A stage score on its way to the game-services leaderboard, taken when it is sent: its answer updates
    /// the slot of that stage, whatever level is current by then.
    struct ScoreSubmission {
        std::string levelType;
        std::int32_t levelIndex = -1;
        BigInt score;
    };

    explicit DataManager(DataServices services = {});
    ~DataManager() override;

    /// Makes the catalogue (from the services' level file), then the player record; selects stage 0; puts the
    /// level state and the counters back; makes the goal conditions; the first time only, looks up the tile
    /// textures in the services' atlas. Throws LevelFileError when the level file cannot be read.
    void initialize();

    // Level selection.
    void setCurrentLevelData(std::string_view levelType, std::int32_t levelIndex);
    /// The level selected; looked up again when none is held.
    [[nodiscard]] std::shared_ptr<LevelData> currentLevelData();
    [[nodiscard]] const std::string& currentLevelType() const { return currentLevelType_; }
    [[nodiscard]] std::int32_t currentLevelIndex() const { return currentLevelIndex_; }
    [[nodiscard]] const std::shared_ptr<DailyChallengeData>& currentDailyChallengeData() const {
        return currentDailyChallengeData_;
    }
    void setCurrentDailyChallengeData(std::shared_ptr<DailyChallengeData> day) {
        currentDailyChallengeData_ = std::move(day);
    }

    [[nodiscard]] const std::shared_ptr<LevelsData>& levelsData() const { return levelsData_; }
    [[nodiscard]] const std::shared_ptr<PlayerData>& playerData() const { return playerData_; }
    [[nodiscard]] const std::shared_ptr<GoalCriteria>& goalCriteria() const { return goalCriteria_; }
    [[nodiscard]] const DataServices& services() const { return services_; }

    // The level in play.
    /// Start of a level: counters, walls, score (with its events) and pause back to 0; no new best.
    void onResetGame();
    /// End of a level: counted in the player record (saved); with the goal met, counted and saved by the level.
    void onGameEnded();
    [[nodiscard]] const BigInt& score() const { return score_; }
    /// Stores the score, runs the new-best test, then sends "scoreChanged".
    void setScore(const BigInt& score);
    [[nodiscard]] std::int32_t numMovesMade() const { return numMovesMade_; }
    /// Stores the count, then sends "numMovesMadeChanged".
    void setNumMovesMade(std::int32_t value);
    [[nodiscard]] std::int32_t numMovesAllowed() const { return numMovesAllowed_; }
    void setNumMovesAllowed(std::int32_t value) { numMovesAllowed_ = value; }
    [[nodiscard]] std::int32_t numMovesLeft() const { return numMovesAllowed_ - numMovesMade_; }
    /// Characters of the score's decimal text.
    [[nodiscard]] std::int32_t numScoreDigits() const;
    [[nodiscard]] bool isNewHighScore() const { return isNewHighScore_; }
    [[nodiscard]] std::int32_t fueLevelID() const { return fueLevelID_; }
    void setFueLevelID(std::int32_t value) { fueLevelID_ = value; }
    [[nodiscard]] bool isFUELevel() const { return fueLevelID_ != -1; }
    [[nodiscard]] std::int32_t mamaMatchesMade() const { return mamaMatchesMade_; }
    void setMamaMatchesMade(std::int32_t value) { mamaMatchesMade_ = value; }
    [[nodiscard]] std::int32_t numDestructibleWallsLeft() const { return numDestructibleWallsLeft_; }
    void setNumDestructibleWallsLeft(std::int32_t value) { numDestructibleWallsLeft_ = value; }
    [[nodiscard]] std::int32_t numTotalDestructibleWalls() const { return numTotalDestructibleWalls_; }
    void setNumTotalDestructibleWalls(std::int32_t value) { numTotalDestructibleWalls_ = value; }
    [[nodiscard]] const BigInt& highestTileValueOnTheBoard() const { return highestTileValueOnTheBoard_; }
    void setHighestTileValueOnTheBoard(const BigInt& value) { highestTileValueOnTheBoard_ = value.clone(); }
    [[nodiscard]] bool isGamePaused() const { return isGamePaused_; }
    void setIsGamePaused(bool value) { isGamePaused_ = value; }
    [[nodiscard]] bool hasSeenCrossPromoPopup() const { return hasSeenCrossPromoPopup_; }
    void setHasSeenCrossPromoPopup(bool value) { hasSeenCrossPromoPopup_ = value; }
    [[nodiscard]] std::int32_t numBullySpeechBubblesAppeared() const { return numBullySpeechBubblesAppeared_; }
    [[nodiscard]] std::int32_t previousLevelIndex() const { return previousLevelIndex_; }
    void setPreviousLevelIndex(std::int32_t value) { previousLevelIndex_ = value; }
    [[nodiscard]] const std::string& previousLevelType() const { return previousLevelType_; }
    void setPreviousLevelType(std::string value) { previousLevelType_ = std::move(value); }
    [[nodiscard]] bool isReplay() const { return isReplay_; }
    void setIsReplay(bool value) { isReplay_ = value; }

    // Progress questions, on the stored bests as they are now.
    [[nodiscard]] bool isPlayerGoalBestScore();
    [[nodiscard]] std::int32_t justUnlockedStageIndex() const;
    [[nodiscard]] bool isPlayerCloseToBeatingHighScore();
    [[nodiscard]] bool hasPlayerUnlockedExtraMoves() const;
    [[nodiscard]] bool shouldOfferExtraMoves();

    // Scores for the game-services leaderboards.
    /// A stage: the larger of the score and its unsubmitted slot; any other level: the score.
    [[nodiscard]] BigInt getHighScoreToSubmit();
    /// The current level and getHighScoreToSubmit(), taken now.
    [[nodiscard]] ScoreSubmission makeScoreSubmission();
    /// A current stage's score to submit goes into the slot of `levelIndex` (-1: the current level's) and the
    /// record is saved; nothing for other levels.
    void saveUnsubmittedHighScore(std::int32_t levelIndex = -1);
    /// A current stage's slot of `levelIndex` (-1: the current level's) goes back to "0", saved.
    void resetUnsubmittedHighScore(std::int32_t levelIndex = -1);
    /// A submission that failed: its stage's slot keeps the larger of the slot and the submitted score, saved.
    void saveUnsubmittedHighScore(const ScoreSubmission& submission);
    /// A submission that arrived: its stage's slot goes back to "0" unless a larger score waits there, saved.
    void resetUnsubmittedHighScore(const ScoreSubmission& submission);
    /// Raises every slot to its stage's stored best where that is larger; does not save.
    void syncUnsubmittedHighScores();

    // Tile textures, looked up once on the first initialize().
    /// The fill of a tile of size 1 to 4 (a size 2 or 4 tile is vertical or horizontal); null otherwise.
    [[nodiscard]] TexturePtr getTileFillTexture(std::int32_t size, bool isVertical, bool isMovable,
                                                std::int32_t color) const;
    /// The back of a tile's grid shape (width and height in cells, halved above size 3); null without one.
    [[nodiscard]] TexturePtr getTileBackTexture(std::int32_t gridWidth, std::int32_t gridHeight,
                                                std::int32_t size) const;

private:
    static constexpr std::size_t kShapes = 6;
    static constexpr std::size_t kImmovableColors = 4;

    void lookUpTileTextures();
    /// The target of the current level: its best when isPlayerGoalBestScore, else its unlock target.
    [[nodiscard]] BigInt currentTarget();
    /// The unsubmitted score of a stage index; none for an index without a slot.
    [[nodiscard]] std::optional<BigInt> slotValue(std::int32_t levelIndex) const;
    /// Writes the slot (an index with one) and saves the player record.
    void setSlot(std::int32_t levelIndex, const BigInt& value);
    [[nodiscard]] bool isCurrentStage();

    DataServices services_;
    std::shared_ptr<LevelsData> levelsData_;
    std::shared_ptr<PlayerData> playerData_;
    std::shared_ptr<GoalCriteria> goalCriteria_;
    std::string currentLevelType_ = "Stage";
    std::int32_t currentLevelIndex_ = 0;
    std::shared_ptr<LevelData> currentLevelData_;
    std::shared_ptr<DailyChallengeData> currentDailyChallengeData_;
    std::int32_t previousLevelIndex_ = -1;
    std::string previousLevelType_;
    bool isReplay_ = false;
    std::int32_t fueLevelID_ = -1;
    BigInt score_;
    std::int32_t numMovesMade_ = 0;
    std::int32_t numMovesAllowed_ = 0;
    bool isNewHighScore_ = false;
    std::int32_t mamaMatchesMade_ = 0;
    std::int32_t numDestructibleWallsLeft_ = 0;
    std::int32_t numTotalDestructibleWalls_ = 0;
    BigInt highestTileValueOnTheBoard_;
    bool isGamePaused_ = false;
    bool hasSeenCrossPromoPopup_ = false;
    std::int32_t numBullySpeechBubblesAppeared_ = 0;

    bool texturesLookedUp_ = false;
    std::array<TexturePtr, kShapes> movableFills_{};
    std::array<std::array<TexturePtr, kShapes>, kImmovableColors> immovableFills_{};
    /// By grid shape: 1x1, 1x2, 2x1, 2x2.
    std::array<TexturePtr, 4> backs_{};
};

}  // namespace puzzle::data
