// The game-over popup drawn headless with the build's atlas, frames and fonts over the ended stage: after a new
// best with the sign-in invitation, and the failed daily variant.
#include <gtest/gtest.h>

#include <functional>

#include "GameOverWorld.hpp"
#include "core/ui/text/VelBitmapFont.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelFileDescription.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace gameover_test {
namespace {

using assets_test::AssetRoot;
using puzzle::constants::FontTypes;

TEST(GameOverRender, ANewBestWithTheInvitationAndTheFailedDailyVariant) {
    // Each case builds its own world, so no score, goal or daily challenge carries over from one
    // to the next.
    struct Case {
        const char* golden;
        std::function<GameOverPopup&(GameOverWorld&)> end;
        bool goalMet;
    };
    const std::vector<Case> cases = {
        {"gameover_newbest",
         [](GameOverWorld& g) -> GameOverPopup& {
             g.stage(1)->onPlayerSeeStageUnlock();  // EXIT and REPLAY
             // 12345 beats the stored 9000, so end() saves the play as the new best before the
             // popup opens.
             return g.end({.score = 12345, .best = 9000});
         },
         true},
        {"gameover_daily_failed",
         [](GameOverWorld& g) -> GameOverPopup& {
             std::shared_ptr<puzzle::data::LevelData> daily;
             // The last match wins. With no match daily stays null, the expectation below reports
             // it without ending the test, and index 0 is used instead of reading through null.
             for (const auto& level : g.levels().dailyChallengeLevelDatas())
                 if (level->challengeType() == "highScore") daily = level;
             EXPECT_NE(daily, nullptr);
             g.dm().setCurrentDailyChallengeData(g.levels().todaysDailyChallenge());
             puzzle::data::LevelFileDescription::Goal goal;
             // The play scores 1 against the required 5000, which leaves the goal unmet.
             goal.scoreRequired = 5000;
             g.dm().goalCriteria()->setCriteria(goal);
             return g.end({.type = "DailyChallenge", .index = daily ? daily->index() : 0, .score = 1});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The canvas is declared before the world that draws through its context, so it is
        // destroyed after it.
        render_test::Canvas canvas(480, 762);
        GameOverWorld g(&canvas.context());
        popup_test::ShippedFonts fonts(g.w.atlas);
        auto& popup = c.end(g);
        // A mismatch ends the whole test here, and the remaining cases do not run.
        ASSERT_EQ(popup.goalMet(), c.goalMet);
        EXPECT_EQ(popup.leaderboard() != nullptr, c.goalMet);
        if (!c.goalMet) {
            EXPECT_EQ(popup.titleKey(), "dailyChallenge_fail_title");
            EXPECT_EQ(g.w.calls("custom").back(), "endDailyChallenge_lose");
        }
        // open() sets the clock to 0, so this time counts from the popup's opening.
        g.w.runTo(4);
        EXPECT_EQ(g.w.plays("PointsCountUp"), c.goalMet ? 1 : 0);
        canvas.draw(*g.w.flow.root, 0x2E6B8F);
        int lit = 0;
        // The colour given to draw has no byte above 0xA0 (0x2E, 0x6B, 0x8F), so bare background
        // adds nothing to the count.
        for (int y = 250; y < 520; ++y)
            for (int x = 120; x < 360; ++x) lit += (canvas.pixel(x, y) & 0xFF) > 0xA0 ? 1 : 0;
        EXPECT_GT(lit, 500) << "the popup is drawn";
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), c.golden));
    }
}

}  // namespace
}  // namespace gameover_test
