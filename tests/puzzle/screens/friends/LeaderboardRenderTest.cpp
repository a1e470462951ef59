// The stage leaderboard drawn headless with the build's atlas, frames and fonts over the intro: three friends
// (the player's row lit) on the all-time tab, and seven on the week tab with the scroll thumb.
#include <gtest/gtest.h>

#include "LeaderboardWorld.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace leaderboard_test {
namespace {

TEST(LeaderboardRender, ThreeFriendsOnAllTimeAndSevenOnTheWeek) {
    struct Case {
        const char* golden;
        int friends;
        bool week;
    };
    for (const Case& c : {Case{"stage_leaderboard_3_all", 3, false}, Case{"stage_leaderboard_7_week", 7, true}}) {
        SCOPED_TRACE(c.golden);
        render_test::Canvas canvas(480, 762);
        const std::string frame = c.week ? "week" : "all";
        LeaderboardWorld w(loggedIn({{.key = "chrysalis", .timeFrame = frame, .rows = friendsRows(c.friends, 1)}}),
                           &canvas.context());
        popup_test::ShippedFonts fonts(w.world.atlas);
        w.open("chrysalis");
        w.world.run(0.5);
        if (c.week) w.tapTimeFrame(1);
        w.world.run(2);
        ASSERT_EQ(w.rowNames().size(), static_cast<std::size_t>(c.friends));
        canvas.draw(*w.world.flow.root, 0x2E6B8F);
        EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), c.golden));
    }
}

}  // namespace
}  // namespace leaderboard_test
