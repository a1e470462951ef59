// Batches: the request body, answers from the cache and from the reply's items, failures, the flush timer, destroy.
#include "EngineWorld.hpp"
#include "services/platformservice/calls/BatchCallResult.hpp"

namespace engine_world {
namespace {

using services::platformservice::calls::BatchCallResult;

// Starts each test with an initialized service and an empty request list, so request counts and
// indexes cover only what the test itself sends.
class BatchTest : public EngineWorld {
protected:
    void SetUp() override {
        serverUp();
        initialize(1, false);
        frame();
        http_->clearRequests();
    }

    // The pointers refer to entries of the http_ request list, so read them before sending
    // anything more.
    [[nodiscard]] std::vector<const platform::net::HttpRequest*> batchRequests() const {
        std::vector<const platform::net::HttpRequest*> found;
        for (const auto& request : http_->requests()) {
            if (request.url == urlOf("Misc/BatchExecute")) found.push_back(&request);
        }
        return found;
    }

    // Builds one entry of a batch reply. Its ErrorCode belongs to that single call and is separate
    // from the ErrorCode of the whole batch.
    static Json item(int code, Json result) {
        return {{"MethodName", "TestRead"}, {"MethodResult", {{"ErrorCode", code}, {"Result", std::move(result)}}}};
    }
};

TEST_F(BatchTest, TheBodyListsEveryQueuedCallWithItsSettingsFixedAtQueueTime) {
    service_->batchCall(std::make_shared<ReadCall>("a"));
    // Changed after "a" is queued and before "b", so "a" must keep kToken and "b" must carry
    // LaterToken. LatestToken, set after both, must not appear in the body at all. The path
    // Test/Deep/Read becomes the method name TestDeepRead, with its slashes removed.
    params_->setData(ServiceParams::USER_AUTH_TOKEN, "LaterToken");
    service_->batchCall(std::make_shared<ReadCall>("b", CallCallback{}, true, "Test/Deep/Read"));
    params_->setData(ServiceParams::USER_AUTH_TOKEN, "LatestToken");
    EXPECT_TRUE(service_->ifBatchHasCalls());
    service_->flushBatch();
    EXPECT_FALSE(service_->ifBatchHasCalls());

    const auto sent = batchRequests();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0]->method, platform::net::HttpMethod::Post);
    const Json expected = {
        {"methods",
         {{{"MethodName", "TestRead"},
           {"Params", {{{"Name", "key"}, {"Value", "a"}}, {{"Name", "userAuthToken"}, {"Value", kToken}}}}},
          {{"MethodName", "TestDeepRead"},
           {"Params", {{{"Name", "key"}, {"Value", "b"}}, {{"Name", "userAuthToken"}, {"Value", "LaterToken"}}}}}}}};
    EXPECT_EQ(Json::parse(sent[0]->body), expected);
}

TEST_F(BatchTest, CallsAnsweredFromTheCacheAreNotSentButTheRequestStillGoesOut) {
    Answer direct;
    // Fills the cache with the result for key "a", which the queued call below then asks for
    // again.
    service_->executeCall(std::make_shared<ReadCall>("a", recordInto(direct)));
    frame();
    ASSERT_EQ(direct.code(), 0);

    http_->respond(urlOf("Misc/BatchExecute"), reply(wrapped({{"ErrorCode", 0}, {"Result", Json::array()}})));
    Answer queued;
    service_->batchCall(std::make_shared<ReadCall>("a", recordInto(queued)));
    Answer flushed;
    service_->flushBatch(recordInto(flushed));
    const auto sent = batchRequests();
    ASSERT_EQ(sent.size(), 1U);
    // The cached call is left out, which leaves an empty methods list, yet the request is sent so
    // that the flush callback gets a batch result.
    EXPECT_EQ(Json::parse(sent[0]->body), (Json{{"methods", Json::array()}}));
    frame();
    EXPECT_TRUE(queued.called);
    // Compares pointers, so the queued call must receive the very object that the direct call got,
    // not an equal copy.
    EXPECT_EQ(queued.result, direct.result);
    EXPECT_TRUE(flushed.called);
    EXPECT_NE(std::dynamic_pointer_cast<BatchCallResult>(flushed.result), nullptr);
}

// Items are matched to calls by position. In the full reply the second call takes 352 and the
// third takes 0; in the short reply only the first call has an item, and the other two get null.
// The flush callback reports the code of the batch as a whole, so it stays 0 even when items are
// missing or Result is not a list.
TEST_F(BatchTest, EachCallThatWentOutTakesTheNextItemOfTheReply) {
    struct Row {
        const char* name;
        platform::net::HttpResponse response;
        std::vector<int> codes;  // per queued call; -1: null
        int flushCode;
    };
    const std::vector<Row> rows = {
        {"full reply",
         reply(wrapped({{"ErrorCode", 0}, {"Result", {item(0, 1), item(352, nullptr), item(0, 3)}}})),
         {0, 352, 0},
         0},
        {"short reply", reply(wrapped({{"ErrorCode", 0}, {"Result", {item(0, 1)}}})), {0, -1, -1}, 0},
        {"no list", reply(wrapped({{"ErrorCode", 0}, {"Result", "busy"}})), {-1, -1, -1}, 0},
        {"server error outside the wrapper", reply(R"({"ErrorCode":111})"), {-1, -1, -1}, 111},
        {"garbage with 500", reply("<html>oops</html>", 500), {-1, -1, -1}, 1006},
        {"connection failed", platform::net::HttpResponse{}, {-1, -1, -1}, 1004},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        http_->respond(urlOf("Misc/BatchExecute"), row.response);
        // Sized before the callbacks are made, because each one writes into its own element and
        // growing the vector would move them.
        std::vector<Answer> answers(3);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            // Keys such as "full reply0" and "full reply1" differ across rows and positions, so no
            // call can share another's result.
            service_->batchCall(
                std::make_shared<ReadCall>(std::string(row.name) + std::to_string(i), recordInto(answers[i])));
        }
        Answer flushed;
        service_->flushBatch(recordInto(flushed));
        frame();
        for (std::size_t i = 0; i < answers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(answers[i].called);
            // A call left without an item is still called back, with null, so the pointer is
            // checked instead of a code.
            if (row.codes[i] < 0) {
                EXPECT_EQ(answers[i].result, nullptr);
            } else {
                EXPECT_EQ(answers[i].code(), row.codes[i]);
            }
        }
        EXPECT_TRUE(flushed.called);
        EXPECT_EQ(flushed.code(), row.flushCode);
    }
    EXPECT_EQ(service_->cachedResultCount(), 0U) << "results taken from a batch are not cached";
}

