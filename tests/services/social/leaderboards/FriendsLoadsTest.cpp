/*
 * Drives a leaderboard communicator through a World whose boards record reads and saves instead of
 * answering them. A test starts a load, inspects the recorded request, then plays the server by
 * calling that request's callback with a reply, so the test alone decides when and in which order
 * answers arrive. Pages delivered to handlers collect in vectors, where a null entry means an
 * answer without a page, and world.events holds the notifications raised on the way. Creating the
 * communicator may already raise an event, so indexes into world.events count from there.
 */
#include <gtest/gtest.h>

#include "LeaderboardsWorld.hpp"

namespace leaderboards_test {
namespace {

using Pages = std::vector<std::shared_ptr<LeaderboardData>>;

// The player is put last on purpose, so a request that starts with "me0" proves the communicator
// moved that entry to the front. The result holds count + 1 entries: friendsThenMe(31) gives f1 to
// f31 and then me0, 32 in all.
std::vector<std::shared_ptr<SocialUserData>> friendsThenMe(int count) {
    std::vector<std::shared_ptr<SocialUserData>> friends;
    for (int i = 1; i <= count; ++i) friends.push_back(user("f" + std::to_string(i)));
    friends.push_back(user("me0", true));
    return friends;
}

// The list is longer than the page, so the request has to be cut. With 32 entries and a page size
// of 30, the player takes one place and f1 to f29 the other 29; f30 and f31 are left out.
TEST(FriendsLoad, SendsThePlayerFirstThenFriendsUpToThePageSize) {
    World world;
    auto& communicator = world.make(list(friendsThenMe(31)));
    Pages got;
    communicator.loadLeaderboardDataById("egg", world.handler(got), false, "week", 30, 4);
    ASSERT_EQ(world.boards().reads.size(), 1U);
    const auto& read = world.boards().reads[0];
    EXPECT_EQ(read.gameKey, "soliva");
    EXPECT_EQ(read.division, "egg");
    EXPECT_EQ(read.frame, "week");
    EXPECT_EQ(read.pageSize, 30);
    EXPECT_EQ(read.pageNumber, 0);
    EXPECT_EQ(read.offset, 4);
    EXPECT_FALSE(read.useCached);
    EXPECT_FALSE(read.prevent);
    std::string expected = "me0";
    for (int i = 1; i <= 29; ++i) expected += ",f" + std::to_string(i);
    EXPECT_EQ(read.logins, expected);

    // The platform ranks the player last of 31: the page still carries the player's row.
    std::vector<std::string> ranked;
    // The reply ranks 30 rows with the player at the bottom. The delivered page keeps seven of
    // them: the top three (f1, f2, f3) and the last four (f27, f28, f29, me0), so rows from the
    // middle of the ranking are dropped.
    for (int i = 1; i <= 29; ++i) ranked.push_back("f" + std::to_string(i));
    ranked.push_back("me0");
    read.callback(reply(0, rows(ranked)));
    ASSERT_EQ(got.size(), 1U);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(uids(*got[0]), (std::vector<std::string>{"f1", "f2", "f3", "f27", "f28", "f29", "me0"}));
    EXPECT_EQ(got[0]->gameDivision, "egg");
    // The first event is the "initialized" one raised while the communicator was made with its
    // friends; the load adds the second.
    ASSERT_EQ(world.events.size(), 2U);
    EXPECT_EQ(world.events[1], (Json{{"type", "load_completed"}, {"data", {{"id", "egg"}, {"timeFrame", "week"}}}}));
}

// With three entries in the list the requested page size drops to 3, and the player is moved ahead
// of f1 while the friends keep their order. A null callback is accepted and the read is still
// sent. The call leaves the time frame out, which gives "all".
TEST(FriendsLoad, PageSizeFollowsAShortFriendsListAndTheBagsGameKey) {
    World world;
    world.params->setData("gameKey", "other");
    auto& communicator = world.make(list({user("f1"), user("me0", true), user("f2")}));
    communicator.loadLeaderboardDataById("combined", nullptr);
    ASSERT_EQ(world.boards().reads.size(), 1U);
    EXPECT_EQ(world.boards().reads[0].gameKey, "other");
    EXPECT_EQ(world.boards().reads[0].logins, "me0,f1,f2");
    EXPECT_EQ(world.boards().reads[0].pageSize, 3);
    EXPECT_EQ(world.boards().reads[0].frame, "all");
}

// The last argument, false, asks for the player's own row only. That mode sends one login but
// keeps the page size at 30, unlike a friends read, which shrinks it to the list. Both modes use
// the same board and time frame here, so a cache keyed by those two alone would mix their pages
// up.
TEST(FriendsLoad, OwnRowReadSendsOneLoginAndIsCachedApart) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("me0", true)}));
    Pages own;
    // Cached, with nothing cached yet: read at once, still the own row only.
    communicator.loadLeaderboardDataById("egg", world.handler(own), true, "all", 30, 0, false);
    EXPECT_TRUE(own.empty());
    ASSERT_EQ(world.boards().reads.size(), 1U);
    EXPECT_EQ(world.boards().reads[0].logins, "me0");
    EXPECT_EQ(world.boards().reads[0].pageSize, 30);
    world.boards().reads[0].callback(reply(0, rows({"me0"})));
    ASSERT_EQ(own.size(), 1U);
    EXPECT_EQ(uids(*own[0]), std::vector<std::string>{"me0"});

    // A cached friends read is not answered with the own-row page: it reads friends.
    Pages friends;
    communicator.loadLeaderboardDataById("egg", world.handler(friends), true);
    EXPECT_TRUE(friends.empty());
    ASSERT_EQ(world.boards().reads.size(), 2U);
    EXPECT_EQ(world.boards().reads[1].logins, "me0,f1");
    world.boards().reads[1].callback(reply(0, rows({"f1", "me0"})));
    ASSERT_EQ(friends.size(), 1U);
    EXPECT_EQ(uids(*friends[0]), (std::vector<std::string>{"f1", "me0"}));

    // Nor the reverse: a cached own-row read gets the own page, not the friends one.
    Pages ownAgain;
    communicator.loadLeaderboardDataById("egg", world.handler(ownAgain), true, "all", 30, 0, false);
    ASSERT_EQ(ownAgain.size(), 1U);
    // Compares pointers, not contents: the handler gets the very page stored by the first own-row
    // read. The cached answer still starts a background read, which must also stay an own-row
    // read.
    EXPECT_EQ(ownAgain[0], own[0]);
    EXPECT_EQ(world.boards().reads.back().logins, "me0");
}

