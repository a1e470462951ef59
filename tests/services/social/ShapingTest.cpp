/*
 * Checks how graph replies are turned into user records and lists of them. Most tests hand JSON
 * straight to the static shape() functions, and the last one goes through UserCluster and the fake
 * transport, where the player's login comes from the bag. The functions answer a failure
 * differently: the profile is an empty record, the friend lists are null unless the player is
 * added, and the calls by id and for pictures give back the caller's list, or a new empty one.
 * SocialUserData supplies the fallbacks for uid and pictures that the shaping tests build on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SocialWorld.hpp"
#include "services/social/clusters/UserCluster.hpp"
#include "services/social/graph/GetAppFriendsNetworkCall.hpp"
#include "services/social/graph/GetInvitableFriendsNetworkCall.hpp"
#include "services/social/graph/GetUserInfoNetworkCall.hpp"
#include "services/social/graph/GetUsersInfoNetworkCall.hpp"
#include "services/social/graph/GetUsersPicturesNetworkCall.hpp"
#include "services/social/graph/SocialUserData.hpp"

namespace {

using nlohmann::ordered_json;
using services::social::graph::GetAppFriendsNetworkCall;
using services::social::graph::GetInvitableFriendsNetworkCall;
using services::social::graph::GetUserInfoNetworkCall;
using services::social::graph::GetUsersInfoNetworkCall;
using services::social::graph::GetUsersPicturesNetworkCall;
using services::social::graph::ISocialUserData;
using services::social::graph::SocialUserData;
using services::social::graph::SocialUserDataList;
using Text = std::optional<std::string>;

// A failure is a JSON object too, so its type alone does not set it apart from a good reply.
const ordered_json kFailure = {{"ErrorCode", 1006}};
// Absent, as opposed to the empty text; the comparisons below tell the two apart.
const Text kNone = std::nullopt;

// Nests the address as picture.data.url and derives the name from the id, so "1" gives "N1".
ordered_json friendEntry(const std::string& id, const std::string& picture) {
    return {{"id", id}, {"name", "N" + id}, {"picture", {{"data", {{"url", picture}}}}}};
}

TEST(SocialUserData, FallbackTable) {
    struct Case {
        const char* name;
        ordered_json object;
        Text uid, picSquare, picBig, picSmall;
    };
    // A missing, null or empty uid falls back to the id, but "0" counts as a value. Each picture
    // size falls back to "pic" in the same way, so "P" fills a missing square picture and "S" is
    // kept when given. A numeric id is turned into text, 42 into "42".
    const std::vector<Case> cases{
        {"uid missing", {{"id", "7"}}, "7", kNone, kNone, kNone},
        {"uid empty", {{"id", "7"}, {"uid", ""}}, "7", kNone, kNone, kNone},
        {"uid null", {{"id", "7"}, {"uid", nullptr}}, "7", kNone, kNone, kNone},
        {"uid zero stays", {{"id", "7"}, {"uid", "0"}}, "0", kNone, kNone, kNone},
        {"pictures fall back to pic", {{"id", "7"}, {"pic", "P"}}, "7", "P", "P", "P"},
        {"empty pictures fall back", {{"pic", "P"}, {"pic_square", ""}, {"pic_big", ""}}, kNone, "P", "P", "P"},
        {"own pictures kept",
         {{"pic", "P"}, {"pic_square", "S"}, {"pic_big", "B"}, {"pic_small", "M"}},
         kNone,
         "S",
         "B",
         "M"},
        {"numeric id", {{"id", 42}}, "42", kNone, kNone, kNone},
    };
    for (const Case& c : cases) {
        const SocialUserData user(c.object);
        EXPECT_EQ(user.uid(), c.uid) << c.name;
        EXPECT_EQ(user.picSquare(), c.picSquare) << c.name;
        EXPECT_EQ(user.picBig(), c.picBig) << c.name;
        EXPECT_EQ(user.picSmall(), c.picSmall) << c.name;
    }
}

TEST(SocialUserData, SecondParseKeepsOnlyTheFirstName) {
    SocialUserData user(ordered_json{{"id", "1"},
                                     {"first_name", "Ann"},
                                     {"last_name", "Lee"},
                                     {"name", "Ann Lee"},
                                     {"locale", "en_GB"},
                                     {"gender", "female"},
                                     {"is_app_user", true},
                                     {"isMine", true},
                                     {"invite_token", "IT"}});
    // The graph's "gender" field is what sex() returns.
    EXPECT_EQ(user.sex(), "female");
    EXPECT_TRUE(user.isAppUser());
    // Parsing again replaces the record rather than merging into it: absent fields become nullopt
    // and both flags drop to false. The first name is the exception, because an empty or missing
    // one leaves the earlier name in place.
    user.parseSocialData({{"id", "2"}, {"first_name", ""}, {"last_name", ""}});
    EXPECT_EQ(user.firstName(), "Ann");
    EXPECT_EQ(user.id(), "2");
    EXPECT_EQ(user.lastName(), "") << "the empty text is a value for the plain fields";
    EXPECT_EQ(user.fullName(), kNone);
    EXPECT_EQ(user.locale(), kNone);
    EXPECT_EQ(user.sex(), kNone);
    EXPECT_EQ(user.invite_token(), kNone);
    EXPECT_FALSE(user.isAppUser());
    EXPECT_FALSE(user.isMine());
}

TEST(ProfileShaping, Table) {
    struct Case {
        const char* name;
        ordered_json reply;
        Text id, pic;
        bool mine;
    };
    // A record counts as the player's own when its id equals the login, here "1001". The last case
    // is a JSON string and not an object, and has to be handled like a failure.
    const std::vector<Case> cases{
        {"own with picture",
         {{"id", "1001"}, {"picture", {{"data", {{"url", "https://p/1"}}}}}},
         "1001",
         "https://p/1",
         true},
        {"own without picture", {{"id", "1001"}, {"name", "Me"}}, "1001", kNone, true},
        {"someone else", {{"id", "2002"}}, "2002", kNone, false},
        {"picture not an object", {{"id", "2"}, {"picture", "x"}}, "2", kNone, false},
        {"failure", kFailure, kNone, kNone, false},
        {"empty reply", "", kNone, kNone, false},
    };
    for (const Case& c : cases) {
        const auto user = GetUserInfoNetworkCall::shape(c.reply, social_test::kLogin);
        // Callers get a record even after a failure, one without an id, so they must look at id()
        // and not at the pointer.
        ASSERT_NE(user, nullptr) << c.name;
        EXPECT_EQ(user->id(), c.id) << c.name;
        EXPECT_EQ(user->pic(), c.pic) << c.name;
        // The shaping sets the general picture, and the square one follows from the fallback to
        // it.
        EXPECT_EQ(user->picSquare(), c.pic) << c.name;
        EXPECT_EQ(user->isMine(), c.mine) << c.name;
    }
}

TEST(FriendsShaping, Table) {
    const ordered_json reply = {{"data", {friendEntry("1", "https://p/1"), friendEntry("2", "https://p/2")}}};
    // The player's own entry sits among the friends here and must be dropped when the player was
    // not asked for.
    const ordered_json withPlayer = {{"data", {friendEntry("1", "https://p/1"), friendEntry("1001", "https://p/me")}}};
    struct Case {
        const char* name;
        ordered_json reply;
        bool includeMe;
        std::vector<std::string> ids;  // empty: none
    };
    // With include-me on, the player is added at the end, even after a failure, which then gives a
    // list of one. When no usable record is left the result is null and not an empty list.
    const std::vector<Case> cases{
        {"friends", reply, false, {"1", "2"}},
        {"friends and me", reply, true, {"1", "2", "1001"}},
        {"player in reply, include-me off", withPlayer, false, {"1"}},
        {"failure", kFailure, false, {}},
        {"failure with me", kFailure, true, {"1001"}},
        {"data not a list", {{"data", "x"}}, false, {}},
        {"empty list", {{"data", ordered_json::array()}}, false, {}},
        {"entries not objects", {{"data", {1, "x", nullptr}}}, false, {}},
    };
    for (const Case& c : cases) {
        const auto list = GetAppFriendsNetworkCall::shape(c.reply, social_test::kLogin, c.includeMe);
        if (c.ids.empty()) {
            EXPECT_EQ(list, nullptr) << c.name;
            // Leaves before the list is dereferenced, since null is the expected result here.
            continue;
        }
        ASSERT_NE(list, nullptr) << c.name;
        std::vector<std::string> ids;
        // The "?" makes a record without an id show up as a mismatch instead of ending the test
        // with an exception.
        for (const auto& user : list->users) ids.push_back(user->id().value_or("?"));
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(FriendsShaping, RecordsOfFriendsAndOfThePlayer) {
    const auto list =
        GetAppFriendsNetworkCall::shape({{"data", {friendEntry("1", "https://p/1")}}}, social_test::kLogin, true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->users.size(), 2U);
    const auto& friendRecord = *list->users[0];
    EXPECT_EQ(friendRecord.uid(), "1");
    EXPECT_TRUE(friendRecord.isAppUser());
    EXPECT_FALSE(friendRecord.isMine());
    EXPECT_EQ(friendRecord.picSquare(), "https://p/1");
    EXPECT_EQ(friendRecord.fullName(), "N1");
    // The player's record is built from the login alone, so it has an id and a uid but no name or
    // picture, and it is marked as own but not as an app user.
    const auto& own = *list->users[1];
    EXPECT_EQ(own.id(), social_test::kLogin);
    EXPECT_EQ(own.uid(), social_test::kLogin);
    EXPECT_TRUE(own.isMine());
    EXPECT_FALSE(own.isAppUser());
    EXPECT_EQ(own.fullName(), kNone);
    EXPECT_EQ(own.picSquare(), kNone);
}

TEST(InvitableShaping, RecordsAndFailures) {
    const auto list = GetInvitableFriendsNetworkCall::shape(
        {{"data", {friendEntry("AVk_tok-1", "https://p/a"), ordered_json{{"id", "AVk2"}, {"name", "B"}}}}});
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->users.size(), 2U);
    const auto& a = *list->users[0];
    // What the graph sends as id for an invitable friend becomes the invite token. The id and uid
    // are set to "0", which the uid fallback keeps as a real value, so code must not tell these
    // friends apart by id.
    EXPECT_EQ(a.id(), "0");
    EXPECT_EQ(a.uid(), "0");
    EXPECT_FALSE(a.isAppUser());
    EXPECT_FALSE(a.isMine());
    EXPECT_EQ(a.invite_token(), "AVk_tok-1");
    EXPECT_EQ(a.pic(), "https://p/a");
    EXPECT_EQ(a.picSquare(), "https://p/a");
    EXPECT_EQ(list->users[1]->pic(), kNone);
    EXPECT_EQ(list->users[1]->picSquare(), kNone);

    // The three replies that leave no record: a failure, a reply that is not an object, and an
    // empty list.
    for (const ordered_json& reply : {kFailure, ordered_json(""), ordered_json{{"data", ordered_json::array()}}})
        EXPECT_EQ(GetInvitableFriendsNetworkCall::shape(reply), nullptr) << reply.dump();
}

TEST(UsersShaping, ByIdAndPicturesUpdateTheGivenList) {
    auto friends = std::make_shared<SocialUserDataList>();
    friends->users.push_back(std::make_shared<SocialUserData>(ordered_json{{"id", "1"}, {"first_name", "Ann"}}));

    // The reply is keyed by user id. Record "1" is found in the list and updated in place, "2" is
    // appended, and "bad" is skipped because its value is not an object.
    const auto byId = GetUsersInfoNetworkCall::shape(
        {{"1", {{"id", "1"}, {"last_name", "Lee"}}}, {"2", {{"id", "2"}}}, {"bad", 5}}, friends);
    // Compares pointers: the caller's own list comes back, so whoever shares it sees the changes.
    ASSERT_EQ(byId, friends);
    ASSERT_EQ(friends->users.size(), 2U);
    // The reply for "1" has no first name, and the earlier one survives the second parse.
    EXPECT_EQ(friends->users[0]->firstName(), "Ann");
    EXPECT_EQ(friends->users[0]->lastName(), "Lee");
    EXPECT_TRUE(friends->users[1]->isAppUser());

    // User "2" gets a picture, while "3" is not in the list yet and is appended even though its
    // picture data is null.
    GetUsersPicturesNetworkCall::shape({{"2", {{"data", {{"url", "https://p/2"}}}}}, {"3", {{"data", nullptr}}}},
                                       friends);
    ASSERT_EQ(friends->users.size(), 3U);
    EXPECT_EQ(friends->users[1]->pic(), "https://p/2");
    EXPECT_EQ(friends->users[1]->uid(), "2");
    EXPECT_EQ(friends->users[2]->id(), "3");

    // Copies the pointers, so the comparisons below hold only if the same record objects remain in
    // the same order.
    const auto before = friends->users;
    EXPECT_EQ(GetUsersInfoNetworkCall::shape(kFailure, friends)->users, before);
    EXPECT_EQ(GetUsersPicturesNetworkCall::shape(kFailure, friends)->users, before);
    EXPECT_TRUE(GetUsersInfoNetworkCall::shape(kFailure, nullptr)->users.empty());
}

TEST(UserCluster, CallsOverTheWireShapeWithTheBagsLogin) {
    social_test::SocialWorld w;
    // The reply includes the player, whom the cluster has to drop by comparing with the login from
    // the bag.
    w.reply("/v2.1/1001/friends", R"({"data":[{"id":"5","name":"Five"},{"id":"1001"}]})");
    w.reply("/v2.1/me?fields", R"({"id":"1001","picture":{"data":{"url":"https://p/me"}}})");
    services::social::clusters::UserCluster cluster(nullptr, w.params);
    std::shared_ptr<SocialUserDataList> friends;
    std::shared_ptr<ISocialUserData> profile;
    int answers = 0;
    cluster.callGetAppFriends(
        social_test::kLogin,
        [&](const auto& r) {
            ++answers;
            friends = std::dynamic_pointer_cast<SocialUserDataList>(r);
        },
        false, 100, 0);
    cluster.callGetUserInfoNetworkCall("me", [&](const auto& r) {
        ++answers;
        profile = std::dynamic_pointer_cast<ISocialUserData>(r);
    });
    // Both requests are on record before any reply is pumped. The friends call asks for square
    // pictures with a limit and an offset, the profile call for normal ones without paging.
    EXPECT_EQ(w.http->requests().at(0).url,
              "https://graph.test/v2.1/1001/friends?limit=100&offset=0&fields=picture.type(square),first_name,"
              "last_name,name,locale,gender&access_token=TOKEN");
    EXPECT_EQ(w.http->requests().at(1).url,
              "https://graph.test/v2.1/me?fields=picture.type(normal),first_name,last_name,name,locale,gender"
              "&access_token=TOKEN");
    w.settle();
    EXPECT_EQ(answers, 2);
    ASSERT_NE(friends, nullptr);
    ASSERT_EQ(friends->users.size(), 1U);
    EXPECT_EQ(friends->users[0]->fullName(), "Five");
    ASSERT_NE(profile, nullptr);
    // The call asked for "me", yet the record is recognised by comparing the replied id "1001"
    // with the bag's login.
    EXPECT_TRUE(profile->isMine());
    EXPECT_EQ(profile->pic(), "https://p/me");
}

}  // namespace
