/*
 * Checks how a platform call turns its parameters into an HTTP request and a reply into a result.
 * A test hands the settings to a call and then executes it, in that order, because the base
 * address and the runtime come from the settings. The scripted transport delivers on a frame, so
 * the answer is there after the frames have run, except when the request cannot be sent and
 * execute answers itself. Tests of parsing and of reply signatures skip the transport and build a
 * result straight from text. Whoever sends a call has to keep it alive until its answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CallTestRuntime.hpp"
#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"
#include "services/platformservice/calls/BatchCallResult.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace {

using nlohmann::ordered_json;
using platform::net::HttpOutcome;
using platformservice_test::CallTestRuntime;
using services::platformservice::calls::AbstractNetworkCall;
using services::platformservice::calls::AbstractPlatformNetworkCall;
using services::platformservice::calls::BatchCallResult;
using services::platformservice::calls::CallCallback;
using services::platformservice::calls::errorCodeOf;
using services::platformservice::calls::KeyValuePair;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using services::platformservice::calls::ServiceParamsPtr;
using Engine = services::platformservice::calls::network_ns::Engine;

/// A platform call of any path and method; `signed` checks the reply's "Key" and "Value" (per row of a list).
class TestPlatformCall final : public AbstractPlatformNetworkCall {
public:
    TestPlatformCall(std::string path, std::vector<KeyValuePair> params, CallCallback callback,
                     std::string method = "POST", bool checksReply = false)
        : AbstractPlatformNetworkCall(std::move(path), std::move(params), std::move(callback)),
          method_(std::move(method)),
          checksReply_(checksReply) {}
    [[nodiscard]] std::string_view requestMethod() const override { return method_; }
    // Goes straight to processData, so reply text can be parsed without sending a request.
    ResultData build(const std::optional<std::string>& reply) { return processData(reply); }

protected:
    // Lists the texts the reply's signature covers, in order: rows with k1, v1 and k2, v2 give k1,
    // v1, k2, v2. An empty list, as from a result with no rows, means there is nothing to check,
    // and the reply passes even without a sign.
    [[nodiscard]] std::vector<std::string> signatureKeys(const ordered_json& result) const override {
        if (!checksReply_) return {};
        std::vector<std::string> keys;
        const auto add = [&](const ordered_json& row) {
            if (!row.is_object()) return;
            // A missing member still adds an empty text, whereas a row that is no object adds
            // nothing at all.
            for (const char* name : {"Key", "Value"})
                keys.push_back(row.contains(name) ? services::platformservice::calls::valueText(row[name]) : "");
        };
        if (result.is_array())
            for (const auto& row : result) add(row);
        else
            add(result);
        return keys;
    }

private:
    // requestMethod returns a view of this string, so the call has to own the text.
    std::string method_;
    bool checksReply_;
};

/// A score save shaped like the catalogue's: value and flag signed with the server time.
class SignedSaveCall final : public AbstractPlatformNetworkCall {
public:
    SignedSaveCall(double value, bool replace, CallCallback callback)
        : AbstractPlatformNetworkCall(
              "GameLeaderboard/Save",
              {{"gameKey", "soliva"}, {"gameDivision", "default"}, {"value", value}, {"isReplaceValue", replace}},
              std::move(callback)) {
        // The order matters: value and then flag are joined ahead of the server time and the salt.
        // For 500 and true the signed text begins "500true".
        signParams_ = {value, replace};
    }

protected:
    void setServiceParams(const ServiceParamsPtr& params) override {
        // The base goes first. ts, userAuthToken and sign are then added in this order, which is
        // the order they have in the request body and in hash(). Moving a line changes both.
        AbstractPlatformNetworkCall::setServiceParams(params);
        if (const auto ts = params->getData(ServiceParams::START_SERVER_TIME)) setParamValue("ts", *ts);
        if (const auto token = params->getData(ServiceParams::USER_AUTH_TOKEN)) setParamValue("userAuthToken", *token);
        setParamValue("sign", signWithServerTime());
    }
};

std::optional<std::int32_t> codeOf(const ResultData& result) {
    return errorCodeOf(result);
}

class PlatformCall : public ::testing::Test {
protected:
    void SetUp() override { AbstractNetworkCall::resetUniqueIds(); }

    /// Sends a call with these parameters; the callback's results are collected. The transport holds a call
    /// weakly, so the fixture keeps the calls it sends as the engine does.
    std::shared_ptr<TestPlatformCall> send(const std::string& path, std::vector<KeyValuePair> params,
                                           const std::string& method = "POST", bool checksReply = false) {
        auto call = std::make_shared<TestPlatformCall>(
            path, std::move(params), [this](const ResultData& r) { answers.push_back(r); }, method, checksReply);
        Engine::setServiceParams(*call, world.params);
        Engine::execute(*call);
        // Clearing `sent` frees a call whose caller dropped the returned pointer, which the test
        // of late completions relies on.
        sent.push_back(call);
        return call;
    }

    // Declared before `sent`, so the calls are destroyed while the runtime and the transport still
    // exist.
    CallTestRuntime world;
    std::vector<std::shared_ptr<TestPlatformCall>> sent;
    std::vector<ResultData> answers;
};

TEST_F(PlatformCall, PostSendsOneJsonObjectWithTheLimits) {
    world.reply("GameLeaderboard/GetPage", HttpOutcome::Completed, 200, R"({"W":{"ErrorCode":0,"Result":[]}})");
    // gameKey comes twice: the later value wins but keeps the first one's place. Whole reals lose
    // their fraction, so 3.0 is sent as 3 and -0.0 as 0.
    const auto call = send("GameLeaderboard/GetPage", {{"gameKey", "soliva"},
                                                       {"pageSize", 30},
                                                       {"real", 2.5},
                                                       {"whole", ordered_json::array({3.0, -0.0})},
                                                       {"flag", true},
                                                       {"none", nullptr},
                                                       {"text", "a b&c"},
                                                       {"gameKey", "later"}});
    ASSERT_EQ(world.http->requests().size(), 1u);
    const auto& request = world.http->requests()[0];
    EXPECT_EQ(request.url, CallTestRuntime::urlOf("GameLeaderboard/GetPage"));
    EXPECT_EQ(request.method, platform::net::HttpMethod::Post);
    EXPECT_EQ(request.contentType, "application/json");
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0].name, "Content-Type");
    EXPECT_EQ(request.headers[0].value, "application/json");
    EXPECT_EQ(request.maxBodyBytes, std::size_t{1} << 20);
    EXPECT_FALSE(request.followRedirects);
    // The null stays null in the JSON body. bytesSent does not measure this body: it counts the
    // same parameters written as URL variables, where the null is empty text and the list becomes
    // 3%2C0, 77 characters in total.
    EXPECT_EQ(request.body,
              R"({"gameKey":"later","pageSize":30,"real":2.5,"whole":[3,0],"flag":true,"none":null,"text":"a b&c"})");
    // "gameKey=later&pageSize=30&real=2.5&whole=3%2C0&flag=true&none=&text=a%20b%26c"
    EXPECT_EQ(call->bytesSent(), 77);
    EXPECT_TRUE(answers.empty());
    world.frames();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(codeOf(answers[0]), 0);
}

TEST_F(PlatformCall, GetSendsUrlVariablesWithNullAsEmpty) {
    world.reply("ABTest/Get", HttpOutcome::Completed, 200, R"({"W":{"ErrorCode":0}})");
    // The second `name` replaces the first in its place, and the list is joined with a comma that
    // is escaped as %2C.
    const auto call = send("ABTest/Get",
                           {{"key", nullptr},
                            {"name", "Zo\xc3\xab &=?"},
                            {"list", ordered_json::array({1, "b"})},
                            {"n", 2.5},
                            {"name", "again"}},
                           "GET");
    ASSERT_EQ(world.http->requests().size(), 1u);
    const auto& request = world.http->requests()[0];
    const std::string query = "key=&name=again&list=1%2Cb&n=2.5";
    EXPECT_EQ(request.url, CallTestRuntime::urlOf("ABTest/Get") + "?" + query);
    EXPECT_EQ(request.method, platform::net::HttpMethod::Get);
    EXPECT_EQ(request.contentType, "application/json");
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0].value, "application/json");
    EXPECT_TRUE(request.body.empty());
    // For GET the count is the query without its question mark, 32 here.
    EXPECT_EQ(call->bytesSent(), static_cast<std::int32_t>(query.size()));

    // ë is two bytes in UTF-8, escaped one by one as %C3%AB. The space becomes %20, and &, = and ?
    // are escaped so that they cannot split the query.
    send("ABTest/Get", {{"name", "Zo\xc3\xab &=?"}}, "GET");
    EXPECT_EQ(world.http->requests().back().url, CallTestRuntime::urlOf("ABTest/Get") + "?name=Zo%C3%AB%20%26%3D%3F");
    // Without parameters the address gets no question mark.
    send("ABTest/GetList", {}, "GET");
    EXPECT_EQ(world.http->requests().back().url, CallTestRuntime::urlOf("ABTest/GetList"));
}

TEST_F(PlatformCall, NoReachableBaseAnswers1005BeforeExecuteReturns) {
    struct Row {
        const char* name;
        std::optional<std::string> base;
        bool runtime;
        bool params = true;
    };
    // A row breaks one thing the address depends on: the base, the runtime, the settings as a
    // whole, the scheme or the host part. The user part is refused even over https.
    const std::vector<Row> rows = {
        {"no base address", std::nullopt, true},
        {"no runtime", platformservice_test::kBase, false},
        {"no settings at all", platformservice_test::kBase, true, false},
        {"plain http to another host", "http://platform.test/service", true},
        {"not http at all", "ftp://platform.test/service", true},
        {"empty base", "", true},
        {"userinfo disguising the host", "https://user@platform.test/service", true},
    };
    for (const auto& row : rows) {
        auto params = std::make_shared<ServiceParams>(row.runtime ? world.runtime.get() : nullptr);
        if (row.base) params->setData(ServiceParams::ORVENA_COMMON_SERVICE, *row.base);
        params->setData(ServiceParams::ORVENA_KEY, "Soliva");
        std::vector<ResultData> got;
        const auto call = std::make_shared<TestPlatformCall>("Misc/GetServerTime", std::vector<KeyValuePair>{},
                                                             [&](const ResultData& r) { got.push_back(r); });
        if (row.params) Engine::setServiceParams(*call, params);
        Engine::execute(*call);
        // No frame has run, so the answer came from inside execute, and the call is already
        // destroyed.
        ASSERT_EQ(got.size(), 1u) << row.name;
        EXPECT_EQ(codeOf(got[0]), 1005) << row.name;
        EXPECT_NE(dynamic_cast<PlatformCallResult*>(got[0].get()), nullptr) << row.name;
        EXPECT_TRUE(call->destroyed()) << row.name;
    }
    EXPECT_TRUE(world.http->requests().empty());
}

TEST_F(PlatformCall, PlainHttpToLoopbackIsAllowed) {
    // The scheme is plain http, refused above for platform.test; the loopback address makes the
    // difference. The port is kept, and the key and the path are appended to the base.
    world.params->setData(ServiceParams::ORVENA_COMMON_SERVICE, "http://127.0.0.1:8080/svc");
    send("Misc/GetServerTime", {}, "GET");
    ASSERT_EQ(world.http->requests().size(), 1u);
    EXPECT_EQ(world.http->requests()[0].url, "http://127.0.0.1:8080/svc/Soliva/Misc/GetServerTime");
}

TEST_F(PlatformCall, TransportOutcomesMapToCodes) {
    struct Row {
        const char* name;
        HttpOutcome outcome;
        int status;
        std::string body;
        std::int32_t code;
    };
    // A completed reply is judged by its text, not by its status: garbage gives 1006, while a
    // readable wrapper keeps its own code even with 503. Two checks outrank the text: a redirect
    // is refused although its body holds a good wrapper, and so is a body of 1048577 bytes, one
    // more than the limit. Both give 1004, like a broken connection.
    const std::vector<Row> rows = {
        {"500 with garbage", HttpOutcome::Completed, 500, "<html>oops</html>", 1006},
        {"503 with a wrapper is still a reply", HttpOutcome::Completed, 503, R"({"W":{"ErrorCode":100}})", 100},
        {"200 with an empty body", HttpOutcome::Completed, 200, "", 201},
        {"io error", HttpOutcome::IoError, 0, "", 1004},
        {"security error", HttpOutcome::SecurityError, 0, "", 1005},
        {"refused redirect", HttpOutcome::Completed, 302, R"({"W":{"ErrorCode":0}})", 1004},
        {"oversized body", HttpOutcome::Completed, 200, std::string((std::size_t{1} << 20) + 1, ' '), 1004},
    };
    for (const auto& row : rows) {
        answers.clear();
        world.reply("Misc/GetServerTime", row.outcome, row.status, row.body);
        send("Misc/GetServerTime", {}, "GET");
        EXPECT_TRUE(answers.empty()) << row.name;
        world.frames();
        ASSERT_EQ(answers.size(), 1u) << row.name;
        EXPECT_EQ(codeOf(answers[0]), row.code) << row.name;
    }
    // Unscripted: the fake's network is off.
    answers.clear();
    send("Other/Path", {});
    world.frames();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(codeOf(answers[0]), 1004);
}

TEST_F(PlatformCall, ResultBuildingRows) {
    struct Row {
        const char* name;
        std::optional<std::string> reply;
        std::int32_t code;
        // Empty means the reply had no Result; a JSON null is a value of its own and must stay
        // distinct.
        std::optional<ordered_json> result;
    };
    // Two codes mark an unusable reply. 1006 means there was no text or it did not parse as JSON;
    // 201 means it was empty or held no usable record. A wrapper without a code counts as 0, but a
    // code that is text, a fraction or past 32 bits gives 201: 4294967296 is 2^32 and would turn
    // into 0 if cut to 32 bits. A 201 does not clear the Result, as the row with the code "0"
    // shows.
    const std::vector<Row> rows = {
        {"no reply text", std::nullopt, 1006, std::nullopt},
        {"empty reply", "", 201, std::nullopt},
        {"a bare number", "5", 201, std::nullopt},
        {"a bare text", R"("x")", 201, std::nullopt},
        {"JSON null", "null", 201, std::nullopt},
        {"not JSON", "{\"W\":", 1006, std::nullopt},
        {"an empty object", "{}", 201, std::nullopt},
        {"a wrapper without a code", R"({"Wrapper":{"Result":{"a":1}}})", 0, ordered_json{{"a", 1}}},
        {"a wrapper with a code", R"({"W":{"ErrorCode":352,"ErrorMessage":"cheat"}})", 352, std::nullopt},
        {"a wrapper whose Result is null", R"({"W":{"ErrorCode":0,"Result":null}})", 0, nullptr},
        {"a top-level 111", R"({"ErrorCode":111})", 111, std::nullopt},
        {"a top-level 0 is not a wrapper", R"({"ErrorCode":0,"Result":1})", 201, std::nullopt},
        {"an array: its first item", R"([{"ErrorCode":0,"Result":[1,2]},{"ErrorCode":5}])", 0,
         ordered_json::array({1, 2})},
        {"an empty array", "[]", 201, std::nullopt},
        {"a wrapper that is no record", R"({"W":5})", 201, std::nullopt},
        {"a code that is no whole number", R"({"W":{"ErrorCode":"0","Result":1}})", 201, 1},
        {"a code past 32 bits", R"({"W":{"ErrorCode":4294967296}})", 201, std::nullopt},
        {"a real code", R"({"W":{"ErrorCode":2.5}})", 201, std::nullopt},
        {"a top-level code that is text", R"({"ErrorCode":"111"})", 201, std::nullopt},
    };
    for (const auto& row : rows) {
        const auto call = std::make_shared<TestPlatformCall>("Some/Call", std::vector<KeyValuePair>{}, CallCallback{});
        const auto result = std::dynamic_pointer_cast<PlatformCallResult>(call->build(row.reply));
        ASSERT_NE(result, nullptr) << row.name;
        EXPECT_EQ(result->ErrorCode, row.code) << row.name;
        EXPECT_EQ(result->Result, row.result) << row.name;
    }
}

TEST_F(PlatformCall, ResultRecordFields) {
    const auto call = std::make_shared<TestPlatformCall>("Some/Call", std::vector<KeyValuePair>{}, CallCallback{});
    const auto result = std::dynamic_pointer_cast<PlatformCallResult>(
        call->build(R"({"W":{"ErrorCode":0,"ErrorMessage":"fine","Result":"r","sign":"abc","ts":1798761600000}})"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->ErrorMessage, "fine");
    EXPECT_EQ(result->sign, "abc");
    EXPECT_EQ(result->ts, 1798761600000.0);
    EXPECT_EQ(result->customData, nullptr);
    // destroy empties the record itself, so the data is gone even for those who still hold the
    // pointer.
    result->destroy();
    EXPECT_FALSE(result->Result.has_value());
}

TEST_F(PlatformCall, BatchReplyGivesOneResultPerItem) {
    const auto call =
        std::make_shared<TestPlatformCall>("Misc/BatchExecute", std::vector<KeyValuePair>{}, CallCallback{});
    // Four items give four results in the same order, so a result can be matched by position. The
    // item without MethodResult and the bare 3 get 201 instead of being left out.
    const auto result = std::dynamic_pointer_cast<BatchCallResult>(call->build(
        R"({"W":{"ErrorCode":0,"Result":[{"MethodResult":{"ErrorCode":0,"Result":7}},{"MethodResult":{"ErrorCode":352}},{"Other":1},3]}})"));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->results.has_value());
    ASSERT_EQ(result->results->size(), 4u);
    EXPECT_EQ((*result->results)[0]->ErrorCode, 0);
    EXPECT_EQ((*result->results)[0]->Result, ordered_json(7));
    EXPECT_EQ((*result->results)[1]->ErrorCode, 352);
    EXPECT_EQ((*result->results)[2]->ErrorCode, 201);
    EXPECT_EQ((*result->results)[3]->ErrorCode, 201);
    // Held on its own to show that destroying the batch also empties the results inside it.
    const auto first = (*result->results)[0];
    result->destroy();
    EXPECT_FALSE(first->Result.has_value());

    // An object in place of the list still makes a batch result, but one whose results are absent,
    // so they have to be tested before use.
    const auto notList =
        std::dynamic_pointer_cast<BatchCallResult>(call->build(R"({"W":{"ErrorCode":0,"Result":{}}})"));
    ASSERT_NE(notList, nullptr);
    EXPECT_FALSE(notList->results.has_value());
    // An error at the top is a plain result, not a batch.
    EXPECT_EQ(std::dynamic_pointer_cast<BatchCallResult>(call->build(R"({"ErrorCode":1004})")), nullptr);
}

TEST_F(PlatformCall, ReplySignatureRows) {
    // "k1v1k2v21798761600000TestSalt0123456789"
    const std::string good = "39751da50758a8bf4a878be4ff79542d";
    const std::string rows2 = R"([{"Key":"k1","Value":"v1"},{"Key":"k2","Value":"v2"}])";
    struct Row {
        const char* name;
        std::string reply;
        std::int32_t code;
    };
    // A failed check replaces the server's code by 501, and a passed one leaves it, 352 included.
    // ts has to be a number other than 0, the sign must match in letter case too, and a missing
    // sign fails like a wrong one. With no rows there are no keys, so no sign is asked for.
    const std::vector<Row> rows = {
        {"right", R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":")" + good + R"(","ts":1798761600000}})", 0},
        {"right keeps the server's code",
         R"({"W":{"ErrorCode":352,"Result":)" + rows2 + R"(,"sign":")" + good + R"(","ts":1798761600000}})", 352},
        {"wrong", R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":"0123","ts":1798761600000}})", 501},
        {"upper case is not the same text",
         R"({"W":{"ErrorCode":0,"Result":)" + rows2 +
             R"(,"sign":"39751DA50758A8BF4A878BE4FF79542D","ts":1798761600000}})",
         501},
        {"empty sign", R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":"","ts":1798761600000}})", 501},
        {"ts 0", R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":")" + good + R"(","ts":0}})", 501},
        {"ts missing", R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":")" + good + R"("}})", 501},
        {"ts as text",
         R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":")" + good + R"(","ts":"1798761600000"}})", 501},
        {"sign missing", R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"ts":1798761600000}})", 501},
        {"another result",
         R"({"W":{"ErrorCode":0,"Result":[{"Key":"k1","Value":"v9"},{"Key":"k2","Value":"v2"}],"sign":")" + good +
             R"(","ts":1798761600000}})",
         501},
        {"no rows: nothing to check", R"({"W":{"ErrorCode":0,"Result":[]}})", 0},
        {"no Result: nothing to check", R"({"W":{"ErrorCode":0}})", 0},
    };
    for (const auto& row : rows) {
        const auto call = std::make_shared<TestPlatformCall>("User/OrvenaData/GetList", std::vector<KeyValuePair>{},
                                                             CallCallback{}, "POST", true);
        Engine::setServiceParams(*call, world.params);
        const auto result = std::dynamic_pointer_cast<PlatformCallResult>(call->build(row.reply));
        ASSERT_NE(result, nullptr) << row.name;
        EXPECT_EQ(result->ErrorCode, row.code) << row.name;
    }

    // The check uses the salt of the settings: another salt fails a reply the test salt signed.
    world.params->setData(ServiceParams::MD_5_SIGN, "OtherSalt012345678");
    const auto call = std::make_shared<TestPlatformCall>("User/OrvenaData/GetList", std::vector<KeyValuePair>{},
                                                         CallCallback{}, "POST", true);
    Engine::setServiceParams(*call, world.params);
    const auto result = std::dynamic_pointer_cast<PlatformCallResult>(
        call->build(R"({"W":{"ErrorCode":0,"Result":)" + rows2 + R"(,"sign":")" + good + R"(","ts":1798761600000}})"));
    // A failed check changes the code and keeps the Result, so a caller has to go by ErrorCode
    // before using the data.
    EXPECT_EQ(result->ErrorCode, 501);
    EXPECT_TRUE(result->Result.has_value());
}

TEST_F(PlatformCall, SignedSaveSignsWithTheServerTime) {
    // Both are set before the call gets the settings, because the call copies them into its
    // parameters at that moment.
    world.params->setData(ServiceParams::START_SERVER_TIME, platformservice_test::kServerTime);
    world.params->setData(ServiceParams::USER_AUTH_TOKEN, "tok");
    const auto save = std::make_shared<SignedSaveCall>(500, true, CallCallback{});
    Engine::setServiceParams(*save, world.params);
    // "500true1798761600000TestSalt0123456789"
    EXPECT_EQ(save->getParamValue("sign"), "a9ca04e8578392784185667b7c6b4270");
    // hash is the path and the parameter values joined by commas, so the server time, the token
    // and the sign are part of it: another token gives another hash.
    EXPECT_EQ(save->hash(),
              "GameLeaderboard/Save,soliva,default,500,true,1798761600000,tok,a9ca04e8578392784185667b7c6b4270");
    Engine::execute(*save);
    ASSERT_EQ(world.http->requests().size(), 1u);
    // ts is quoted because the settings hold text, while value and flag keep their own types. The
    // salt goes into the sign and must not appear in the body.
    EXPECT_EQ(world.http->requests()[0].body,
              R"({"gameKey":"soliva","gameDivision":"default","value":500,"isReplaceValue":true,)"
              R"("ts":"1798761600000","userAuthToken":"tok","sign":"a9ca04e8578392784185667b7c6b4270"})");
    EXPECT_EQ(world.http->requests()[0].body.find(platformservice_test::kSalt), std::string::npos);

    // Before the handshake: no "ts", and the server time adds nothing: "0falseTestSalt0123456789".
    world.params->removeData(ServiceParams::START_SERVER_TIME);
    const auto early = std::make_shared<SignedSaveCall>(0, false, CallCallback{});
    Engine::setServiceParams(*early, world.params);
    // A parameter that was not set reads as null.
    EXPECT_EQ(early->getParamValue("ts"), nullptr);
    EXPECT_EQ(early->getParamValue("sign"), "39e28fc229f9f4d992ee9602db7567c7");
}

/// Forwards to a scripted transport but cannot cancel: a late completion still arrives.
class UncancellableTransport final : public platform::net::IHttpTransport {
public:
    // Borrows the inner transport, which has to outlive this object; the test declares it before
    // the runtime that owns the wrapper.
    explicit UncancellableTransport(platform::net::IHttpTransport& inner) : inner_(inner) {}
    RequestId send(platform::net::HttpRequest request, Completion completion) override {
        return inner_.send(std::move(request), std::move(completion));
    }
    // Counts the request to cancel and leaves the inner one running, so its completion will still
    // fire.
    void cancel(RequestId /*id*/) override { ++cancels; }
    void pump() override { inner_.pump(); }
    [[nodiscard]] std::size_t activeCount() const override { return inner_.activeCount(); }
    int cancels = 0;