// The friends list has no entry marked as the player, so the login has to come from the parameters
// instead.
TEST(FriendsLoad, OwnRowReadWithoutAnEntryOfThePlayerSendsTheBagsLogin) {
    World world;
    world.params->setData("login", "bagLogin");
    auto& communicator = world.make(list({user("f1")}));
    communicator.loadLeaderboardDataById("egg", nullptr, false, "all", 30, 0, false);
    ASSERT_EQ(world.boards().reads.size(), 1U);
    EXPECT_EQ(world.boards().reads[0].logins, "bagLogin");
}

// A cached read does two things: it answers from the cache inside the call, and it sends a new
// read whose reply only replaces the cached page. A caller therefore sees fresh rows one load
// later: second gets the old page, third the one with f2 on top.
TEST(FriendsLoad, CachedReadAnswersAtOnceAndRefreshesTheCache) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("f2"), user("me0", true)}));
    Pages first;
    communicator.loadLeaderboardDataById("egg", world.handler(first), true);
    ASSERT_EQ(world.boards().reads.size(), 1U);
    world.boards().reads[0].callback(reply(0, rows({"f1", "me0"})));
    ASSERT_EQ(first.size(), 1U);

    Pages second;
    communicator.loadLeaderboardDataById("egg", world.handler(second), true);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0], first[0]);
    ASSERT_EQ(world.boards().reads.size(), 2U) << "read again in the background";
    world.boards().reads[1].callback(reply(0, rows({"f2", "f1", "me0"})));
    EXPECT_EQ(second.size(), 1U) << "the background reply answers nobody";

    Pages third;
    communicator.loadLeaderboardDataById("egg", world.handler(third), true);
    ASSERT_EQ(third.size(), 1U);
    EXPECT_EQ(uids(*third[0]), (std::vector<std::string>{"f2", "f1", "me0"}));
}

