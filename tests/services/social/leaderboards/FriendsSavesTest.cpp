/*
 * Checks what a save sends and what it does to pages already loaded. Most tests first fill the
 * communicator's cache by loading a board and answering the recorded read by hand, then call
 * saveLeaderboard and look at the recorded save or the cached pages. That order matters, because
 * the value sent is the highest of the new score and the player's scores on the cached week and
 * all-time pages. The last tests work on LeaderboardData alone, raising the player's score and
 * comparing items.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LeaderboardsWorld.hpp"
#include "services/social/leaderboards/LeaderboardItemData.hpp"

namespace leaderboards_test {
namespace {

using Pages = std::vector<std::shared_ptr<LeaderboardData>>;

/// Caches the "egg" pages of the given frames: f1 1000, the player 990, f2 980 ("week": the player 500).
void cacheEggPages(World& world, FacebookLeaderboardCommunicator& communicator,
                   const std::vector<std::string>& frames) {
    for (const auto& frame : frames) {
        // Each load records a read, and that read's callback must run before the page exists in
        // the cache, where its key is the board id followed by the frame, such as eggweek.
        communicator.loadLeaderboardDataById("egg", nullptr, false, frame);
        Json answer = frame == "week" ? Json::array({row("f1", 1, 900), row("f2", 2, 800), row("me0", 3, 500)})
                                      : rows({"f1", "me0", "f2"});
        world.boards().reads.back().callback(reply(0, answer));
    }
}

TEST(FriendsSave, SendsTheBestOfTheScoreAndTheCachedPages) {
    struct Case {
        const char* name;
        std::vector<std::string> cached;
        double score;
        double sent;
    };
    // The maximum is taken over the score and the player's own values on the week and all pages:
    // 700 with 500 and 990 cached sends 990. The day page also holds 990, but 300 goes out
    // unchanged.
    const std::vector<Case> cases = {
        {"nothing cached", {}, 300, 300},
        {"below the cached all-time score", {"all"}, 300, 990},
        {"below the cached week score", {"week"}, 300, 500},
        {"between week and all-time", {"week", "all"}, 700, 990},
        {"above both", {"week", "all"}, 1200, 1200},
        {"day pages do not count", {"day"}, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& communicator = world.make(list({user("f1"), user("me0", true), user("f2")}));
        cacheEggPages(world, communicator, c.cached);
        communicator.saveLeaderboard("egg", c.score);
        ASSERT_EQ(world.boards().saves.size(), 1U);
        const auto& save = world.boards().saves[0];
        EXPECT_EQ(save.value, c.sent);
        EXPECT_EQ(save.gameKey, "soliva");
        EXPECT_EQ(save.division, "egg");
        EXPECT_TRUE(save.replace);
        EXPECT_TRUE(save.useCached);
        EXPECT_TRUE(save.prevent);
    }
}

TEST(FriendsSave, OwnRowPagesCountToo) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("me0", true)}));
    communicator.loadLeaderboardDataById("egg", nullptr, false, "all", 30, 0, false);
    // The reply holds the player's row and nobody else's, and that is enough to lift a save of 100
    // to 2500.
    world.boards().reads[0].callback(reply(0, Json::array({row("me0", 4, 2500)})));
    communicator.saveLeaderboard("egg", 100);
    EXPECT_EQ(world.boards().saves.at(0).value, 2500);
}

TEST(FriendsSave, AHigherScoreMovesThePlayerUpOnTheCachedPages) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("me0", true), user("f2")}));
    cacheEggPages(world, communicator, {"week", "all"});
    // The save stays unanswered, so the pages change at the call itself. They take the score
    // passed in, not the higher value that is sent: 850 lifts the week page from 500 to a place
    // between 900 and 800, although 990 goes to the platform.
    communicator.saveLeaderboard("egg", 850);
    EXPECT_EQ(uids(*communicator.cachedPage("eggweek")), (std::vector<std::string>{"f1", "me0", "f2"}));
    EXPECT_EQ(communicator.cachedPage("eggweek")->getMyScore(), 850);
    EXPECT_EQ(uids(*communicator.cachedPage("eggall")), (std::vector<std::string>{"f1", "me0", "f2"}));
    EXPECT_EQ(communicator.cachedPage("eggall")->getMyScore(), 990) << "a lower score changes nothing";
    communicator.saveLeaderboard("egg", 1100);
    EXPECT_EQ(uids(*communicator.cachedPage("eggall")), (std::vector<std::string>{"me0", "f1", "f2"}));
    EXPECT_EQ(communicator.cachedPage("eggall")->items[0]->rank(), 2) << "ranks stay";
}

TEST(FriendsSave, EachSaveEndsInOneOutcome) {
    struct Case {
        const char* name;
        ResultData answer;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"saved", reply(0), "saveCompleted"},
        {"refused", reply(503), "saveFailed"},
        {"no result", nullptr, "saveFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& communicator = world.make(list({user("me0", true)}));
        // Drops whatever make recorded, so that the count below covers the save alone.
        world.events.clear();
        communicator.saveLeaderboard("flight_2027_0_1", 10);
        world.boards().saves.at(0).callback(c.answer);
        ASSERT_EQ(world.events.size(), 1U);
        EXPECT_EQ(world.events[0], (Json{{"type", c.event}, {"data", {{"id", "flight_2027_0_1"}}}}));
    }
}

// NaN as the score asks for an item with no service data, the same state as an invitable filler on
// a page. The rank is 1 for each scored item, so any order must come from the score.
std::shared_ptr<services::social::leaderboards::LeaderboardItemData> item(const std::string& id, double score,
                                                                          bool mine = false) {
    auto result = std::make_shared<services::social::leaderboards::LeaderboardItemData>();
    result->parseSocialData(*user(id, mine));
    if (!std::isnan(score)) result->parseServiceData(row(id, 1, score));
    return result;
}

TEST(FriendsPageScore, UpdateMyScoreRaisesAndResortsOnly) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::tuple<std::string, double, bool>> rows;
        double score;
        std::vector<std::string> order;
        double myScore;
    };
    // 25 lands between 30 and 20, so me moves from third place to second; 5 is below the present
    // 10 and is ignored. A page without the player's row is left as it is, and getMyScore then
    // gives 0.
    const std::vector<Case> cases = {
        {"raised past two", {{"a", 30, false}, {"b", 20, false}, {"me", 10, true}}, 25, {"a", "me", "b"}, 25},
        {"raised to the top", {{"a", 30, false}, {"me", 10, true}}, 99, {"me", "a"}, 99},
        {"a lower score changes nothing", {{"a", 30, false}, {"me", 10, true}}, 5, {"a", "me"}, 10},
        {"fillers stay last",
         {{"a", 30, false}, {"me", 10, true}, {"x", none, false}, {"y", none, false}},
         50,
         {"me", "a", "x", "y"},
         50},
        {"no row of the player", {{"a", 30, false}, {"b", 20, false}}, 99, {"a", "b"}, 0},
        {"an empty page", {}, 99, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeaderboardData page;
        for (const auto& [id, score, mine] : c.rows) page.items.push_back(item(id, score, mine));
        page.updateMyScore(c.score);
        EXPECT_EQ(uids(page), c.order);
        EXPECT_EQ(page.getMyScore(), c.myScore);
    }
}

TEST(FriendsPageScore, SortByScoresPutsHigherFirstAndUnscoredLast) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The result reads like a comparator: negative puts the first item ahead. Even -5 goes before
    // an item without a score, and two unscored items count as equal, which gives NaN a defined
    // place that plain comparisons would not.
    EXPECT_LT(LeaderboardData::sortByScores(*item("a", 20), *item("b", 10)), 0);
    EXPECT_GT(LeaderboardData::sortByScores(*item("a", 10), *item("b", 20)), 0);
    EXPECT_EQ(LeaderboardData::sortByScores(*item("a", 10), *item("b", 10)), 0);
    EXPECT_LT(LeaderboardData::sortByScores(*item("a", -5), *item("b", none)), 0);
    EXPECT_EQ(LeaderboardData::sortByScores(*item("a", none), *item("b", none)), 0);
}

}  // namespace
}  // namespace leaderboards_test
