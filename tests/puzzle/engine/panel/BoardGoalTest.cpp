// The goal test asked without arguments while the game panel plays a real board: it reads that board's counts and
// threshold, decides what the level end keeps, and stops reading the board when the panel is destroyed.
#include <gtest/gtest.h>

#include "puzzle/data/GoalCriteria.hpp"
#include "support/PanelWorld.hpp"

namespace gamepanel_test {
namespace {

/// A level file whose first stage has the goal threshold 100 and the given goal and pieces.
std::string levelFileWith(const std::string& goal, const std::string& layout, const std::string& tiles) {
    const std::string filler = "<Level><GridLayout>12\n21</GridLayout></Level>";
    return "<data><Stages><Level playerFacingName=\"egg\"><NumMovesAllowed>5</NumMovesAllowed>"
           "<ThresholdValueStringForGoals>100</ThresholdValueStringForGoals><GoalCriteria>" +
           goal + "</GoalCriteria><GridLayout>" + layout + "</GridLayout><SpecificTiles>" + tiles +
           "</SpecificTiles></Level>" + filler +
           "<Level playerFacingName=\"flight\"/></Stages><Tutorials/><DailyChallenges><Level><GridLayout>12\n21"
           "</GridLayout></Level></DailyChallenges></data>";
}

/// One coloured tile on a colourless board: the score of the level in play is its value.
std::string oneTile(int value) {
    return "<Tile col=\"1\" row=\"1\" color=\"1\" generation=\"" + std::to_string(value) + "\"/>";
}

/// Two coloured tiles of different colours, apart, on a colourless board.
std::string twoTiles(int first, int second) {
    return "<Tile col=\"0\" row=\"0\" color=\"1\" generation=\"" + std::to_string(first) +
           "\"/><Tile col=\"2\" row=\"2\" color=\"2\" generation=\"" + std::to_string(second) + "\"/>";
}

TEST(BoardGoal, EachConditionIsJudgedOnTheBoardInPlay) {
    constexpr const char* kSand = "ooo\nooo\nooo";
    struct Case {
        const char* name;
        std::string goal;
        std::string layout;
        std::string tiles;
        bool met;
    };
    const std::vector<Case> cases = {
        {"score reached", "<_nScore>500</_nScore>", kSand, oneTile(500), true},
        {"score short", "<_nScore>500</_nScore>", kSand, oneTile(499), false},
        {"total above the threshold", "<TotalScoreHigher/>", kSand, oneTile(101), true},
        {"total at the threshold", "<TotalScoreHigher/>", kSand, oneTile(100), false},
        {"total at most the threshold", "<TotalScoreLower/>", kSand, oneTile(100), true},
        {"total above it", "<TotalScoreLower/>", kSand, oneTile(101), false},
        {"every tile at least the threshold", "<AllTilesScoreHigher/>", kSand, twoTiles(100, 250), true},
        {"one tile below it", "<AllTilesScoreHigher/>", kSand, twoTiles(99, 250), false},
        {"every tile below the threshold", "<AllTilesScoreLower/>", kSand, twoTiles(99, 50), true},
        {"one tile at it", "<AllTilesScoreLower/>", kSand, twoTiles(100, 50), false},
        {"no wall", "<ClearWalls/>", kSand, "", true},
        {"a wall left", "<ClearWalls/>", "ooo\noxo\nooo", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelWorld world(levelFileWith(c.goal, c.layout, c.tiles));
        auto& panel = world.openWithArt("Stage", 0, 3);
        world.run(4500);
        const auto& goals = world.dm().goalCriteria();
        ASSERT_TRUE(goals->hasBoardStateSource());
        ASSERT_EQ(panel.board()->gridProperties().thresholdValueForGoals.toString(), "100");
        EXPECT_EQ(goals->didMeetCriteria(), c.met);

        // The level end keeps the round only when the goal is met.
        world.useUpMoves();
        panel.onMergingSequenceFinish(false);
        ASSERT_EQ(panel.gameState(), GamePanel::STATE_GAME_OVER);
        EXPECT_EQ(world.dm().currentLevelData()->numCumulativeRoundsPlayed(), c.met ? 1 : 0);
        const auto ends = world.analytics->calls.back();
        EXPECT_EQ(ends.what, "end");
        EXPECT_EQ(ends.endState,
                  c.met ? services::analytics::EndState::Succeeded : services::analytics::EndState::Failed);

        world.panel->destroy();
        EXPECT_FALSE(goals->hasBoardStateSource());
        world.panel.reset();
    }
}

TEST(BoardGoal, ThePanelReadsTheBoardFromItsOpeningAndAClosedPanelLeavesALaterOnesSource) {
    PanelWorld world(levelFileWith("<AllTilesScoreHigher/>", "ooo\nooo\nooo", twoTiles(20, 250)));
    auto& first = world.openWithArt("Stage", 0, 3);
    const auto& goals = world.dm().goalCriteria();
    EXPECT_FALSE(goals->didMeetCriteria()) << "read from the board right after its build";
    // A second panel takes the test over; the first one's destroy leaves the second one's source in place.
    auto earlier = world.panel;
    auto& second = world.openWithArt("Stage", 0, 3);
    ASSERT_NE(&first, &second);
    earlier->destroy();
    EXPECT_TRUE(goals->hasBoardStateSource());
    EXPECT_FALSE(goals->didMeetCriteria());
    world.panel->destroy();
    EXPECT_FALSE(goals->hasBoardStateSource());
    // Without a board nothing is counted.
    EXPECT_TRUE(goals->didMeetCriteria());
    world.panel.reset();
}

}  // namespace
}  // namespace gamepanel_test