// Callbacks wait by board and time frame, not by request. The first reply answers both waiting
// handlers with one shared page and empties the wait list. The second reply finds nobody waiting
// but still overwrites the cache, so the cached order ends as f1, me0 while both handlers saw me0,
// f1.
TEST(FriendsLoad, TwoLoadsBeforeTheReplyBothGetTheFirstReply) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("me0", true)}));
    Pages a;
    Pages b;
    communicator.loadLeaderboardDataById("egg", world.handler(a));
    communicator.loadLeaderboardDataById("egg", world.handler(b));
    ASSERT_EQ(world.boards().reads.size(), 2U);
    world.boards().reads[0].callback(reply(0, rows({"me0", "f1"})));
    world.boards().reads[1].callback(reply(0, rows({"f1", "me0"})));
    ASSERT_EQ(a.size(), 1U);
    ASSERT_EQ(b.size(), 1U);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(uids(*a[0]), (std::vector<std::string>{"me0", "f1"}));
    // The cache key is the board id followed by the time frame, "egg" + "all".
    EXPECT_EQ(uids(*communicator.cachedPage("eggall")), (std::vector<std::string>{"f1", "me0"}));
}

// Each case first fills the cache with a good page, then answers a second load without one. The
// handler must be called once with null, and the good page must survive. A success code without a
// result still counts as completed for the event, although the handler gets no page.
TEST(FriendsLoad, FailedRepliesAnswerTheirCallbacksWithNone) {
    struct Case {
        const char* name;
        ResultData answer;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"no result at all (a disabled service)", nullptr, "load_failed"},
        {"an error code", reply(503), "load_failed"},
        {"success without Result", reply(0), "load_completed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto& communicator = world.make(list({user("f1"), user("me0", true)}));
        Pages earlier;
        communicator.loadLeaderboardDataById("egg", world.handler(earlier), false, "week");
        world.boards().reads[0].callback(reply(0, rows({"f1", "me0"})));
        const auto cached = communicator.cachedPage("eggweek");
        ASSERT_TRUE(cached);

        Pages got;
        const auto handler = world.handler(got);
        communicator.loadLeaderboardDataById("egg", handler, false, "week");
        // Cleared after the load and before the reply, so the single event checked below can only
        // come from that reply.
        world.events.clear();
        world.boards().reads[1].callback(c.answer);
        ASSERT_EQ(got.size(), 1U);
        EXPECT_FALSE(got[0]);
        EXPECT_EQ(communicator.cachedPage("eggweek"), cached) << "the cached page stays";
        ASSERT_EQ(world.events.size(), 1U);
        EXPECT_EQ(world.events[0], (Json{{"type", c.event}, {"data", {{"id", "egg"}, {"timeFrame", "week"}}}}));

        // The callback was answered and forgotten: a later reply of that key does not call it again.
        communicator.loadLeaderboardDataById("egg", nullptr, false, "week");
        world.boards().reads[2].callback(reply(0, rows({"me0"})));
        EXPECT_EQ(got.size(), 1U);
    }
}

// Both modes answer with a null page inside the call, and no read is sent that could answer later.
TEST(FriendsLoad, AnEmptyBoardKeyAnswersNoneAtOnce) {
    World world;
    auto& communicator = world.make(list({user("me0", true)}));
    for (const bool cached : {false, true}) {
        Pages got;
        communicator.loadLeaderboardDataById("", world.handler(got), cached);
        ASSERT_EQ(got.size(), 1U);
        EXPECT_FALSE(got[0]);
    }
    EXPECT_TRUE(world.boards().reads.empty());
}

// One handler waits under two keys, and a single removal must take it off both. Removing it again,
// or removing a handler that was not passed to a load, must do no harm. The other handler on the
// "egg" key stays and is called once, although two replies arrive for that key.
TEST(FriendsLoad, RemovedCallbacksAreNotCalled) {
    World world;
    auto& communicator = world.make(list({user("f1"), user("me0", true)}));
    Pages kept;
    Pages removed;
    const auto keptHandler = world.handler(kept);
    const auto removedHandler = world.handler(removed);
    communicator.loadLeaderboardDataById("egg", removedHandler);
    communicator.loadLeaderboardDataById("egg", keptHandler);
    communicator.loadLeaderboardDataById("soliva", removedHandler, false, "week");
    communicator.removeLoadCallback(removedHandler);
    communicator.removeLoadCallback(removedHandler);
    communicator.removeLoadCallback(world.handler(removed));
    for (auto& read : world.boards().reads) read.callback(reply(0, rows({"me0"})));
    EXPECT_TRUE(removed.empty()) << "removed from both keys it waited on";
    EXPECT_EQ(kept.size(), 1U);
}

