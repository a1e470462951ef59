// The daily leaderboard drawn headless with the build's atlas, movies and fonts: a short board of the day before
// (three playing friends, the player's row lit, two invitable fillers left out) with its message.
#include <gtest/gtest.h>

#include "LeaderboardWorld.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace daily_test {
namespace {

using puzzledata_test::ScopedTimeZone;

TEST(DailyLeaderboardRender, AShortBoardOfTheDayBefore) {
    ScopedTimeZone zone{"UTC"};
    render_test::Canvas canvas(480, 762);
    LeaderboardWorld w(loggedIn({boardPage("flight_20261231", 3, 2)}), &canvas.context());
    ShippedFonts fonts(w.world.atlas);
    ASSERT_NE(w.open(1), nullptr);
    w.run(2.0);
    ASSERT_EQ(w.view().dataProvider()->size(), 3u);
    canvas.draw(*w.world.stage, 0x1A0F40);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "daily_leaderboard"));
}

}  // namespace
}  // namespace daily_test
