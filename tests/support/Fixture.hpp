// A small level file for the game-data tests: four stages and the daily entry, two tutorials, three daily kinds.
#pragma once

#include <string>

namespace puzzledata_test {

/// Numbers with leading zeros are decimal ("018" is 18, "010000" is 10000).
inline const std::string kFixtureLevels = R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <!-- sections are taken by position, whatever their names -->
  <First>
    <Level playerFacingName="egg">
      <NumMovesAllowed>018</NumMovesAllowed>
      <TargetScoreToUnlockNextStage>010000</TargetScoreToUnlockNextStage>
    </Level>
    <Level playerFacingName="caterpillar">
      <NumMovesAllowed>20</NumMovesAllowed>
      <TargetScoreToUnlockNextStage>300000</TargetScoreToUnlockNextStage>
    </Level>
    <!-- a comment between levels is no level -->
    <Level playerFacingName="chrysalis">
      <TargetScoreToUnlockNextStage>250000</TargetScoreToUnlockNextStage>
    </Level>
    <Level playerFacingName="soliva">
      <TargetScoreToUnlockNextStage>20000000</TargetScoreToUnlockNextStage>
    </Level>
    <Level playerFacingName="flight"/>
  </First>
  <Second>
    <Level>
      <FUELevelID>1</FUELevelID>
      <GoalCriteria><Score>1000</Score></GoalCriteria>
    </Level>
    <Level><FUELevelID>2</FUELevelID></Level>
  </Second>
  <Third>
    <Level type="highScore">
      <NumMovesAllowed>10</NumMovesAllowed>
      <ThresholdValueStringForGoals>1000-5000</ThresholdValueStringForGoals>
      <GoalCriteria><TotalScoreHigher/></GoalCriteria>
    </Level>
    <Level type="lowScore">
      <ScoreSystem>subtract</ScoreSystem>
      <StartingTotalScore>1000</StartingTotalScore>
      <ThresholdValueStringForGoals>500</ThresholdValueStringForGoals>
      <GoalCriteria><TotalScoreLower/></GoalCriteria>
    </Level>
    <Level type="clearHigh">
      <TreasureValueBase>250</TreasureValueBase>
      <TreasureBonusValueChainMultiplier>3</TreasureBonusValueChainMultiplier>
      <GoalCriteria><AllTilesScoreHigher/></GoalCriteria>
    </Level>
  </Third>
</data>
)";

/// The fixture with a single daily level of the given kind and score system (every day picks it).
inline std::string singleDailyLevels(const std::string& kind, const std::string& scoreSystem,
                                     const std::string& goal = "") {
    // The cut points are found by plain text search, which relies on each Third tag occurring
    // exactly once in the fixture. Renaming that section there means changing both searches here.
    const auto daily = kFixtureLevels.find("<Third>");
    const auto end = kFixtureLevels.find("</Third>");
    // The arguments go into the XML unescaped. That lets goal be a whole element, such as
    // <TotalScoreLower/>, but kind and scoreSystem must not contain markup characters. The
    // starting score is 1000 whatever the score system, and no move limit or threshold is written,
    // so a test of those needs another level text.
    std::string level = "<Level type=\"" + kind + "\"><ScoreSystem>" + scoreSystem +
                        "</ScoreSystem><StartingTotalScore>1000</StartingTotalScore><GoalCriteria>" + goal +
                        "</GoalCriteria></Level>";
    // The text before the daily section, with its stages and tutorials, is kept as it is. The
    // opening tag is written again because the first cut stops just before it; the closing tag
    // isn't, because the second cut begins with it. The three original daily levels between the
    // cuts fall away, leaving one.
    return kFixtureLevels.substr(0, daily) + "<Third>" + level + kFixtureLevels.substr(end);
}

}  // namespace puzzledata_test
