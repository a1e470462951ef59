/*
 * Drives a RequestCluster and a UserCluster against a scripted social network and a fake HTTP
 * transport, and checks what reaches those two and what the callbacks get back. For a request
 * dialog the test sends the data, looks at the dialog that the network recorded, then plays the
 * player's choice with notify(), which runs the callback before it returns. Delete, list and read
 * go over HTTP instead, so their results are checked after settle() has pumped the transport. The
 * open-graph save takes a third way, through the network's graphRequest, and gives its caller no
 * answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialWorld.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/clusters/RequestCluster.hpp"
#include "services/social/clusters/RequestSendData.hpp"
#include "services/social/clusters/UserCluster.hpp"
#include "services/social/util/FacebookSocialUtility.hpp"

namespace {

using nlohmann::ordered_json;
using platform::ext::ISocialNetworkExtension;
using services::platformservice::calls::ResultData;
using services::social::clusters::RequestCluster;
using services::social::clusters::RequestSendData;
using services::social::util::FacebookSocialUtility;
using social_test::SocialWorld;

// Two recipients and no filter. The same two ids come back as a list under "toUsers" in a failed
// answer and joined as "11,22" in the dialog.
std::shared_ptr<RequestSendData> invitation() {
    return std::make_shared<RequestSendData>("Title", "Message", std::vector<std::string>{"11", "22"}, std::nullopt,
                                             ordered_json{{"type", "invite"}});
}

// The cluster can be built from params here because the base, which owns the bag, is complete
// before the members of this struct are initialised.
struct DialogWorld : SocialWorld {
    RequestCluster cluster{params};
    // Counts callbacks, because result keeps just the last one and would hide a second answer.
    int answers = 0;
    ordered_json result;
    void send(std::shared_ptr<RequestSendData> data) {
        // The callback holds this, so the world has to stay in place for as long as an answer can
        // still come.
        cluster.callAppRequest(std::move(data), [this](const ResultData& r) {
            ++answers;
            result = social_test::jsonOf(r);
        });
    }
};

TEST(RequestDialog, OutcomesCarryTheCodeAndRecipients) {
    struct Case {
        std::string_view type;
        ordered_json data;
        ordered_json expected;
    };
    const ordered_json recipients = {"11", "22"};
    // Finished data is passed on as it is, with null turned into an empty object. Cancelled gives
    // code 600 and failed gives 400, both with the recipients, and a failure keeps the network's
    // own message in front. Key order matters, since ordered_json compares objects as ordered
    // sequences: cancelled has "toUsers" first, failed has "error_code" first.
    const std::vector<Case> cases{
        {ISocialNetworkExtension::DIALOG_FINISHED,
         {{"request", "R1"}, {"to", {"11", "22"}}},
         {{"request", "R1"}, {"to", {"11", "22"}}}},
        {ISocialNetworkExtension::DIALOG_FINISHED, nullptr, ordered_json::object()},
        {ISocialNetworkExtension::DIALOG_CANCELLED, nullptr, {{"toUsers", recipients}, {"error_code", 600}}},
        {ISocialNetworkExtension::DIALOG_FAILED,
         {{"message", "x"}},
         {{"message", "x"}, {"error_code", 400}, {"toUsers", recipients}}},
    };
    for (const Case& c : cases) {
        DialogWorld w;
        w.send(invitation());
        // Opening the dialog must not answer by itself; the answer has to wait for the
        // notification.
        EXPECT_EQ(w.answers, 0);
        w.social->notify(c.type, c.data);
        w.social->notify(ISocialNetworkExtension::DIALOG_FINISHED);  // a later dialog's notification
        // Still one after two notifications, so the first one ends the call whatever its type, and
        // a finished dialog afterwards cannot overwrite a cancelled or failed result.
        ASSERT_EQ(w.answers, 1) << c.type;
        EXPECT_EQ(w.result, c.expected) << c.type;
    }
}

TEST(RequestDialog, ArgumentsOfTheGameRequestDialog) {
    DialogWorld w;
    w.send(std::make_shared<RequestSendData>(
        "T", "M", std::vector<std::string>{"11", "22"}, std::vector<std::string>{"app_non_users"},
        ordered_json{{"type", "invite"}}, 49, std::vector<std::string>{"33", "44"}));
    ASSERT_EQ(w.social->dialogs.size(), 1U);
    const auto& dialog = w.social->dialogs[0];
    EXPECT_TRUE(dialog.game);
    EXPECT_EQ(dialog.title, "T");
    EXPECT_EQ(dialog.message, "M");
    EXPECT_EQ(dialog.toUsers, "11,22");
    EXPECT_EQ(dialog.filters, "app_non_users");
    EXPECT_EQ(dialog.excludeUsers, "33,44");
    // "u=" takes 2 characters, the id 16, the separator 1 and "type=invite;" 12, which makes 31.
    ASSERT_EQ(dialog.data.size(), 2 + 16 + 1 + std::string("type=invite;").size());
    EXPECT_EQ(dialog.data.substr(0, 2), "u=");
    // The first character from index 2 that is not an upper-case hex digit stands at 18, so
    // indexes 2 to 17 hold exactly the 16 digits of the id and the separator follows.
    EXPECT_EQ(dialog.data.find_first_not_of("0123456789ABCDEF", 2), 18U);
    EXPECT_EQ(dialog.data.substr(18), ";type=invite;");
}

TEST(RequestDialog, AbsentTextsAndListsStayEmptyOrNone) {
    DialogWorld w;
    w.send(std::make_shared<RequestSendData>(std::nullopt, std::nullopt, std::vector<std::string>{}, std::nullopt,
                                             ordered_json::object()));
    ASSERT_EQ(w.social->dialogs.size(), 1U);
    const auto& dialog = w.social->dialogs[0];
    // Title and message are plain strings in the recorded dialog, so an absent text shows as
    // empty, while absent filters and exclusions stay distinguishable as nullopt.
    EXPECT_EQ(dialog.title, "");
    EXPECT_EQ(dialog.message, "");
    EXPECT_EQ(dialog.filters, std::nullopt);
    EXPECT_EQ(dialog.excludeUsers, std::nullopt);
    // With no extra data just "u=", the 16 digits and ";" remain: 2 + 16 + 1 = 19.
    EXPECT_EQ(dialog.data.size(), 19U);
    // The constructor's default when no maximum is given.
    EXPECT_EQ(RequestSendData("t", "m", {}, std::nullopt, {}).maxRecipients(), 49);
}

TEST(RequestDialog, FallsBackToThePlainDialogWhenTheGameDialogThrows) {
    DialogWorld w;
    // The game dialog now throws before it records anything, so the single entry found below must
    // come from showRequestDialog.
    w.social->noGameDialog = true;
    w.send(invitation());
    ASSERT_EQ(w.social->dialogs.size(), 1U);
    EXPECT_FALSE(w.social->dialogs[0].game);
    EXPECT_EQ(w.social->dialogs[0].toUsers, "11,22");
    // The fallback dialog has to be listening for its outcome just as the game dialog does.
    w.social->notify(ISocialNetworkExtension::DIALOG_CANCELLED);
    EXPECT_EQ(w.result["error_code"], 600);
}

TEST(RequestDialog, WithoutRuntimeFailsAtOnce) {
    // A bag built without a runtime gives the cluster no way to a social network. The result is
    // checked with nothing pumped or notified, so the failure has to arrive inside the call.
    auto bag = std::make_shared<services::platformservice::calls::ServiceParams>();
    RequestCluster cluster(bag);
    ordered_json result;
    cluster.callAppRequest(invitation(), [&](const ResultData& r) { result = social_test::jsonOf(r); });
    EXPECT_EQ(result, ordered_json({{"error_code", 400}, {"toUsers", {"11", "22"}}}));

    DialogWorld w;
    // A runtime is present this time, yet missing data must fail before any dialog is shown.
    w.send(nullptr);
    EXPECT_EQ(w.answers, 1) << "a request without content fails at once";
    EXPECT_EQ(w.result["error_code"], 400);
    EXPECT_TRUE(w.social->dialogs.empty());
}

TEST(RequestDialog, TitleAndMessagePassTheSubstitution) {
    // Puts the text in angle brackets, a mark that shows whether a text went through process().
    struct Upper final : FacebookSocialUtility::Substitution {
        std::string process(const std::string& text) override { return "<" + text + ">"; }
    };
    FacebookSocialUtility::initialize(std::make_shared<Upper>(), nullptr);
    DialogWorld w;
    w.send(invitation());
    // The substitution is static state, so it is removed before the first ASSERT: a failing ASSERT
    // leaves the test at once and would pass the object on to later tests. The dialog recorded its
    // texts during send(), so they can still be checked.
    FacebookSocialUtility::destroy();
    ASSERT_EQ(w.social->dialogs.size(), 1U);
    EXPECT_EQ(w.social->dialogs[0].title, "<Title>");
    EXPECT_EQ(w.social->dialogs[0].message, "<Message>");
}

TEST(RequestDelete, ReportsTheWire) {
    struct Case {
        const char* name;
        platform::net::HttpOutcome outcome;
        int status;
        ordered_json expected;
    };
    const std::vector<Case> cases{
        {"deleted",
         platform::net::HttpOutcome::Completed,
         200,
         {{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", "true"}}},
        {"http error",
         platform::net::HttpOutcome::Completed,
         500,
         {{"ErrorCode", 1006}, {"ErrorMessage", "BAD_RESULT"}, {"Result", nullptr}}},
        {"no connection",
         platform::net::HttpOutcome::IoError,
         0,
         {{"ErrorCode", 1006}, {"ErrorMessage", "BAD_RESULT"}, {"Result", nullptr}}},
    };
    for (const Case& c : cases) {
        SocialWorld w;
        platform::net::HttpResponse response;
        response.outcome = c.outcome;
        response.status = c.status;
        // The body is "true" in all three cases, so the outcome and the status alone decide
        // between success and code 1006.
        response.body = "true";
        w.http->respond(std::string(social_test::kGraph) + "/v2.1/123_456", response);
        RequestCluster cluster(w.params);
        ordered_json result;
        cluster.callAppRequestDelete("123_456", [&](const ResultData& r) { result = social_test::jsonOf(r); });
        // The request is on record as soon as the call returns, before the reply has been pumped.
        EXPECT_EQ(w.http->requests().at(0).method, platform::net::HttpMethod::Delete) << c.name;
        w.settle();
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(RequestCluster, ListAndReadHandTheReplyOn) {
    SocialWorld w;
    // This prefix does not match the address of the read below, which therefore fails while the
    // list succeeds.
    w.reply("/v2.1/me/apprequests", R"({"data":[{"id":"1_2"}]})");
    RequestCluster cluster(w.params);
    ordered_json list, read;
    cluster.callAppRequestsList([&](const ResultData& r) { list = social_test::jsonOf(r); });
    cluster.callAppGetRequest("1_2", [&](const ResultData& r) { read = social_test::jsonOf(r); });
    w.settle();
    EXPECT_EQ(list, ordered_json::parse(R"({"data":[{"id":"1_2"}]})"));
    EXPECT_EQ(read, ordered_json({{"ErrorCode", 1006}})) << "no reply is scripted for the read";
}

TEST(UserCluster, AccessTokenGoesToTheBagAndTheCallback) {
    SocialWorld w;
    services::social::clusters::UserCluster cluster(nullptr, w.params);
    std::string token;
    long long expiry = 0;
    cluster.callGetUserAccessToken([&](const std::string& t, long long e) {
        token = t;
        expiry = e;
    });
    // Nothing is pumped before this check, so the token and its expiry are delivered inside the
    // call.
    EXPECT_EQ(token, social_test::kToken);
    EXPECT_EQ(expiry, 1800000000);
    EXPECT_EQ(w.params->getData(services::platformservice::calls::ServiceParams::FB_APP_ACCESSTOKEN),
              social_test::kToken);
}

TEST(UserCluster, OpenGraphSaveAndTheInertActionCalls) {
    SocialWorld w;
    w.params->setData("openGraphNamespace", "soliva");
    w.params->setData(services::platformservice::calls::ServiceParams::OPEN_GRAPH_PAGE, "https://page.test/og");
    services::social::clusters::UserCluster cluster(nullptr, w.params);
    int answers = 0;
    const auto count = [&](const ResultData&) { ++answers; };
    cluster.callUserActionObjectSave("reach", "level", "s9", R"({"score":120,"mode":"x"})", count);
    // Unreadable extra parameters do not stop the save: the request still goes out with just the
    // access token and the object link, hence the two params checked below.
    cluster.callUserActionObjectSave("reach", "level", "s9", "not json", count);
    cluster.callUserActionObjectDelete("1", count);
    cluster.callUserActionObjectGetList("reach", count);
    w.settle();
    // None of the four calls runs its callback, and only the two saves leave a graph request
    // behind.
    EXPECT_EQ(answers, 0);
    ASSERT_EQ(w.social->graphRequests.size(), 2U);
    // The action becomes "namespace:action" in the path, the object type becomes the key of the
    // link, and the number 120 is sent as the text "120".
    EXPECT_EQ(w.social->graphRequests[0], ordered_json({{"path", "me/soliva:reach"},
                                                        {"method", "POST"},
                                                        {"params",
                                                         {{"access_token", "TOKEN"},
                                                          {"level", "https://page.test/og?objecttype=level&storyid=s9"},
                                                          {"score", "120"},
                                                          {"mode", "x"}}},
                                                        {"permission", "publish_actions"}}));
    EXPECT_EQ(w.social->graphRequests[1]["params"].size(), 2U);
    EXPECT_TRUE(w.http->requests().empty());
}

}  // namespace
