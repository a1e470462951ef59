// One level of the level file with its settings, its goal threshold and its saved record; shared by its holders.
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/common/BigInt.hpp"
#include "puzzle/data/LevelFileDescription.hpp"

namespace core::storage {
class IStorageManager;
}

namespace puzzle::data {

struct DataServices;

/// Made once per Level element and never copied: every holder of a level refers to the same object. The saved
/// fields are read at construction and change only through the operations below, which save at once.
class LevelData {
public:
    using BigInt = core::common::BigInt;

    /// Reads the fields, draws the threshold once with the runtime's unseeded random number, looks up the display
    /// name and loads the saved record. `document`, when given, is the document of `levelXML`, kept alive with it.
    /// The record is read from and saved to the services' store; the name comes from their texts.
    LevelData(std::string type, std::int32_t index, pugi::xml_node levelXML,
              std::shared_ptr<const pugi::xml_document> document, const DataServices& services);
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    [[nodiscard]] const std::string& type() const { return type_; }
    [[nodiscard]] std::int32_t index() const { return index_; }
    /// The element itself, for the readers of the data side; the board builder reads `description()`.
    [[nodiscard]] const pugi::xml_node& levelXML() const { return levelXML_; }
    /// What the element tells the board builder, read once at construction.
    [[nodiscard]] const LevelFileDescription& description() const { return description_; }
    [[nodiscard]] const std::string& challengeType() const { return challengeType_; }
    /// 4 for every daily level, else the index.
    [[nodiscard]] std::int32_t colorIndex() const;
    /// 0 = no move limit.
    [[nodiscard]] std::int32_t numMovesAllowed() const { return numMovesAllowed_; }
    [[nodiscard]] const std::string& scoreSystem() const { return scoreSystem_; }
    [[nodiscard]] const BigInt& startingTotalScore() const { return startingTotalScore_; }
    [[nodiscard]] const BigInt& targetScoreToUnlockNextStage() const { return targetScoreToUnlockNextStage_; }
    [[nodiscard]] const BigInt& treasureValueBase() const { return treasureValueBase_; }
    [[nodiscard]] std::int32_t treasureBonusValueChainMultiplier() const { return treasureBonusValueChainMultiplier_; }
    [[nodiscard]] const std::string& thresholdValueStringForGoals() const { return thresholdText_; }
    /// The value last drawn from the threshold text.
    [[nodiscard]] const BigInt& thresholdValueForGoals() const { return thresholdValueForGoals_; }
    /// The localized name; empty when the level has none or its key has no text.
    [[nodiscard]] const std::string& playerFacingName() const { return playerFacingName_; }

    [[nodiscard]] const BigInt& highScore() const { return highScore_; }
    [[nodiscard]] std::int32_t numCumulativeRoundsPlayed() const { return numCumulativeRoundsPlayed_; }
    [[nodiscard]] bool hasPlayerSeenStageUnlock() const { return hasPlayerSeenStageUnlock_; }

    /// Type followed by index: "Stage0", "Tutorial2".
    [[nodiscard]] std::string name() const;
    [[nodiscard]] bool isStage() const;
    [[nodiscard]] bool isTutorial() const;
    [[nodiscard]] bool isDailyChallenge() const;
    /// The score system is exactly "add": a higher score is the better one.
    [[nodiscard]] bool isScoreSystemPositive() const;
    [[nodiscard]] bool isUsingAlternateColors() const { return !isScoreSystemPositive(); }
    [[nodiscard]] bool shouldAllowUndo() const { return !isTutorial(); }
    /// The stage's game-services leaderboard id; "" for other levels.
    [[nodiscard]] std::string leaderboardName() const;
    /// "egg" ... "soliva", "combined" for a later stage, "flight" for daily levels, "" for tutorials.
    [[nodiscard]] std::string facebookLeaderboardName() const;

    /// Draws the threshold from the text with `randomizer` in [0, 1).
    void setThresholdValueForGoalsWithSeed(double randomizer);
    /// One more finished game, saved; the score is not looked at.
    void onGameEnded(const BigInt& score);
    /// Keeps the score as the best when it beats it ("add": higher, else lower) and saves it; an equal score
    /// changes and writes nothing.
    void saveHighScore(const BigInt& score);
    void onPlayerSeeStageUnlock();

    /// The threshold a text gives for `randomizer`: "" gives 0, "N" gives N, "LOW-HIGH" a multiple of the unit
    /// of LOW's trailing zeros from LOW to HIGH (cut to that unit). Text that is not of that form gives 0.
    [[nodiscard]] static BigInt drawThreshold(std::string_view text, double randomizer);

private:
    void loadRecord();

    std::string type_;
    std::int32_t index_;
    std::shared_ptr<core::storage::IStorageManager> storage_;
    std::shared_ptr<const pugi::xml_document> document_;
    pugi::xml_node levelXML_;
    LevelFileDescription description_;
    std::string challengeType_;
    std::int32_t numMovesAllowed_ = 0;
    std::string scoreSystem_;
    BigInt startingTotalScore_;
    BigInt targetScoreToUnlockNextStage_;
    BigInt treasureValueBase_;
    std::int32_t treasureBonusValueChainMultiplier_ = 0;
    std::string thresholdText_;
    BigInt thresholdValueForGoals_;
    std::string playerFacingName_;
    BigInt highScore_;
    std::int32_t numCumulativeRoundsPlayed_ = 0;
    bool hasPlayerSeenStageUnlock_ = false;
};

}  // namespace puzzle::data
