/*
 * Follows a network call from construction to its end without touching a real transport. The tests
 * feed reply text in through complete(), and the base class parses it, runs the engine's hook,
 * then the caller's callback, and finally destroys the call. stop() takes a shorter way and
 * answers with the data it is given, while destroy() ends a call without any answer. Ids come from
 * a static counter shared by all calls, so the fixture resets it before each test. The last tests
 * cover helpers beside the call: reading an error code from a result, the parameter bag and the
 * record readers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/calls/AbstractPlatformNetworkCall.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"

namespace {

using nlohmann::ordered_json;
using services::platformservice::calls::AbstractNetworkCall;
using services::platformservice::calls::AbstractPlatformNetworkCall;
using services::platformservice::calls::CallCallback;
using services::platformservice::calls::errorCodeOf;
using services::platformservice::calls::INetworkCall;
using services::platformservice::calls::JsonReply;
using services::platformservice::calls::KeyValuePair;
using services::platformservice::calls::PlatformCallResult;
using services::platformservice::calls::ResultData;
using services::platformservice::calls::ServiceParams;
using Engine = services::platformservice::calls::network_ns::Engine;

/// A call whose transport end the test drives.
class TestCall final : public AbstractNetworkCall {
public:
    explicit TestCall(std::string id = "Test/Call", std::vector<KeyValuePair> params = {}, CallCallback callback = {})
        : AbstractNetworkCall(std::move(id), std::move(params), std::move(callback)) {}
    // Passing nullopt stands for a transport that ended without reply text. That differs from an
    // empty string: the first ends in ErrorCode 1006, the second in an empty JSON text.
    void complete(std::optional<std::string> text) { handleCallComplete(std::move(text)); }
};

// A second call class, needed to show that ids are drawn from one counter and not from one per
// class.
class PlatformCall final : public AbstractPlatformNetworkCall {
public:
    PlatformCall() : AbstractPlatformNetworkCall("Misc/GetServerTime", {}) {}
};

// Falls back to a marker text when the result is null or of another type, so a comparison fails
// readably instead of dereferencing null. The marker is static because a reference to it is
// returned; a reference to a reply's value lasts as long as the result does.
const ordered_json& replyValue(const ResultData& result) {
    static const ordered_json kNone = "<not a JSON reply>";
    const auto* reply = dynamic_cast<const JsonReply*>(result.get());
    return reply != nullptr ? reply->value : kNone;
}

class CallModel : public ::testing::Test {
protected:
    // The counter outlives a test, so without this reset the expected ids would depend on which
    // tests ran earlier in the same process.
    void SetUp() override { AbstractNetworkCall::resetUniqueIds(); }
};

TEST_F(CallModel, UniqueIdsComeFromOneCounterFromZero) {
    const auto first = std::make_shared<TestCall>();
    const auto platform = std::make_shared<PlatformCall>();
    const auto third = std::make_shared<TestCall>();
    EXPECT_EQ(first->uniqueId(), 0);
    EXPECT_EQ(platform->uniqueId(), 1);
    EXPECT_EQ(third->uniqueId(), 2);
    // The reset takes effect while three calls are still alive, so the next call gets id 0
    // although the first one holds it too. Ids are unique only between two resets.
    AbstractNetworkCall::resetUniqueIds();
    EXPECT_EQ(std::make_shared<TestCall>()->uniqueId(), 0);
}

TEST_F(CallModel, NoParametersMeansTheKeyIsTheId) {
    const auto call = std::make_shared<TestCall>("Misc/GetServerTime");
    EXPECT_TRUE(call->paramData().empty());
    // The id is the first element of the list, so the list has one entry even for a call without
    // parameters.
    ASSERT_EQ(call->paramList().size(), 1u);
    EXPECT_EQ(call->paramList()[0], "Misc/GetServerTime");
    EXPECT_EQ(call->hash(), "Misc/GetServerTime");
    // The batch name loses the slash while the execute name keeps it.
    EXPECT_EQ(call->batchMethodName(), "MiscGetServerTime");
    EXPECT_EQ(call->executeMethodName(), "Misc/GetServerTime");
}

TEST_F(CallModel, LookupTakesTheLaterDuplicateAndTheListKeepsBoth) {
    const auto call = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{{"a", 1}, {"b", 2}, {"a", 3}});
    EXPECT_EQ(call->getParamValue("a"), 3);
    EXPECT_EQ(call->getParamValue("missing"), nullptr);
    // The list holds the id and then the values without their keys, in the order passed. A
    // repeated key therefore adds another element here, while the lookup keeps one value per key.
    EXPECT_EQ(call->paramList(), (std::vector<ordered_json>{"T", 1, 2, 3}));
}

TEST_F(CallModel, SetParamValueRules) {
    // Gives the pairs as an array of arrays, because a JSON object could not show the key "a"
    // twice or prove the order of the pairs as plainly.
    const auto keysAndValues = [](const TestCall& call) {
        ordered_json out = ordered_json::array();
        for (const auto& pair : call.paramData()) out.push_back({pair.key, pair.value});
        return out;
    };
    const auto call = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{{"a", 1}, {"b", 2}, {"a", 3}});

    // A key the list holds twice: only the first pair changes; the lookup takes the new value.
    call->setParamValue("a", "x");
    EXPECT_EQ(keysAndValues(*call), ordered_json::parse(R"([["a","x"],["b",2],["a",3]])"));
    EXPECT_EQ(call->getParamValue("a"), "x");

    // A new key goes after all others.
    call->setParamValue("c", false);
    EXPECT_EQ(keysAndValues(*call), ordered_json::parse(R"([["a","x"],["b",2],["a",3],["c",false]])"));

    // Null removes the key from the lookup and the first pair with it from the list.
    call->setParamValue("a", nullptr);
    // The second "a" pair with 3 stays in the list, yet the lookup below finds nothing for "a".
    // List and lookup can differ once a key was passed twice.
    EXPECT_EQ(keysAndValues(*call), ordered_json::parse(R"([["b",2],["a",3],["c",false]])"));
    EXPECT_EQ(call->getParamValue("a"), nullptr);
    // Removing a key that is not there leaves the three remaining pairs as they are.
    call->setParamValue("never", nullptr);
    EXPECT_EQ(call->paramData().size(), 3u);
}

TEST_F(CallModel, KeyTextFormsAndComputedOnce) {
    const auto call = std::make_shared<TestCall>(
        "GameLeaderboard/Save", std::vector<KeyValuePair>{{"gameKey", "soliva"},
                                                          {"value", 500},
                                                          {"real", 2.5},
                                                          {"whole real", 3.0},
                                                          {"isReplaceValue", true},
                                                          {"none", nullptr},
                                                          {"list", ordered_json::array({"a", 1, nullptr, false})},
                                                          {"object", ordered_json{{"k", 1}}}});
    // Shows one text form per kind of value: 2.5 stays, 3.0 becomes 3, null leaves nothing between
    // two commas, an array is flattened into its elements (its null is empty as well), and an
    // object is written as compact JSON.
    EXPECT_EQ(call->hash(), R"(GameLeaderboard/Save,soliva,500,2.5,3,true,,a,1,,false,{"k":1})");
    // The key was computed by the call above and is kept, so neither a new nor a changed parameter
    // alters it. Whatever the key must cover has to be set before hash() is first called.
    call->setParamValue("later", "x");
    call->setParamValue("gameKey", "other");
    EXPECT_EQ(call->hash(), R"(GameLeaderboard/Save,soliva,500,2.5,3,true,,a,1,,false,{"k":1})");
}

TEST_F(CallModel, StopHandsItsDataUnparsedOnce) {
    std::vector<ResultData> answers;
    const auto data = std::make_shared<PlatformCallResult>(ordered_json{{"ErrorCode", 0}});
    const auto call = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{},
                                                 [&](const ResultData& r) { answers.push_back(r); });
    call->stop(data);
    // The first stop() has already ended the call, so this one and the late reply text below are
    // dropped and the callback count stays at 1.
    call->stop(nullptr);
    call->complete("{}");
    ASSERT_EQ(answers.size(), 1u);
    // Compares the pointers, so the callback must get the very object handed to stop(), not an
    // equal copy.
    EXPECT_EQ(answers[0], data);
    EXPECT_TRUE(call->destroyed());

    const auto empty = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{},
                                                  [&](const ResultData& r) { answers.push_back(r); });
    // Stopping without data still answers, with a null result, so a callback has to cope with
    // null.
    empty->stop();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], nullptr);
}

TEST_F(CallModel, FinishRunsTheEngineHookThenTheCallbackThenDestroys) {
    std::vector<std::string> order;
    std::shared_ptr<TestCall> held;
    held = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{{"a", 1}}, [&](const ResultData& r) {
        order.push_back("callback");
        EXPECT_NE(r, nullptr);
    });
    // Watches the call without owning it, so that the last line can tell whether the call was
    // released after finishing.
    std::weak_ptr<TestCall> watch = held;
    held->setCompleteCallback([&](INetworkCall& call) {
        order.push_back("hook");
        EXPECT_EQ(call.id(), "T");
        EXPECT_NE(call.resultData(), nullptr);
        held.reset();  // the engine drops its table entry: the call must live on until it has finished
    });
    // The hook empties held in the middle of complete(), so the call is made through a raw
    // pointer. With the test's owner gone, the finishing code must hold the call itself until the
    // callback has run, and must let go afterwards, or watch would not expire.
    TestCall* const raw = held.get();
    raw->complete("{}");
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "callback"}));
    EXPECT_TRUE(watch.expired());
}

TEST_F(CallModel, BaseProcessingRows) {
    struct Row {
        const char* name;
        std::optional<std::string> text;
        ordered_json value;
        std::int32_t bytesTotal;
    };
    const ordered_json bad = {{"ErrorCode", 1006}};
    // The byte count is the length of the raw text, whether or not it parses: "hi" counts 4 with
    // its quotes, and 300 opening plus 300 closing brackets count 600. Such nesting is refused
    // with 1006, but the same 300 brackets inside a string are accepted, so the depth check has to
    // skip string contents.
    const std::vector<Row> rows = {
        {"no text", std::nullopt, bad, 0},
        {"empty text stays empty", "", "", 0},
        {"a number", "5", 5, 1},
        {"text", R"("hi")", "hi", 4},
        {"an array", "[1,2]", ordered_json::array({1, 2}), 5},
        {"an object", R"({"a":1})", ordered_json{{"a", 1}}, 7},
        {"not JSON", "{oops", bad, 5},
        {"nested past the limit", std::string(300, '[') + std::string(300, ']'), bad, 600},
        {"brackets in a string do not nest", "\"" + std::string(300, '[') + "\"", std::string(300, '['), 302},
    };
    for (const auto& row : rows) {
        ResultData got;
        const auto call =
            std::make_shared<TestCall>("T", std::vector<KeyValuePair>{}, [&](const ResultData& r) { got = r; });
        // No real count is negative, so -1 would reveal a hook that did not run. The count is read
        // inside the hook because the call is destroyed once it has finished.
        std::int32_t bytes = -1;
        call->setCompleteCallback([&](INetworkCall& c) { bytes = c.bytesTotal(); });
        call->complete(row.text);
        EXPECT_EQ(replyValue(got), row.value) << row.name;
        EXPECT_EQ(bytes, row.bytesTotal) << row.name;
    }
}

TEST_F(CallModel, TheBaseTransportEndsWithoutReplyText) {
    ResultData got;
    const auto call =
        std::make_shared<TestCall>("T", std::vector<KeyValuePair>{}, [&](const ResultData& r) { got = r; });
    Engine::setServiceParams(*call, std::make_shared<ServiceParams>());
    // No frame is pumped here: the base transport ends the call within execute(), with the same
    // 1006 that missing reply text gives.
    Engine::execute(*call);
    EXPECT_EQ(errorCodeOf(got), 1006);
}

TEST_F(CallModel, ThrowingHooksNeitherEscapeNorLeaveTheCallHalfFinished) {
    int callbacks = 0;
    const auto call = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{}, [&](const ResultData&) {
        ++callbacks;
        throw std::runtime_error("caller fault");
    });
    // Hook and callback throw one after the other. The callback count of 1 shows that a throwing
    // hook does not skip the callback, and destroyed() shows that a throwing callback does not
    // skip the clean-up.
    call->setCompleteCallback([](INetworkCall&) { throw std::runtime_error("engine fault"); });
    EXPECT_NO_THROW(call->complete("{}"));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(call->destroyed());
    EXPECT_NO_THROW(call->complete("{}"));
    EXPECT_EQ(callbacks, 1);
}

TEST_F(CallModel, ADestroyedCallIsInert) {
    int callbacks = 0;
    const auto call =
        std::make_shared<TestCall>("T", std::vector<KeyValuePair>{{"a", 1}}, [&](const ResultData&) { ++callbacks; });
    (void)call->hash();
    // The computed key and the raised flag give destroy() something to clear; otherwise the checks
    // below could pass on values that had not been set.
    call->setMarkedForDelete(true);
    call->destroy();
    EXPECT_TRUE(call->id().empty());
    EXPECT_TRUE(call->hash().empty());
    EXPECT_TRUE(call->paramData().empty());
    EXPECT_FALSE(call->useCachedData());
    EXPECT_FALSE(call->preventDuplicateSends());
    EXPECT_FALSE(call->markedForDelete());
    EXPECT_FALSE(call->callback());

    // After destroy() each entry point must do nothing: no parameter is stored, and neither
    // execute(), stop() nor a late reply reaches the released callback.
    call->setParamValue("b", 2);
    Engine::execute(*call);
    call->stop();
    call->complete("{}");
    EXPECT_TRUE(call->paramData().empty());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(CallModel, ACallbackMayDestroyItsOwnCall) {
    int callbacks = 0;
    std::shared_ptr<TestCall> call;
    call = std::make_shared<TestCall>("T", std::vector<KeyValuePair>{}, [&](const ResultData&) {
        ++callbacks;
        // Destroys the call and drops its last outside owner while complete() is still on the
        // stack, so complete() must survive both and must not answer again.
        call->destroy();
        call.reset();
    });
    call->complete("1");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(call, nullptr);
}

TEST(ResultErrorCode, FromEveryKindOfResult) {
    EXPECT_EQ(errorCodeOf(nullptr), std::nullopt);
    // A result made without a reply record reports 201, so a missing record still reads as a
    // failure.
    EXPECT_EQ(errorCodeOf(std::make_shared<PlatformCallResult>()), 201);
    EXPECT_EQ(errorCodeOf(std::make_shared<JsonReply>(ordered_json{{"ErrorCode", 1006}})), 1006);
    // Only a numeric ErrorCode counts. The text "1006", a reply that is not an object and an
    // object without the member all give no code.
    EXPECT_EQ(errorCodeOf(std::make_shared<JsonReply>(ordered_json{{"ErrorCode", "1006"}})), std::nullopt);
    EXPECT_EQ(errorCodeOf(std::make_shared<JsonReply>(ordered_json(5))), std::nullopt);
    EXPECT_EQ(errorCodeOf(std::make_shared<JsonReply>(ordered_json::object())), std::nullopt);
}

}  // namespace

namespace {

TEST(ServiceParamsBag, ValuesAreReplacedRemovedAndCloned) {
    platform::runtime::Runtime owned;
    platform::runtime::Runtime* const runtime = &owned;
    ServiceParams bag(runtime);
    EXPECT_EQ(bag.getData("login"), std::nullopt);
    bag.setData("login", "a");
    bag.setData("login", "b");
    bag.setData("empty", "");
    EXPECT_EQ(bag.getData("login"), "b");
    // An empty text is a stored value and differs from a missing one, which gives nullopt.
    EXPECT_EQ(bag.getData("empty"), "");
    // Taken before the removal below, so the clone must own its values; the runtime pointer, by
    // contrast, is shared with the source bag.
    const auto copy = bag.clone();
    bag.removeData("login");
    EXPECT_EQ(bag.getData("login"), std::nullopt);
    EXPECT_EQ(copy->getData("login"), "b");
    EXPECT_EQ(copy->runtime(), runtime);
}

/// Exposes the record readers the platform's data records use.
struct RecordReader : services::platformservice::calls::BaseEntity {
    using BaseEntity::parseAsBoolean;
    using BaseEntity::parseAsString;
    using BaseEntity::parseAsUnixData;
};

TEST(RecordReaders, TextFlagAndDateForms) {
    EXPECT_EQ(RecordReader::parseAsString(nullptr), std::nullopt);
    EXPECT_EQ(RecordReader::parseAsString("x"), "x");
    EXPECT_EQ(RecordReader::parseAsString(12), "12");
    EXPECT_EQ(RecordReader::parseAsString(true), "true");

    // Only the boolean true and the word "true", in lower or upper case, count as set. "1" and
    // "yes" do not.
    const std::vector<std::pair<ordered_json, bool>> flags = {
        {nullptr, false}, {"true", true}, {"TRUE", true}, {true, true}, {false, false}, {"1", false}, {"yes", false}};
    for (const auto& [value, flag] : flags) EXPECT_EQ(RecordReader::parseAsBoolean(value), flag) << value.dump();

    EXPECT_EQ(RecordReader::parseAsUnixData(nullptr), std::nullopt);
    EXPECT_EQ(RecordReader::parseAsUnixData(""), std::nullopt);
    // The zone offset is added to the milliseconds: 1000 plus one hour of 3,600,000 gives
    // 3,601,000.
    EXPECT_EQ(RecordReader::parseAsUnixData("/Date(1000+0100)/"), 3'601'000);
    EXPECT_EQ(RecordReader::parseAsUnixData(1000), 1000);
    EXPECT_EQ(RecordReader::parseAsUnixData("never"), std::nullopt);
}

}  // namespace
