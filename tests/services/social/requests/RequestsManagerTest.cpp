/*
 * Drives a RequestsManager against a fake cluster that stores each dialog, deletion and list call
 * with its callback, so a test decides when an answer arrives and what it holds. Sending cuts the
 * recipients into batches: one dialog opens and the rest wait in the manager's queue. A dialog's
 * answer, a further send or a deletion's answer opens the next waiting one, so tests walk the
 * queue by answering step by step. The parsing tests build RequestResult straight from JSON, and
 * the last tests hand such entries to the manager as a received list to see which ones it deletes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/platformservice/calls/JsonReply.hpp"
#include "services/social/FacebookManager.hpp"
#include "services/social/clusters/IRequestCluster.hpp"
#include "services/social/requests/RequestManagerEvent.hpp"
#include "services/social/requests/RequestResult.hpp"
#include "services/social/requests/RequestsManager.hpp"

namespace {

using services::platformservice::calls::JsonReply;
using services::platformservice::calls::ResultData;
using services::social::requests::RequestCallback;
using services::social::requests::RequestCallbackPtr;
using services::social::requests::RequestResult;
using services::social::requests::RequestsManager;
using Json = nlohmann::ordered_json;
using Texts = std::vector<std::string>;

/// Holds every call until the test answers it.
class HeldRequestCluster final : public services::social::clusters::IRequestCluster {
public:
    // One opened dialog. The data stays here after the callback has been moved out, so a test can
    // still inspect the recipients of a dialog it has answered.
    struct Dialog {
        std::shared_ptr<const services::social::clusters::IRequestSendData> data;
        Callback callBack;
    };
    // Drops the callback, so a call through here would never be answered.
    void callAppGetRequest(const std::string&, Callback) override {}
    void callAppRequestDelete(const std::string& requestId, Callback callBack) override {
        deletes.emplace_back(requestId, std::move(callBack));
    }
    void callAppRequest(std::shared_ptr<const services::social::clusters::IRequestSendData> requestData,
                        Callback callBack) override {
        dialogs.push_back({std::move(requestData), std::move(callBack)});
    }
    void callAppRequestsList(Callback callBack) override { lists.push_back(std::move(callBack)); }

    /// Answers the oldest open dialog with `result`.
    void answerDialog(Json result = Json::object()) {
        // ASSERT_LT leaves just this function when it fails: with no open dialog the test is
        // marked failed, no callback runs, and the test body goes on.
        ASSERT_LT(answered, dialogs.size());
        // The callback is moved out and the index advanced before the call, because the answer can
        // make the manager open another dialog. That appends to `dialogs` and may move its
        // elements while the callback is still running.
        auto callBack = std::move(dialogs[answered++].callBack);
        callBack(std::make_shared<JsonReply>(std::move(result)));
    }
    // Counts by `answered`, so a dialog whose callback a test takes out and calls itself still
    // counts as open.
    [[nodiscard]] std::size_t open() const { return dialogs.size() - answered; }

    std::vector<Dialog> dialogs;
    // Both the number of dialogs answered through answerDialog and the index of the next one to
    // answer; dialogs are answered in the order they opened.
    std::size_t answered = 0;
    std::vector<std::pair<std::string, Callback>> deletes;
    std::vector<Callback> lists;
};

/// A social-network manager with a request cluster from the start.
struct ClusterManager final : services::social::FacebookManager {
    ClusterManager() : FacebookManager("fb-app") {}
    // Hands out the same cluster on each call, so the manager and the test look at the same stored
    // calls.
    [[nodiscard]] std::shared_ptr<services::social::clusters::IRequestCluster> requestCluster() const override {
        return cluster;
    }
    std::shared_ptr<HeldRequestCluster> cluster = std::make_shared<HeldRequestCluster>();
};

// Numbers from 0, so a name shows its position: users(120) runs from "u0" to "u119", and with
// batches of 49 the second starts at "u49" and the third at "u98".
Texts users(int count, const std::string& prefix = "u") {
    Texts list;
    for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
    return list;
}

struct Requests : ::testing::Test {
    /// A callback that records the error code of each answer (-1 for a result without one, -2 for none).
    RequestCallbackPtr recorder(std::vector<int>& codes) {
        // Keeps a reference to `codes`, a local of the test body, while the manager lives in the
        // fixture. No answer may therefore reach this callback after the body has ended.
        return std::make_shared<const RequestCallback>(RequestCallback::WithResult([&codes](const ResultData& r) {
            // A null result and a result of another type both come out of the cast as null, and so
            // both are recorded as -2.
            const auto* reply = dynamic_cast<const JsonReply*>(r.get());
            // value() with a default needs a JSON object and throws on other kinds, so the answers
            // given in these tests are objects, if empty ones.
            codes.push_back(reply == nullptr ? -2 : reply->value.value("error_code", -1));
        }));
    }

    // Declared before the manager, which gets a plain pointer to it: members are destroyed in
    // reverse order, so the fixture lets go of the manager first.
    ClusterManager social;
    HeldRequestCluster& cluster = *social.cluster;
    std::shared_ptr<RequestsManager> manager = std::make_shared<RequestsManager>(&social);
};

// An invitation is cut off, not split: "u0" to "u48" go into one dialog, the queue stays empty,
// and the answer opens no second dialog.
TEST_F(Requests, AnInvitationOpensOneDialogForTheFirst49) {
    std::vector<int> codes;
    manager->sendInvite(users(120), std::nullopt, std::string(), recorder(codes));
    ASSERT_EQ(cluster.dialogs.size(), 1U);
    const auto& data = *cluster.dialogs[0].data;
    EXPECT_EQ(data.toUsers(), users(49));
    EXPECT_EQ(data.title(), "Invite");
    EXPECT_EQ(data.message(), "Invite");
    EXPECT_EQ(data.data(), Json({{"type", "invite"}}));
    EXPECT_EQ(data.filters(), std::nullopt);
    EXPECT_EQ(data.excludeUsers(), std::nullopt);
    EXPECT_EQ(manager->queuedCount(), 0U) << "the other 71 get nothing";
    cluster.answerDialog();
    EXPECT_EQ(codes, (std::vector<int>{-1}));
    EXPECT_EQ(cluster.dialogs.size(), 1U);
}

TEST_F(Requests, AGiftTo120GoesOutIn49And49And22OneAfterAnother) {
    std::vector<int> codes;
    // Shared with the manager, which writes "type", "list" and "rs" into this very object. A
    // caller that reuses it for another request finds those members already set.
    auto data = std::make_shared<Json>(Json{{"level", 3}});
    manager->sendGift(Texts{"life", "coin"}, users(120), std::nullopt, std::nullopt, Texts{"app_users"}, Texts{"x"},
                      data, std::string("store"), 49, recorder(codes));
    EXPECT_EQ((*data)["type"], "gift") << "the caller's data object is changed in place";
    EXPECT_EQ((*data)["list"], "life,coin");
    EXPECT_EQ((*data)["rs"], "store");
    // The whole cut is made during the call, but the two later batches wait: 120 recipients give
    // 49 + 49 + 22.
    ASSERT_EQ(cluster.dialogs.size(), 1U) << "one dialog at a time";
    EXPECT_EQ(cluster.dialogs[0].data->title(), "Gift");
    EXPECT_EQ(cluster.dialogs[0].data->message(), "Gift message");
    EXPECT_EQ(cluster.dialogs[0].data->filters(), Texts{"app_users"});
    EXPECT_EQ(cluster.dialogs[0].data->excludeUsers(), Texts{"x"});
    cluster.answerDialog();
    ASSERT_EQ(cluster.dialogs.size(), 2U);
    cluster.answerDialog();
    ASSERT_EQ(cluster.dialogs.size(), 3U);
    cluster.answerDialog();
    std::vector<std::size_t> sizes;
    for (const auto& dialog : cluster.dialogs) sizes.push_back(dialog.data->toUsers().size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{49, 49, 22}));
    // Two full batches come before this one, so it starts at position 2 * 49 = 98.
    EXPECT_EQ(cluster.dialogs[2].data->toUsers().front(), "u98");
    // The callback belongs to the batches, not to the call as a whole, so it is told three times.
    EXPECT_EQ(codes.size(), 3U);
}

TEST_F(Requests, TheQueueCapStopsTheCutting) {
    // The last argument caps the number of senders at 2. Of 200 recipients 2 * 49 = 98 are taken,
    // one sender opens its dialog at once and the other waits.
    manager->sendAppRequest(std::string("T"), std::string("M"), users(200), std::nullopt, std::nullopt, nullptr,
                            std::nullopt, 49, {}, 2);
    EXPECT_EQ(cluster.dialogs.size(), 1U);
    EXPECT_EQ(manager->queuedCount(), 1U);
    cluster.answerDialog();
    // This second answer shows that nothing follows the two batches: the dialog count stays at 2.
    cluster.answerDialog();
    ASSERT_EQ(cluster.dialogs.size(), 2U);
    EXPECT_EQ(cluster.dialogs[1].data->toUsers().size(), 49U);
    EXPECT_EQ(cluster.dialogs[1].data->toUsers().back(), "u97") << "the other 102 get nothing";
    EXPECT_EQ(manager->queuedCount(), 0U);
}

TEST_F(Requests, ACancelledDialogDoesNotStopTheQueue) {
    std::vector<int> codes;
    manager->sendGift(std::nullopt, users(120), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, recorder(codes));
    // An answer with an error code still reaches the callback and still opens the next batch. The
    // three batches of 49, 49 and 22 thus give 600, 400 and, for the reply without a code, -1.
    cluster.answerDialog({{"error_code", 600}, {"toUsers", users(49)}});
    EXPECT_EQ(codes, (std::vector<int>{600}));
    EXPECT_EQ(cluster.open(), 1U) << "the second dialog opens all the same";
    cluster.answerDialog({{"error_code", 400}});
    EXPECT_EQ(cluster.open(), 1U);
    cluster.answerDialog();
    EXPECT_EQ(codes, (std::vector<int>{600, 400, -1}));
}

TEST_F(Requests, EachCallStartsOneSenderAndCallbacksAreToldApartByNumber) {
    std::vector<int> first, second;
    manager->sendGift(std::nullopt, users(60), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, recorder(first));
    // At this point the gift's first 49 are in an open dialog and its other 11 wait. The wish is
    // queued behind those 11, and the start that comes with this call goes to the front of the
    // queue, not to the wish.
    manager->sendWish(Texts{"w"}, users(10, "v"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, recorder(second));
    // The second call started the next waiting sender: the gift's second dialog, while the first is still open.
    ASSERT_EQ(cluster.open(), 2U);
    EXPECT_EQ(cluster.dialogs[1].data->toUsers().front(), "u49");
    // Taken out by hand because answerDialog would answer dialog 0, the oldest. It is moved to a
    // local first, since the answer appends the wish's dialog to the same vector.
    auto giftAnswer = std::move(cluster.dialogs[1].callBack);
    giftAnswer(std::make_shared<JsonReply>(Json::object()));
    EXPECT_EQ(first.size(), 1U);
    EXPECT_TRUE(second.empty());
    ASSERT_EQ(cluster.dialogs.size(), 3U) << "that answer started the wish";
    EXPECT_EQ(cluster.dialogs[2].data->title(), "Wish");
    EXPECT_EQ(cluster.dialogs[2].data->data().value("type", ""), "wish");
    auto wishAnswer = std::move(cluster.dialogs[2].callBack);
    wishAnswer(std::make_shared<JsonReply>(Json::object()));
    // The gift's first dialog is never answered here, so its callback stays at one call while the
    // wish's answer goes to `second` alone.
    EXPECT_EQ(first.size(), 1U);
    EXPECT_EQ(second.size(), 1U);
}

TEST_F(Requests, RemovedCallbacksAreNotCalledAndCallbackFormsAreKept) {
    std::vector<int> codes;
    const auto callBack = recorder(codes);
    int plainCalls = 0;
    const auto plain = std::make_shared<const RequestCallback>(RequestCallback::Plain([&] { ++plainCalls; }));
    manager->sendGift(std::nullopt, users(60), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, callBack);
    // Removal comes while one gift dialog is open and the other still waits, and it silences both:
    // `codes` stays empty although both are answered below.
    manager->removeCallBack(callBack);
    manager->removeCallBack(plain);  // never given: changes nothing
    // Sending this opens the gift's waiting batch of 11, so the respond dialog becomes the third
    // one and opens when an answer arrives.
    manager->sendRespond(std::make_shared<Json>(Json{{"list", "a"}}), users(3), std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt, std::nullopt, 49, plain);
    while (cluster.open() > 0) cluster.answerDialog();
    ASSERT_EQ(cluster.dialogs.size(), 3U);
    // ordered_json keeps the order of insertion, so the type added by the manager is expected
    // behind the caller's "list".
    EXPECT_EQ(cluster.dialogs[2].data->data(), Json({{"list", "a"}, {"type", "respond"}}));
    EXPECT_EQ(cluster.dialogs[2].data->title(), "Respond");
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(plainCalls, 1);

    // No wish object: nothing is sent. No recipients: nothing is queued.
    const auto before = cluster.dialogs.size();
    manager->sendRespond(nullptr, users(3));
    manager->sendInvite(Texts{});
    EXPECT_EQ(cluster.dialogs.size(), before);
}

// A batch of 0 taken literally would never shorten the list of remaining recipients. It has to
// give the same as 49 here: a first dialog of 49 out of 60, and one sender waiting.
TEST_F(Requests, ABatchBelowOneStillEndsTheCutting) {
    manager->sendAppRequest(std::nullopt, std::nullopt, users(60), std::nullopt, std::nullopt, nullptr, std::nullopt,
                            0);
    ASSERT_EQ(cluster.dialogs.size(), 1U);
    EXPECT_EQ(cluster.dialogs[0].data->toUsers().size(), 49U);
    EXPECT_EQ(manager->queuedCount(), 1U);
}

TEST_F(Requests, DeletesRunAtOnceAndTheCallbackGoesWithTheLast) {
    std::vector<int> codes;
    manager->sendGift(std::nullopt, users(60), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, {});
    // Called while the gift's first dialog is open. Both deletions reach the cluster at once, so
    // they do not wait behind dialogs.
    manager->deleteRequests(Texts{"r1", "r2"}, recorder(codes));
    ASSERT_EQ(cluster.deletes.size(), 2U);
    EXPECT_EQ(cluster.deletes[0].first, "r1");
    auto deleted = std::move(cluster.deletes[0].second);
    // The first deletion is answered first to show that the callback is not told about part of the
    // work; it comes with the answer to "r2".
    deleted(std::make_shared<JsonReply>(Json{{"ErrorCode", 0}}));
    EXPECT_TRUE(codes.empty()) << "the first deletion carries no callback";
    auto last = std::move(cluster.deletes[1].second);
    last(std::make_shared<JsonReply>(Json{{"ErrorCode", 0}}));
    EXPECT_EQ(codes.size(), 1U);
    EXPECT_EQ(cluster.dialogs.size(), 2U) << "a deletion's answer also started the queued dialog";
    // An empty list makes no call to the cluster, so the count stays at 2.
    manager->deleteRequests(Texts{});
    EXPECT_EQ(cluster.deletes.size(), 2U);
}

TEST(RequestsBeforeTheClusters, EverySenderAndDeleterAnswersNoneAtOnce) {
    // A plain FacebookManager, without the cluster that ClusterManager adds, so there is nobody to
    // send to.
    services::social::FacebookManager social("fb-app");
    const auto manager = std::make_shared<RequestsManager>(&social);
    std::vector<bool> answers;
    const auto callBack = std::make_shared<const RequestCallback>(
        RequestCallback::WithResult([&](const ResultData& r) { answers.push_back(r == nullptr); }));
    manager->sendGift(std::nullopt, users(120), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, callBack);
    manager->deleteRequest("r1", callBack);
    // Three answers for the gift's batches of 49, 49 and 22 and one for the deletion, each null
    // and each given before the call returned.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(manager->queuedCount(), 0U);
}

TEST_F(Requests, NothingIsCalledAfterDestroy) {
    std::vector<int> codes;
    manager->sendGift(std::nullopt, users(60), std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr,
                      std::nullopt, 49, recorder(codes));
    manager->destroy();
    // The cluster still holds the callback of the open dialog, so an answer can arrive after
    // destroy(). It must neither reach the caller nor open the waiting batch of 11.
    cluster.answerDialog();
    // Released inside the body, while `codes` is still alive, so that the check below also covers
    // the manager's destruction.
    manager.reset();
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(cluster.dialogs.size(), 1U);
}

TEST(RequestResultParsing, TheDataTextGivesCustomDataTypeAndGifts) {
    struct Case {
        const char* name;
        Json data;
        std::map<std::string, std::string> customData;
        std::vector<RequestResult::Gift> gifts;
    };
    // Pairs are split at ";" and need exactly one "=": "broken" and "a=b=c" are dropped, and a
    // repeated key keeps its last value. A list without "|" counts each name once and adds a
    // "gifts" entry. With "|" each piece must be a name and a count, so the empty piece, "bad" and
    // "a,b,c" fall out and no "gifts" entry is added. The last text has 14 + 1100 = 1114 bytes and
    // is ignored whole, its type included.
    const std::vector<Case> cases = {
        {"list without |",
         "u=1;type=gift;list=life,coin",
         {{"u", "1"}, {"type", "gift"}, {"list", "life,coin"}, {"gifts", "life,1;coin,1;"}},
         {{"life", "1"}, {"coin", "1"}}},
        {"list with |",
         "type=wish;list=life,2|coin,5||bad|a,b,c",
         {{"type", "wish"}, {"list", "life,2|coin,5||bad|a,b,c"}},
         {{"life", "2"}, {"coin", "5"}}},
        {"pieces without one =", "type=gift;broken;a=b=c;type=invite", {{"type", "invite"}}, {}},
        {"no data", nullptr, {}, {}},
        {"data not a text", Json::array({1}), {}, {}},
        {"data above 1024 bytes", "type=gift;pad=" + std::string(1100, 'x'), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json request = {{"id", "r1"}};
        // A null case leaves the member out altogether, which is not the same as a "data" member
        // that holds null.
        if (!c.data.is_null()) request["data"] = c.data;
        const RequestResult result(request);
        EXPECT_EQ(result.customData(), c.customData);
        EXPECT_EQ(result.gifts(), c.gifts);
        EXPECT_EQ(result.type(), c.customData.count("type") ? c.customData.at("type") : "");
    }
}

TEST(RequestResultParsing, TheKnownMembersAreReadAndAbsentObjectsLeaveThemEmpty) {
    const RequestResult full(Json{{"application", {{"id", 55}, {"name", "Soliva"}, {"namespace", "soliva"}}},
                                  {"created_time", "2026-01-01T00:00:00+0000"},
                                  {"from", {{"id", "7"}, {"name", "Bo"}}},
                                  {"id", "r9"},
                                  {"message", "Hi"},
                                  {"to", {{"id", "8"}, {"name", "Cy"}}}});
    // The id is given as the number 55 and read as text.
    EXPECT_EQ(full.applicationId(), "55");
    EXPECT_EQ(full.applicationName(), "Soliva");
    EXPECT_EQ(full.applicationNameSpace(), "soliva");
    EXPECT_EQ(full.createdTime(), "2026-01-01T00:00:00+0000");
    EXPECT_EQ(full.fromId(), "7");
    EXPECT_EQ(full.fromName(), "Bo");
    EXPECT_EQ(full.requestId(), "r9");
    EXPECT_EQ(full.requestMessage(), "Hi");
    EXPECT_EQ(full.toId(), "8");
    EXPECT_EQ(full.toName(), "Cy");
    // Covers three ways for an object to be unusable: a text in its place, a null, and no member
    // at all. Each gives empty texts and no failure.
    const RequestResult bare(Json{{"id", "r1"}, {"from", "not an object"}, {"to", nullptr}});
    EXPECT_EQ(bare.fromId(), "");
    EXPECT_EQ(bare.toName(), "");
    EXPECT_EQ(bare.applicationId(), "");
}

// Builds a received entry with what the pruning looks at: the sender's id and the type, which sits
// inside the "data" text and has to be parsed out of it.
Json request(const std::string& id, const std::string& from, const std::string& type) {
    return {{"id", id}, {"from", {{"id", from}}}, {"data", "u=x;type=" + type}};
}

TEST_F(Requests, TheReceivedListIsPrunedAndSynchronised) {
    int synced = 0;
    auto subscription =
        manager->subscribe(services::social::requests::RequestManagerEvent::REQUESTS_SYNCRONIZED_WITH_FB,
                           [&](platform::display::Event&) { ++synced; });
    Json list = Json::array();
    list.push_back(request("a", "1", "gift"));    // kept
    list.push_back(request("b", "1", "gift"));    // same sender, same type, later: deleted
    list.push_back(request("c", "1", "wish"));    // kept: another type
    list.push_back(request("d", "2", "invite"));  // invitation: deleted
    list.push_back(request("e", "2", "gift"));    // kept
    // Eighteen entries with senders of their own, so none is a duplicate. They fill positions 5 to
    // 22, which makes "k21" and "k22" the two beyond the first 21.
    for (int i = 5; i < 23; ++i) list.push_back(request("k" + std::to_string(i), "s" + std::to_string(i), "gift"));
    // Positions 21 and 22 are deleted whatever they are.
    manager->pollReceivedRequests();
    ASSERT_EQ(cluster.lists.size(), 1U);
    cluster.lists[0](std::make_shared<JsonReply>(Json{{"data", list}}));
    Texts deleted;
    for (const auto& [id, callBack] : cluster.deletes) deleted.push_back(id);
    EXPECT_EQ(deleted, (Texts{"b", "d", "k21", "k22"}));
    // The event comes although none of the four deletions has been answered yet.
    EXPECT_EQ(synced, 1);
    // 23 entries less the 4 deleted ones. "b" is gone from the list, so "c" moves up to index 1.
    ASSERT_EQ(manager->receivedRequests().size(), 19U);
    EXPECT_EQ(manager->receivedRequests()[1].requestId(), "c");

    // A reply without a list empties the received list, marks the manager ready and sends nothing.
    manager->pollReceivedRequests();
    cluster.lists[1](std::make_shared<JsonReply>(Json{{"paging", {}}}));
    EXPECT_TRUE(manager->receivedRequests().empty());
    EXPECT_TRUE(manager->isReady());
    EXPECT_EQ(synced, 1);
}

TEST_F(Requests, AtMost100ReceivedEntriesAreRead) {
    Json list = Json::array();
    // Different senders and one type that is kept, so position alone decides: 0 to 20 stay, and 21
    // to 99 are deleted, which is 79 entries.
    for (int i = 0; i < 101; ++i) list.push_back(request("r" + std::to_string(i), "s" + std::to_string(i), "gift"));
    // Lies beyond the first 100 as well, so its wrong kind is never met.
    list.push_back("not an object");
    manager->pollReceivedRequests();
    cluster.lists[0](std::make_shared<JsonReply>(Json{{"data", list}}));
    EXPECT_EQ(cluster.deletes.size(), 100U - 21U) << "the 101st entry is never read, so never deleted";
    EXPECT_EQ(cluster.deletes.back().first, "r99");
    EXPECT_EQ(manager->receivedRequests().size(), 21U);
}

}  // namespace
