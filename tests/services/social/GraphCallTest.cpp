/*
 * Checks Graph calls from the address they build to the answer they give, against the recorded
 * requests and canned replies of a SocialWorld. A call is started with a token and a parameter
 * bag, which supplies the base address and version; settle() then lets the reply through to the
 * callback. The later tests go through the user and request clusters, which build such calls from
 * ids and must refuse ids that do not fit into a path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialWorld.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/clusters/RequestCluster.hpp"
#include "services/social/clusters/UserCluster.hpp"
#include "services/social/graph/GraphApiNetworkCall.hpp"
#include "services/social/graph/SocialUserData.hpp"

namespace {

using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::social::clusters::RequestCluster;
using services::social::clusters::UserCluster;
using services::social::graph::GraphApiNetworkCall;
using services::social::graph::SocialUserData;
namespace social_ns = services::social::graph::social_ns;
using social_test::SocialWorld;

// Counts the answers and keeps the last one. The callback holds a pointer to this object, so an
// Answer must stay in place and outlive the call it is given to.
struct Answer {
    int calls = 0;
    ResultData result;
    [[nodiscard]] auto callback() {
        return [this](const ResultData& r) {
            ++calls;
            result = r;
        };
    }
};

TEST(GraphCall, AddressVersionAndRequestForm) {
    struct Case {
        std::optional<std::string> version;
        const char* expected;
    };
    // An empty version counts as unset, so the first two rows both fall back to v2.1.
    for (const Case& c : {Case{std::nullopt, "https://graph.test/v2.1/me?access_token=TOKEN"},
                          Case{"", "https://graph.test/v2.1/me?access_token=TOKEN"},
                          Case{"v2.5", "https://graph.test/v2.5/me?access_token=TOKEN"}}) {
        SocialWorld w;
        if (c.version) w.params->setData(ServiceParams::FB_API_VERSION, *c.version);
        Answer answer;
        const auto call = std::make_shared<GraphApiNetworkCall>("me", answer.callback());
        social_ns::Access::start(*call, "TOKEN", w.params);
        ASSERT_EQ(w.http->requests().size(), 1U);
        const auto& request = w.http->requests().front();
        EXPECT_EQ(request.url, c.expected);
        EXPECT_EQ(request.method, platform::net::HttpMethod::Get);
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
        ASSERT_EQ(request.headers.size(), 1U);
        EXPECT_EQ(request.headers[0].name, "Content-Type");
        EXPECT_EQ(request.headers[0].value, "application/x-www-form-urlencoded");
        EXPECT_TRUE(request.body.empty());
        // The reply size is capped at 2^20 = 1048576 bytes.
        EXPECT_EQ(request.maxBodyBytes, std::size_t{1} << 20);
        EXPECT_FALSE(request.followRedirects);
        // settle() has not been called, so an answer here would mean that start() calls back by
        // itself.
        EXPECT_EQ(answer.calls, 0) << "the answer waits for the transport";
    }
}

TEST(GraphCall, WithoutGraphBaseSettingUsesThePublicHttpsGraph) {
    SocialWorld w;
    w.params->removeData("graphUrl");
    const auto call = std::make_shared<GraphApiNetworkCall>("me", nullptr);
    social_ns::Access::start(*call, "T", w.params);
    EXPECT_EQ(w.lastUrl(), std::string(GraphApiNetworkCall::GRAPH_URL) + "/v2.1/me?access_token=T");
}

TEST(GraphCall, PlainHttpGraphBaseIsRefusedWithoutRequest) {
    SocialWorld w;
    w.params->setData("graphUrl", "http://graph.example.com");
    Answer answer;
    const auto call = std::make_shared<GraphApiNetworkCall>("me", answer.callback());
    social_ns::Access::start(*call, "T", w.params);
    EXPECT_TRUE(w.http->requests().empty());
    // There is no settle() in this test: with nothing sent, the refusal must reach the callback
    // from within start().
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(social_test::jsonOf(answer.result), nlohmann::ordered_json({{"ErrorCode", 1006}}));
}

TEST(GraphCall, ReplyRows) {
    struct Case {
        const char* name;
        platform::net::HttpOutcome outcome;
        int status;
        const char* body;
        nlohmann::ordered_json expected;
    };
    const nlohmann::ordered_json bad = {{"ErrorCode", 1006}};
    // An empty body with status 200 is an answer in itself, the empty string, and not an error. A
    // 500 gives ErrorCode 1006 even though its body is valid JSON, so the status is judged before
    // the data. Error 190 ends as 1006 too when no handler for expired sessions is set.
    const std::vector<Case> cases{
        {"empty object", platform::net::HttpOutcome::Completed, 200, "{}", nlohmann::ordered_json::object()},
        {"empty reply", platform::net::HttpOutcome::Completed, 200, "", ""},
        {"not JSON", platform::net::HttpOutcome::Completed, 200, "<html>", bad},
        {"list", platform::net::HttpOutcome::Completed, 200, R"({"data":[1]})", {{"data", {1}}}},
        {"http error", platform::net::HttpOutcome::Completed, 500, R"({"data":[1]})", bad},
        {"190 without handler", platform::net::HttpOutcome::Completed, 400,
         R"({"error":{"code":190,"message":"expired"}})", bad},
        {"io error", platform::net::HttpOutcome::IoError, 0, "", bad},
        {"security error", platform::net::HttpOutcome::SecurityError, 0, "", bad},
    };
    for (const Case& c : cases) {
        SocialWorld w;
        platform::net::HttpResponse response;
        response.outcome = c.outcome;
        response.status = c.status;
        response.body = c.body;
        w.http->respond(std::string(social_test::kGraph) + "/v2.1/me", response);
        Answer answer;
        // The test keeps no pointer to the call, so the call has to stay alive by itself until
        // settle() delivers the reply.
        social_ns::Access::start(*std::make_shared<GraphApiNetworkCall>("me", answer.callback()), "T", w.params);
        w.settle();
        ASSERT_EQ(answer.calls, 1) << c.name;
        EXPECT_EQ(social_test::jsonOf(answer.result), c.expected) << c.name;
    }
}

TEST(GraphCall, ExpiredTokenGoesToTheHandlerInsteadOfTheCallback) {
    SocialWorld w;
    w.reply("/v2.1/me", R"({"error":{"code":190}})", 400);
    Answer answer;
    std::vector<std::string> handled;
    const auto call = std::make_shared<GraphApiNetworkCall>("me", answer.callback());
    // The handler must be set before start(). It receives the call's id and the original callback,
    // so it can decide when and how the caller is answered.
    social_ns::Access::setSessionExpiredCallback(
        *call, [&](const std::string& id, const services::platformservice::calls::CallCallback& callback) {
            handled.push_back(id);
            EXPECT_TRUE(static_cast<bool>(callback));
        });
    social_ns::Access::start(*call, "T", w.params);
    w.settle();
    EXPECT_EQ(handled, std::vector<std::string>{"me"});
    // The call leaves the answer to the handler; answering here as well could give the caller two
    // results for one request.
    EXPECT_EQ(answer.calls, 0);
}

TEST(GraphCall, DestroyedInFlightNeverAnswers) {
    SocialWorld w;
    w.reply("/v2.1/me", "{}");
    Answer answer;
    const auto call = std::make_shared<GraphApiNetworkCall>("me", answer.callback());
    social_ns::Access::start(*call, "T", w.params);
    // Destroying must both silence the callback and give up the request, which is why the active
    // count is checked too.
    call->destroy();
    w.settle();
    EXPECT_EQ(answer.calls, 0);
    EXPECT_EQ(w.http->activeCount(), 0U);
}

TEST(GraphCall, EveryQueryValueIsPercentEncodedOnce) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    // The row "%41" shows that input is taken as raw text: its percent sign becomes %25, giving
    // "%2541", and is not read as an existing escape. A space becomes %20 and a plus %2B, and "ë"
    // is escaped as its two UTF-8 bytes.
    const std::vector<Case> cases{
        {"a&b=c", "a%26b%3Dc"}, {"#frag", "%23frag"},         {"a/b", "a%2Fb"},
        {"x?y", "x%3Fy"},       {"two words", "two%20words"}, {"Zoë", "Zo%C3%AB"},
        {"%41", "%2541"},       {"~._-AZaz09", "~._-AZaz09"}, {"a+b", "a%2Bb"},
    };
    for (const Case& c : cases) {
        SocialWorld w;
        const auto call = std::make_shared<GraphApiNetworkCall>("me", nullptr);
        call->setParamValue("v", c.value);
        // The same text serves as parameter and as token, so both places are checked for the same
        // encoding.
        social_ns::Access::start(*call, c.value, w.params);
        EXPECT_EQ(w.lastUrl(), std::string("https://graph.test/v2.1/me?v=") + c.encoded + "&access_token=" + c.encoded)
            << c.value;
    }
}

TEST(GraphCall, PictureIdsAndUserIdsAreEscapedExactlyOnce) {
    SocialWorld w;
    UserCluster cluster(nullptr, w.params);
    // The ids are joined with a comma first and encoded afterwards, so "1" and "2 3" become
    // "1%2C2%203". The token comes from the world's parameters, as none is passed here.
    cluster.callGetUsersPictureNetworkCall({"1", "2 3"}, nullptr, "large");
    EXPECT_EQ(w.lastUrl(),
              "https://graph.test/v2.1/picture?access_token=TOKEN&ids=1%2C2%203&type=large&format=json&method=get"
              "&redirect=false");
    cluster.callGetUsersInfoNetworkCall({"1", "a&b"}, nullptr);
    EXPECT_EQ(w.lastUrl(), "https://graph.test/v2.1/?ids=1%2Ca%26b&access_token=TOKEN");
    // Just the inserted picture type is encoded: the ")" and "&" in "x)&y" become %29 and %26,
    // while the parentheses and commas of the field list itself stay as they are.
    cluster.callGetUserInfoNetworkCall("me", nullptr, "x)&y");
    EXPECT_EQ(w.lastUrl(),
              "https://graph.test/v2.1/me?fields=picture.type(x%29%26y),first_name,last_name,name,locale,gender"
              "&access_token=TOKEN");
}

TEST(GraphCall, HostilePathIdsAreRefusedWithoutRequest) {
    // The list covers an empty id, path and query separators, spaces, dots, text that is already
    // escaped and non-ASCII letters. The next test has the counterpart: letters, digits, "_" and
    // "-" pass.
    for (const std::string id : {"", "../me", "me/friends", "1?x=1", "a b", "%2e%2e", "1#x", "me&x", "é", "a.b"}) {
        SocialWorld w;
        UserCluster users(nullptr, w.params);
        RequestCluster requests(w.params);
        Answer profile, friends, invitable, read, deleted;
        users.callGetUserInfoNetworkCall(id, profile.callback());
        users.callGetAppFriends(id, friends.callback(), true, 100, 0);
        users.callGetInvitableFriends(id, invitable.callback());
        requests.callAppGetRequest(id, read.callback());
        requests.callAppRequestDelete(id, deleted.callback());
        EXPECT_TRUE(w.http->requests().empty()) << id;
        // A refusal still answers each callback once, with no settle(), so a caller is not left
        // waiting.
        for (const Answer* a : {&profile, &friends, &invitable, &read, &deleted}) EXPECT_EQ(a->calls, 1) << id;
        // The profile call reports a refused id as a user record without an id, not as an error
        // object like the two request calls below.
        const auto* record = dynamic_cast<const SocialUserData*>(profile.result.get());
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->id().has_value());
        EXPECT_EQ(social_test::jsonOf(read.result), nlohmann::ordered_json({{"ErrorCode", 1006}})) << id;
        EXPECT_EQ(social_test::jsonOf(deleted.result)["ErrorCode"], 1006) << id;
    }
}

TEST(GraphCall, SafePathIdsAreSent) {
    for (const std::string id : {"me", "10203", "123_456", "ab-CD_9"}) {
        SocialWorld w;
        RequestCluster requests(w.params);
        // A null callback is accepted, as this test looks at nothing but the address. The id must
        // appear in it unchanged.
        requests.callAppGetRequest(id, nullptr);
        EXPECT_EQ(w.lastUrl(), "https://graph.test/v2.1/" + id + "?access_token=TOKEN");
    }
}

}  // namespace