// Both handlers wait on one key, so a single reply answers them in turn. The first removes the
// second in the middle of that pass, and the removal must take effect at once; walking a copy of
// the list without checking again would still call the second.
TEST(FriendsLoad, ACallbackMayRemoveAnotherWaitingOneWhileAnswered) {
    World world;
    auto& communicator = world.make(list({user("me0", true)}));
    Pages second;
    const auto secondHandler = world.handler(second);
    int firstCalls = 0;
    const auto firstHandler = INetworkCommunicator::makeHandler([&](std::shared_ptr<LeaderboardData>) {
        ++firstCalls;
        communicator.removeLoadCallback(secondHandler);
    });
    communicator.loadLeaderboardDataById("egg", firstHandler);
    communicator.loadLeaderboardDataById("egg", secondHandler);
    world.boards().reads[0].callback(reply(0, rows({"me0"})));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(second.empty());
}

TEST(FriendsLoad, RepliesAfterTheCommunicatorIsGoneAreIgnored) {
    World world;
    auto& communicator = world.make(list({user("me0", true)}));
    Pages got;
    communicator.loadLeaderboardDataById("egg", world.handler(got));
    communicator.saveLeaderboard("egg", 5);
    // Destroys the communicator while a read and a save are pending, so the reference above must
    // not be used from here on. The recorded callbacks outlive it and must notice that it is gone
    // before touching it.
    world.communicator.reset();
    world.events.clear();
    world.boards().reads[0].callback(reply(0, rows({"me0"})));
    world.boards().saves[0].callback(reply(0));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(world.events.empty());
}

// The handler destroys the communicator from inside its own reply handling. Once it returns,
// nothing may touch the object's members, including the list of waiting callbacks, and the handler
// must not be called a second time.
TEST(FriendsLoad, ACallbackMayDropTheCommunicator) {
    World world;
    auto& communicator = world.make(list({user("me0", true)}));
    int calls = 0;
    const auto dropping = INetworkCommunicator::makeHandler([&](std::shared_ptr<LeaderboardData>) {
        ++calls;
        world.communicator.reset();
    });
    communicator.loadLeaderboardDataById("egg", dropping);
    communicator.loadLeaderboardDataById("egg", dropping);
    world.boards().reads[0].callback(reply(0, rows({"me0"})));
    EXPECT_EQ(calls, 1);
}

TEST(FriendsInitialize, GivenFriendsAreTakenAtOnce) {
    World world;
    auto& communicator = world.make(list({user("me0", true), user("f1")}));
    EXPECT_TRUE(communicator.initialized());
    ASSERT_EQ(world.events.size(), 1U);
    EXPECT_EQ(world.events[0]["type"], "initialized");
    // A repeated initialize after completion raises no second event.
    communicator.initialize();
    EXPECT_EQ(world.events.size(), 1U) << "once";
}

// An empty list makes the communicator ask for friends itself, and it stays uninitialized until
// the answer comes. A null answer also ends initialization, so loads work afterwards and still
// send their read, only without friends.
TEST(FriendsInitialize, WithoutFriendsAsksTheManagersUserCluster) {
    struct Case {
        const char* name;
        ResultData answer;
        std::string logins;
    };
    const std::vector<Case> cases = {
        {"friends found", list({user("f1"), user("me0", true)}), "me0,f1"},
        {"no reply", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto manager = std::make_shared<FakeManager>();
        auto& communicator = world.make(list({}), nullptr, manager);
        EXPECT_FALSE(communicator.initialized());
        ASSERT_EQ(manager->users->friendsCalls.size(), 1U);
        const auto& call = manager->users->friendsCalls[0];
        EXPECT_EQ(call.userId, "me");
        EXPECT_TRUE(call.includeMe);
        EXPECT_EQ(call.limits, 100);
        call.callback(c.answer);
        EXPECT_TRUE(communicator.initialized());
        ASSERT_EQ(world.events.size(), 1U);
        EXPECT_EQ(world.events[0]["type"], "initialized");
        communicator.loadLeaderboardDataById("egg", nullptr);
        EXPECT_EQ(world.boards().reads.at(0).logins, c.logins);
    }
}

// With neither friends nor a manager to ask, initialization finishes during creation and still
// raises its one event, so code waiting for that event is not left hanging.
TEST(FriendsInitialize, WithoutAManagerEndsWithAnEmptyList) {
    World world;
    auto& communicator = world.make(nullptr);
    EXPECT_TRUE(communicator.initialized());
    ASSERT_EQ(world.events.size(), 1U);
}

}  // namespace
}  // namespace leaderboards_test
