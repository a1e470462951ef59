/*
 * Checks how the communicator turns a platform reply into the short friends page. Each test builds
 * a World with a chosen friends list, takes the communicator from make and calls buildPage
 * directly, so no board call or callback takes part. A reply row reaches the page when its login
 * matches a friend with a picture and its rank and value are usable. In the cases here a page
 * shows seven rows at most: the leaders, a window around a player who stands lower, and invitable
 * friends when too few people play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "LeaderboardsWorld.hpp"
#include "services/social/FacebookLeaderboardType.hpp"
#include "services/social/leaderboards/LeaderboardItemData.hpp"

namespace leaderboards_test {
namespace {

/// Friends f1..fN (with pictures unless listed in noPicture), the player standing in at `playerAt` (1-based;
/// 0: no player row), reply rows in that order.
struct PageCase {
    const char* name;
    int rowCount;
    int playerAt;
    std::vector<int> noPicture;
    std::vector<int> expected;  // row numbers on the page, in order
    // Index of the first row after a break in the page, or -1 without a break. With 3, rows 0 to 2
    // are the leaders and row 3 opens the window around the player.
    std::int32_t separator;
};

// The friends list and the reply both take their logins from here, so they match. For playerAt 3,
// the numbers 2, 3 and 4 give f2, me0 and f4.
std::string loginAt(int number, int playerAt) {
    return number == playerAt ? "me0" : "f" + std::to_string(number);
}

TEST(FriendsPage, BuildsSevenRowsAroundThePlayer) {
    // Up to the seventh kept row the player is already among the first seven and the page has no
    // break. From the eighth on it is three leaders plus four rows that end one below the player,
    // or at the last row if nobody is below: the player 10th of 12 gives 8 to 11, the player 8th
    // of 8 gives 5 to 8.
    const std::vector<PageCase> cases = {
        {"seven rows, player 7th", 7, 7, {}, {1, 2, 3, 4, 5, 6, 7}, -1},
        {"eight rows, player 8th (last)", 8, 8, {}, {1, 2, 3, 5, 6, 7, 8}, 3},
        {"nine rows, player 8th", 9, 8, {}, {1, 2, 3, 6, 7, 8, 9}, 3},
        {"twelve rows, player 10th", 12, 10, {}, {1, 2, 3, 8, 9, 10, 11}, 3},
        {"twelve rows without the player", 12, 0, {}, {1, 2, 3, 4, 5, 6, 7}, -1},
        {"player 1st of ten", 10, 1, {}, {1, 2, 3, 4, 5, 6, 7}, -1},
        // Rows without a picture do not count: the player is 7th of the rows with one.
        {"two friends without a picture", 10, 9, {2, 4}, {1, 3, 5, 6, 7, 8, 9}, -1},
        {"one without a picture, player 8th of kept", 10, 9, {2}, {1, 3, 4, 7, 8, 9, 10}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<SocialUserData>> friends;
        std::vector<std::string> logins;
        for (int i = 1; i <= c.rowCount; ++i) {
            const bool picture = std::find(c.noPicture.begin(), c.noPicture.end(), i) == c.noPicture.end();
            friends.push_back(user(loginAt(i, c.playerAt), i == c.playerAt, picture));
            logins.push_back(loginAt(i, c.playerAt));
        }
        World world;
        auto& communicator = world.make(list(friends), list({invitable("t1"), invitable("t2")}));
        const auto page = communicator.buildPage(rows(logins));
        ASSERT_TRUE(page);
        std::vector<std::string> expected;
        for (int number : c.expected) expected.push_back(loginAt(number, c.playerAt));
        EXPECT_EQ(uids(*page), expected);
        EXPECT_EQ(page->separatorIndex, c.separator);
        // Indexes count the kept playing rows; ranks and scores are the reply's.
        for (const auto& item : page->items) {
            EXPECT_TRUE(item->isPlayApp());
            // The place in the reply is recovered from the uid, since page position and rank
            // differ after a break or a skipped row. In the last case page item 3 is f7, so the
            // rank is 7 and the score 1000 - 60 = 940.
            const auto number = std::find(logins.begin(), logins.end(), item->uid()) - logins.begin() + 1;
            EXPECT_EQ(item->rank(), number);
            EXPECT_EQ(item->score(), 1000.0 - 10.0 * static_cast<double>(number - 1));
            EXPECT_EQ(item->isMine(), item->uid() == "me0");
        }
    }
}

TEST(FriendsPage, IndexesCountOnlyRowsWithAPicture) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("f2", false, false), user("f3"), user("me0", true)}));
    const auto page = communicator.buildPage(rows({"f1", "f2", "f3", "me0"}));
    ASSERT_EQ(uids(*page), (std::vector<std::string>{"f1", "f3", "me0"}));
    EXPECT_EQ(page->items[0]->index(), 0);
    EXPECT_EQ(page->items[1]->index(), 1);
    EXPECT_EQ(page->items[2]->index(), 2);
    EXPECT_EQ(page->items[2]->fullName(), "Name me0");
    EXPECT_EQ(page->items[2]->picture(), "https://pics.test/me0.png");
}

TEST(FriendsPage, FewPlayersArePaddedWithRandomInvitableFriends) {
    std::vector<std::shared_ptr<SocialUserData>> invitables;
    for (int i = 0; i < 10; ++i) invitables.push_back(invitable("t" + std::to_string(i)));
    struct Case {
        const char* name;
        std::vector<double> randoms;
        std::vector<std::string> fillers;
    };
    // Four people play, so three of the seven places are free. A draw of r from n left takes the
    // entry at the whole part of r times n: 0.9999 of 10 gives index 9, then 0.9999 of 9 gives
    // index 8 of what remains, which is t8.
    const std::vector<Case> cases = {
        {"always the first left", {0.0}, {"t0", "t1", "t2"}},
        {"always the last left", {0.9999}, {"t9", "t8", "t7"}},
        // 0.5 of 10 is the 6th, then 0.5 of the 9 left is t4 ... each drawn from those not yet drawn.
        {"the middle", {0.5}, {"t5", "t4", "t6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world(c.randoms);
        auto& communicator =
            world.make(list({user("f1"), user("f2"), user("me0", true), user("f3")}), list(invitables));
        const auto page = communicator.buildPage(rows({"f1", "f2", "me0", "f3"}));
        std::vector<std::string> expected = {"f1", "f2", "me0", "f3"};
        expected.insert(expected.end(), c.fillers.begin(), c.fillers.end());
        EXPECT_EQ(uids(*page), expected);
        EXPECT_EQ(page->separatorIndex, 4);
        for (std::size_t i = 4; i < page->items.size(); ++i) {
            EXPECT_FALSE(page->items[i]->isPlayApp());
            EXPECT_EQ(page->items[i]->rank(), 0);
            // A filler has no reply row and so no score. NaN does not compare equal even to
            // itself, which is why isnan is needed.
            EXPECT_TRUE(std::isnan(page->items[i]->score()));
        }
    }
}

TEST(FriendsPage, FillersAreDistinctAndLimitedByTheList) {
    World world({0.3, 0.7, 0.1, 0.9, 0.5});
    auto& communicator = world.make(list({user("me0", true)}), list({invitable("a"), invitable("b"), invitable("c")}));
    auto page = communicator.buildPage(rows({"me0"}));
    // One player and three invitable friends give four rows, not seven: the list runs out and
    // nobody is shown twice. The set ignores the order of the draws.
    ASSERT_EQ(page->items.size(), 4U);
    const std::set<std::string> fillers = {page->items[1]->uid(), page->items[2]->uid(), page->items[3]->uid()};
    EXPECT_EQ(fillers, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(page->separatorIndex, 1);

    World bare;
    // Without an invitable list the page keeps just the player, and the separator still stands at
    // 1, one past the last row.
    auto& alone = bare.make(list({user("me0", true)}));
    page = alone.buildPage(rows({"me0"}));
    EXPECT_EQ(uids(*page), std::vector<std::string>{"me0"});
    EXPECT_EQ(page->separatorIndex, 1);
}

TEST(FriendsPage, RowsThatAreNotUsableAreSkipped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry breaks one thing, so a wrongly accepted row points at its cause. The rank has to
    // be a number that fits 32 bits and the value a finite number; a text such as "5" is not
    // converted.
    const std::vector<std::pair<const char*, Json>> bad = {
        {"not an object", Json::array({"f1", 1, 5})},
        {"no Login", Json{{"Rank", 1}, {"Value", 5}}},
        {"Login a number", Json{{"Login", 1}, {"Rank", 1}, {"Value", 5}}},
        {"no Rank", Json{{"Login", "f1"}, {"Value", 5}}},
        {"Rank a text", Json{{"Login", "f1"}, {"Rank", "1"}, {"Value", 5}}},
        {"Rank beyond 32 bits", Json{{"Login", "f1"}, {"Rank", 1e12}, {"Value", 5}}},
        {"Rank not finite", Json{{"Login", "f1"}, {"Rank", inf}, {"Value", 5}}},
        {"no Value", Json{{"Login", "f1"}, {"Rank", 1}}},
        {"Value a text", Json{{"Login", "f1"}, {"Rank", 1}, {"Value", "5"}}},
        {"Value null", Json{{"Login", "f1"}, {"Rank", 1}, {"Value", nullptr}}},
        {"Value not a number", Json{{"Login", "f1"}, {"Rank", 1}, {"Value", nan}}},
        {"Value infinite", Json{{"Login", "f1"}, {"Rank", 1}, {"Value", -inf}}},
        {"an unknown login", Json{{"Login", "stranger"}, {"Rank", 1}, {"Value", 5}}},
    };
    for (const auto& [name, badRow] : bad) {
        SCOPED_TRACE(name);
        World world;
        auto& communicator = world.make(list({user("f1"), user("me0", true)}));
        // The usable row comes second with rank 2, so its index 0 shows that a skipped row takes
        // no index and that reading goes on after it.
        const auto page = communicator.buildPage(Json::array({badRow, row("me0", 2, 3)}));
        EXPECT_EQ(uids(*page), std::vector<std::string>{"me0"});
        EXPECT_EQ(page->items[0]->index(), 0);
    }
    World world;
    auto& communicator = world.make(list({user("me0", true)}));
    EXPECT_TRUE(communicator.buildPage(Json{{"Login", "me0"}})->items.empty()) << "a Result that is no list";
}

TEST(FriendsPage, ReadsAtMostFiveHundredRows) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("me0", true)}));
    Json reply = Json::array();
    for (int i = 0; i < 500; ++i) reply.push_back(row("stranger", i + 1, 1000));
    reply.push_back(row("me0", 501, 1));
    EXPECT_TRUE(communicator.buildPage(reply)->items.empty());
    // Strangers never reach the page but count towards the limit. Removing one moves the player's
    // row from place 501 to 500, the last one read, which pins the limit from both sides.
    reply.erase(reply.begin());
    EXPECT_EQ(uids(*communicator.buildPage(reply)), std::vector<std::string>{"me0"});
}

TEST(FriendsPage, InvitableFriendsAreNamedByTheirToken) {
    services::social::leaderboards::LeaderboardItemData item;
    item.parseSocialData(*invitable("tok"));
    EXPECT_EQ(item.uid(), "tok");
    EXPECT_EQ(item.fullName(), "Invite tok");
    EXPECT_FALSE(item.isPlayApp());
    EXPECT_FALSE(item.isMine());
    // Filling the same item again must replace uid and isMine, with nothing left of the invite
    // token.
    item.parseSocialData(*user("42", true));
    EXPECT_EQ(item.uid(), "42");
    EXPECT_TRUE(item.isMine());
}

TEST(FriendsBoardVocabulary, KeysAndFrames) {
    using services::social::FacebookLeaderboardType;
    EXPECT_EQ(FacebookLeaderboardType::PAGE_SIZE, 30);
    EXPECT_EQ(FacebookLeaderboardType::getLeaderboardName("Stage", 2), FacebookLeaderboardType::TYPE_CHRYSALIS);
    EXPECT_EQ(FacebookLeaderboardType::getLeaderboardName("Stage", 9), FacebookLeaderboardType::TYPE_COMBINED);
    EXPECT_EQ(FacebookLeaderboardType::getLeaderboardName("DailyChallenge", 0), FacebookLeaderboardType::TYPE_FLIGHT);
}

}  // namespace
}  // namespace leaderboards_test
