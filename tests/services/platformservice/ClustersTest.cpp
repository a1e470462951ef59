/*
 * Runs a table of platform calls, one row per operation, through the same checks, so that each
 * operation is held to the same sending rules. With batching off, a request must leave during the
 * call itself; with batching on, nothing may leave until the batch is flushed, except for the
 * login. A last test calls a cluster whose service has been removed. The fixture starts the
 * service and clears the request log, and the tests then alternate between making calls, counting
 * requests by URL and advancing time with runFor.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ServicesWorld.hpp"
#include "services/platformservice/CommonService.hpp"

namespace {

using namespace services_world;
using services::platformservice::ICommonService;
using services::platformservice::calls::CallCallback;

/// One operation of a cluster, called with `batch` and the callback.
using Operation = std::function<void(ICommonService&, bool batch, CallCallback)>;

struct Row {
    // Used both as the trace label and, through urlOf, as the address whose requests are counted,
    // so it must match what the operation really requests.
    const char* path;
    Operation run;
    // False means the operation sends at once even when asked to batch; its lambda then ignores
    // the flag.
    bool batchable = true;
};

const Row kRows[] = {
    {"User/Inventory/GetAll",
     [](auto& s, bool b, auto cb) { s.inventory()->callUserInventoryGetAll(b, "u1", true, cb); }},
    {"User/Inventory/SaveList",
     [](auto& s, bool b, auto cb) { s.inventory()->callUserInventorySaveList(b, "k:1", "buy", "c", cb); }},
    {"User/Inventory/GetCategory",
     [](auto& s, bool b, auto cb) { s.inventory()->callUserInventoryGetCategory(b, "u1", "cat", true, cb); }},
    {"User/Inventory/Get", [](auto& s, bool b, auto cb) { s.inventory()->callUserInventoryGet(b, "sword", "me", cb); }},
    {"User/OrvenaData/GetList",
     [](auto& s, bool b, auto cb) { s.userData()->callUserOrvenaDataGetList(b, "a,b", "l", cb); }},
    {"User/OrvenaData/Save",
     [](auto& s, bool b, auto cb) { s.userData()->callUserOrvenaDataSave(b, "k", "v", 1798761600000, "r", "a", cb); }},
    {"UniversalLeaderboard/GetPage",
     [](auto& s, bool b, auto cb) {
         s.leaderBoard()->callUniversalLeaderboardGetPage(b, "lb", "all", 10, 0, 0, "", "", cb);
     }},
    {"UniversalLeaderboard/SavePoints",
     [](auto& s, bool b, auto cb) { s.leaderBoard()->callUniversalLeaderboardSavePoints(b, "lb", 5, false, cb); }},
    {"GameData/Get", [](auto& s, bool b, auto cb) { s.gameData()->callGameDataGet(b, "d", "k", cb); }},
    {"GameData/GetList", [](auto& s, bool b, auto cb) { s.gameData()->callGameDataGetList(b, "d", "k1,k2", cb); }},
    {"ABTest/AssignUserToGroup",
     [](auto& s, bool b, auto cb) { s.abTest()->callABTestAssignUserToGroupNetworkCall(b, "t", "g", cb); }},
    {"ABTest/GetList", [](auto& s, bool b, auto cb) { s.abTest()->callABTestGetListNetworkCall(b, cb); }},
    {"ABTest/Get", [](auto& s, bool b, auto cb) { s.abTest()->callABTestGetNetworkCall(b, "t", cb); }},
    {"ABTest/UserGroup/Get",
     [](auto& s, bool b, auto cb) { s.abTest()->callABTestUserGroupGetNetworkCall(b, "t", true, cb); }},
    {"ABTest/UserTest/GetList",
     [](auto& s, bool b, auto cb) { s.abTest()->callABTestUserTestGetListNetworkCall(b, cb); }},
    {"GameLeaderboard/GetPage",
     [](auto& s, bool b, auto cb) {
         s.gameLeaderBoard()->callGameLeaderboardGetPageNetworkCall(b, "soliva", "egg", "all", 30, 0, 0, "", cb, false,
                                                                    false);
     }},
    {"GameLeaderboard/Save",
     [](auto& s, bool b, auto cb) {
         s.gameLeaderBoard()->callGameLeaderboardSave(b, "soliva", "egg", 900, false, cb);
     }},
    {"User/AuthenticateLogin",
     [](auto& s, bool, auto cb) { s.user()->callUserAuthenticateLogin("name", "pw", "", "en", "rs", false, cb); },
     false},
};

class ClustersTest : public ServicesWorld {
protected:
    // The reply is registered before initialize, so requests made while starting can be answered.
    // Clearing the log last keeps those requests out of the tests' counts.
    ClustersTest() {
        serverUp();
        http_->respond(urlOf(""), reply(wrapped({{"ErrorCode", 0}, {"Result", 1}})));
        service_->initialize(true, 120, params_, false, 1);
        runFor(200);
        http_->clearRequests();
    }
    // The creator answers what is still queued with null when it goes: before the answers do.
    ~ClustersTest() override { creator_->destroy(); }

    /// An answer that lives as long as the test, since a late reply may still reach it.
    Answer& answer() { return answers_.emplace_back(); }

    // Initialised before the constructor body, which already uses it; creator_ comes from the base
    // class and so exists by then.
    std::shared_ptr<ICommonService> service_ = creator_->getCommonService(std::nullopt);
    // A deque because emplace_back leaves references to earlier elements valid, while a vector
    // could move them under a pending callback.
    std::deque<Answer> answers_;
};

TEST_F(ClustersTest, BatchFalseSendsDuringTheCall) {
    for (const auto& row : kRows) {
        // EXPECT failures don't stop the loop, so the trace tells which row failed.
        SCOPED_TRACE(row.path);
        http_->clearRequests();
        // The local hides the method of the same name from its own initialiser on, hence this->.
        Answer& answer = this->answer();
        row.run(*service_, false, recordInto(answer));
        // A call that needs a transaction id asks for it first.
        EXPECT_EQ(requestsTo(urlOf(row.path)) + requestsTo(urlOf("Security/TransactionUniqIdCreate")), 1u);
        // Leaves time for the reply, and for the second request where a transaction id came first.
        runFor(200);
        EXPECT_TRUE(answer.called);
    }
}

TEST_F(ClustersTest, BatchTrueWaitsForTheFlushAndTheLoginNeverWaits) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.path);
        http_->clearRequests();
        Answer& answer = this->answer();
        row.run(*service_, true, recordInto(answer));
        if (!row.batchable) {
            EXPECT_EQ(requestsTo(urlOf(row.path)), 1u);
            // Earlier rows have each flushed their call, so an empty batch here shows that the
            // login was not queued.
            EXPECT_FALSE(service_->ifBatchHasCalls());
            continue;
        }
        // Time alone must not send the call: after this wait the log is still empty and the
        // callback has not run.
        runFor(1000);
        EXPECT_TRUE(http_->requests().empty());
        EXPECT_FALSE(answer.called);
        EXPECT_TRUE(service_->ifBatchHasCalls());
        service_->flushBatch();
        // The queued call travels inside the one batch request, so its own path is counted zero
        // times.
        EXPECT_EQ(requestsTo(urlOf("Misc/BatchExecute")), 1u);
        EXPECT_EQ(requestsTo(urlOf(row.path)), 0u);
        runFor(200);
    }
}

TEST_F(ClustersTest, AClusterKeptAfterItsServiceWentAnswersNoneAtOnce) {
    // Taken while the service still exists; the fixture's reference and the creator's entry are
    // then both dropped.
    const auto cluster = service_->gameLeaderBoard();
    creator_->removeCommonService(std::nullopt);
    service_.reset();
    Answer answer;
    cluster->callGameLeaderboardSave(false, "soliva", "egg", 1, false, recordInto(answer));
    // There is no runFor before this check, so the callback must have run inside the call, with a
    // null result and no request sent.
    EXPECT_TRUE(answer.called);
    EXPECT_EQ(answer.result, nullptr);
    EXPECT_TRUE(http_->requests().empty());
}

}  // namespace