private:
    platform::net::IHttpTransport& inner_;
};

TEST_F(PlatformCall, AnEndedOrFreedCallIgnoresALateCompletion) {
    // A real transport drops the request when the call is stopped.
    world.reply("Misc/GetServerTime", HttpOutcome::Completed, 200, R"({"W":{"ErrorCode":0,"Result":"1"}})");
    const auto stopped = send("Misc/GetServerTime", {}, "GET");
    EXPECT_EQ(world.http->activeCount(), 1u);
    // A stopped call answers once, with null instead of a result, and cancels its request, so the
    // scripted reply is not delivered.
    stopped->stop();
    EXPECT_EQ(world.http->activeCount(), 0u);
    world.frames();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], nullptr);

    // A transport that still completes: a stopped call answers no second time, a freed one is not touched.
    platform::net::FakeHttpTransport inner;
    inner.respond(CallTestRuntime::urlOf("Misc/GetServerTime"),
                  {HttpOutcome::Completed, 200, {}, R"({"W":{"ErrorCode":0}})", {}, {}});
    platform::runtime::Runtime::Services services;
    services.http = std::make_unique<UncancellableTransport>(inner);
    // Taken before `services` is moved into the runtime: the unique_ptr changes owner but the
    // object stays where it is, so the pointer still reads `cancels`.
    auto* transport = static_cast<UncancellableTransport*>(services.http.get());
    platform::runtime::Runtime runtime(std::move(services));
    // Sends take their runtime from the settings, so this turns the calls below to the wrapper.
    world.params->setRuntime(&runtime);

    answers.clear();
    const auto ended = send("Misc/GetServerTime", {}, "GET");
    send("Misc/GetServerTime", {}, "GET");
    ended->stop();
    // Frees the second call, whose returned pointer was dropped, and its end asks for a cancel
    // too: with the stop above that makes 2. Both completions still arrive in the pump below, and
    // neither may add an answer to the null of the stopped call.
    sent.clear();
    EXPECT_EQ(transport->cancels, 2);
    runtime.pumpFrame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], nullptr);
    EXPECT_EQ(inner.activeCount(), 0u);
}

TEST_F(PlatformCall, ACallbackMayStartTheNextCall) {
    world.reply("A/First", HttpOutcome::Completed, 200, R"({"W":{"ErrorCode":0}})");
    world.reply("A/Second", HttpOutcome::Completed, 200, R"({"W":{"ErrorCode":7}})");
    std::vector<std::int32_t> codes;
    // Lives outside the callback because the transport holds a call weakly: a local there would be
    // freed on return and the second reply lost.
    std::shared_ptr<TestPlatformCall> second;
    const auto first =
        std::make_shared<TestPlatformCall>("A/First", std::vector<KeyValuePair>{}, [&](const ResultData& r) {
            codes.push_back(*codeOf(r));
            second = std::make_shared<TestPlatformCall>("A/Second", std::vector<KeyValuePair>{},
                                                        [&](const ResultData& r2) { codes.push_back(*codeOf(r2)); });
            Engine::setServiceParams(*second, world.params);
            Engine::execute(*second);
        });
    Engine::setServiceParams(*first, world.params);
    Engine::execute(*first);
    // The second request is sent while the first reply is being delivered; three frames leave time
    // for it to be answered as well, giving 0 and then 7.
    world.frames(3);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 7}));
}

}  // namespace