// With nothing queued, the callback gets null before flushBatch returns. A flush without a
// callback is accepted too.
TEST_F(BatchTest, AnEmptyFlushAnswersNullAtOnceAndSendsNothing) {
    Answer flushed;
    service_->flushBatch(recordInto(flushed));
    EXPECT_TRUE(flushed.called);
    EXPECT_EQ(flushed.result, nullptr);
    service_->flushBatch();
    frame();
    EXPECT_TRUE(batchRequests().empty());
}

TEST_F(BatchTest, CallsQueuedWhileABatchIsInFlightGoInTheNextOne) {
    http_->respond(urlOf("Misc/BatchExecute"), reply(wrapped({{"ErrorCode", 0}, {"Result", {item(0, 1)}}})));
    Answer later;
    // The callback of "a" queues "b" while the first reply is being handed out. "b" has to wait
    // for the second flush instead of joining the batch being finished, which makes two requests
    // in total.
    service_->batchCall(std::make_shared<ReadCall>(
        "a", [&](const ResultData&) { service_->batchCall(std::make_shared<ReadCall>("b", recordInto(later))); }));
    service_->flushBatch();
    frame();
    EXPECT_FALSE(later.called);
    EXPECT_TRUE(service_->ifBatchHasCalls());
    service_->flushBatch();
    frame();
    EXPECT_TRUE(later.called);
    EXPECT_EQ(batchRequests().size(), 2U);
}

TEST_F(BatchTest, CallsThatCannotJoinABatchAreExecutedAtOnce) {
    Answer plain;
    service_->batchCall(std::make_shared<PlainCall>(recordInto(plain)));
    // Checked before any flush or frame, so the call cannot have gone through the queue.
    EXPECT_TRUE(plain.called) << "the base call ends during its start";
    EXPECT_FALSE(service_->ifBatchHasCalls());
}

TEST_F(BatchTest, DestroyWhileABatchIsInFlightAnswersOnlyTheFlushCallback) {
    http_->respond(urlOf("Misc/BatchExecute"), reply(wrapped({{"ErrorCode", 0}, {"Result", {item(0, 1)}}})));
    Answer queued;
    Answer flushed;
    service_->batchCall(std::make_shared<ReadCall>("a", recordInto(queued)));
    service_->flushBatch(recordInto(flushed));
    // The flush callback gets null during destroy itself. The queued call's callback is dropped
    // and stays silent even as time moves on.
    service_->destroy();
    EXPECT_TRUE(flushed.called);
    EXPECT_EQ(flushed.result, nullptr);
    runFor(1000);
    EXPECT_FALSE(queued.called);
}

// Built on EngineWorld because the BatchTest setup would already have initialized the service.
// Here the service is disabled from the start, and the flush still answers null without sending
// anything.
TEST_F(EngineWorld, AFlushOfADisabledServiceAnswersOnlyTheFlushCallback) {
    service_->initialize(false, 120, params_, false, 1);
    Answer queued;
    Answer flushed;
    service_->batchCall(std::make_shared<ReadCall>("a", recordInto(queued)));
    service_->flushBatch(recordInto(flushed));
    EXPECT_TRUE(flushed.called);
    EXPECT_EQ(flushed.result, nullptr);
    runFor(1000);
    EXPECT_FALSE(queued.called);
    EXPECT_TRUE(http_->requests().empty());
}

TEST_F(EngineWorld, TheFlushTimerTakesSecondsAndItsSetterMilliseconds) {
    serverUp();
    http_->respond(urlOf("Misc/BatchExecute"), reply(wrapped({{"ErrorCode", 0}, {"Result", Json::array()}})));
    initialize(1, false, 120);
    service_->batchCall(std::make_shared<ReadCall>("a"));
    // The interval of 120 means 120,000 ms. Nothing may be sent by 119,000 ms, and one batch must
    // be out by 120,500 ms.
    runFor(119'000);
    EXPECT_EQ(requestsTo(urlOf("Misc/BatchExecute")), 0U);
    runFor(1'500);
    EXPECT_EQ(requestsTo(urlOf("Misc/BatchExecute")), 1U);

    // Here 2,000 means two seconds. Each round queues one call and waits one interval, so three
    // rounds add three requests to the first, giving 4. A call is queued every time because an
    // empty flush sends nothing.
    service_->setFlushInterval(2'000);
    for (int i = 0; i < 3; ++i) {
        service_->batchCall(std::make_shared<ReadCall>("b" + std::to_string(i)));
        runFor(2'000);
    }
    EXPECT_EQ(requestsTo(urlOf("Misc/BatchExecute")), 4U);
}

}  // namespace
}  // namespace engine_world
