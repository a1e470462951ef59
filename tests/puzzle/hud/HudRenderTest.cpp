// The game screen drawn headless with the build's art: the HUD of each stage colour, at out of moves, and with the
// near-target and surpassed looks of the score.
#include <gtest/gtest.h>

#include "HudRenderWorld.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "support/GoldenImage.hpp"

namespace hud_test {
namespace {

using core::common::BigInt;

TEST(HudRender, TheHudOfEachStageColour) {
    struct Case {
        const char* type;
        int index;
        const char* golden;
    };
    for (const Case& c :
         {Case{"Stage", 0, "hud_colour0"}, Case{"Stage", 1, "hud_colour1"}, Case{"Stage", 2, "hud_colour2"},
          Case{"Stage", 3, "hud_colour3"}, Case{"DailyChallenge", -1, "hud_colour4"}}) {
        HudRenderWorld world;
        int index = c.index;
        if (index < 0) {
            const auto day = world.dm().levelsData()->dailyChallengeDatas().front();
            world.dm().setCurrentDailyChallengeData(day);
            index = day->levelDataIndex();
        }
        world.open(c.type, index);
        world.run(5);
        world.draw();
        EXPECT_TRUE(render_test::matchesGolden(world.canvas.surface(), c.golden)) << c.golden;
    }
}

TEST(HudRender, OutOfMovesTheHudMakesWayForTheBanner) {
    HudRenderWorld world;
    auto& panel = world.open("Stage", 1);
    world.run(5);
    // As the panel does when the offer of extra moves opens: the HUD goes, the board moves down to 245.
    world.dm().setNumMovesMade(world.dm().numMovesAllowed());
    world.hud().onOutOfMoves();
    panel.board()->tweenBoardToPositionY(245, 0.7, 0.1);
    world.run(1.5);
    world.draw();
    EXPECT_TRUE(render_test::matchesGolden(world.canvas.surface(), "hud_out_of_moves"));
}

TEST(HudRender, TheNearTargetAndSurpassedLooks) {
    struct Case {
        int score;
        int movesLeft;
        double after;
        const char* golden;
    };
    // Near the target, with three moves left: the score's gold at its height and the moves' warning.
    for (const Case& c : {Case{3150, 3, 1.4, "hud_near_target"}, Case{12345, 9, 2, "hud_surpassed"}}) {
        HudRenderWorld world;
        world.open("Stage", 0);
        world.run(5);
        world.dm().setNumMovesMade(world.dm().numMovesAllowed() - c.movesLeft);
        world.dm().setScore(BigInt(c.score));
        world.run(c.after);
        world.draw();
        EXPECT_TRUE(render_test::matchesGolden(world.canvas.surface(), c.golden)) << c.golden;
    }
}

}  // namespace
}  // namespace hud_test
