// Persistent records over the storage module of a real context: defaults on first use, reading back, bad texts,
// numbers with no JSON form and nesting past the limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/common/BigInt.hpp"
#include "core/records/JsonText.hpp"
#include "core/records/PersistentDataManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/storage/StorageModule.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::common::BigInt;
using core::common::BigIntOperand;
using core::records::JsonText;
using core::records::PersistentDataManager;
using core::storage::IStorageManager;
using nlohmann::ordered_json;
using platform::store::StoreValue;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

/// A record with a number and a text, like the split-test record.
class TestRecord : public core::records::IPersistentData {
public:
    // The defaults differ from the values the members start with, "unset" above all, so a test can
    // see that this really ran.
    void buildDefault() override {
        ++defaults;
        currentVersion = -1;
        currentGroupID.clear();
    }
    // The call is counted and the input kept before any member is read. A missing member or one of
    // the wrong kind makes the JSON library throw, which leaves the record partly filled; the
    // manager has to deal with that.
    void parseData(const ordered_json& json) override {
        ++parses;
        parsed = json;
        currentVersion = json.at("currentVersion").get<double>();
        currentGroupID = json.at("currentGroupID").get<std::string>();
    }
    [[nodiscard]] ordered_json toJson() const override {
        return {{"currentVersion", currentVersion}, {"currentGroupID", currentGroupID}};
    }

    double currentVersion = 0;
    std::string currentGroupID = "unset";
    int defaults = 0;
    int parses = 0;
    ordered_json parsed;
};

/// A record with a best score, a level and a score of any size kept as decimal text.
class ScoreRecord : public core::records::IPersistentData {
public:
    // These values differ from the -1 the members start with. Their JSON kinds matter as well:
    // best and level are numbers and score is text, which decides how a stored null is treated.
    void buildDefault() override {
        best = 0;
        level = 1;
        score = BigInt();
    }
    // Score is read last, so a bad score throws when best and level have already been overwritten.
    void parseData(const ordered_json& json) override {
        best = json.at("best").get<double>();
        level = json.at("level").get<std::int32_t>();
        score = BigInt(BigIntOperand(json.at("score").get<std::string>()));
    }
    // Score is written as text because a JSON number read into a double would lose the digits of a
    // large value.
    [[nodiscard]] ordered_json toJson() const override {
        return {{"best", best}, {"level", level}, {"score", score.toString()}};
    }

    double best = -1;
    std::int32_t level = -1;
    BigInt score;
};

/// `depth` objects and arrays, one inside the other, alternating from an array outside.
ordered_json nestedValue(int depth) {
    // Built from the outside in with a loop, so even a depth of 200000 uses no call stack here.
    // The pointer moves on to the child just placed, which the next round replaces. Depth 3 gives
    // [{"k":[0]}] and depth 0 a bare 0.
    ordered_json root = 0;
    ordered_json* inner = &root;
    for (int level = 0; level < depth; ++level) {
        if (level % 2 == 0) {
            *inner = ordered_json::array({0});
            inner = &(*inner)[0];
        } else {
            *inner = ordered_json::object({{"k", 0}});
            inner = &(*inner)["k"];
        }
    }
    return root;
}

/// The JSON text of nestedValue(depth).
std::string nestedText(int depth) {
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level) {
        open += level % 2 == 0 ? "[" : R"({"k":)";
        // Closers are gathered in the order of their openers and reversed at the end, which works
        // because each is a single character. Depth 2 collects "]}" and ends as [{"k":0}].
        close += level % 2 == 0 ? "]" : "}";
    }
    return open + "0" + std::string(close.rbegin(), close.rend());
}

/// One start of the game: a context with the storage module on the runtime's store, and the manager.
struct Start {
    // The storage module has to be added before initialize, and the manager is made after it, when
    // the context can already give out the storage. The runtime belongs to the caller and must
    // outlive this object; a second Start on the same runtime finds what the first one stored,
    // which is how the tests act out a restart.
    explicit Start(platform::runtime::Runtime& runtime, bool withStorage = true)
        : context(std::make_shared<core::ApplicationContext>(&runtime.clock())) {
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        (*params)[std::string(core::storage::StorageModule::PARAM_SHAREDOBJECT_NAME)] = std::string("SolivaSO");
        if (withStorage) context->addModule(std::make_shared<core::storage::StorageModule>());
        context->initialize(params);
        storage = context->getRealization<IStorageManager>();
        manager = std::make_unique<PersistentDataManager>(context);
        manager->initialize();
    }
    // The manager goes first, while the context it works with is still running.
    ~Start() {
        manager->destroy();
        context->destroy();
    }
    // Copies would share the context and shut it down twice.
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    std::shared_ptr<core::ApplicationContext> context;
    std::shared_ptr<IStorageManager> storage;
    std::unique_ptr<PersistentDataManager> manager;
};

class RecordsTest : public ::testing::Test {
protected:
    // Declared before the runtime, so it already listens while the runtime is set up and until
    // after it is gone.
    platform::trace::TraceCapture trace;
    platform::runtime::Runtime runtime;
};

// The defaults of TestRecord as stored. The members keep the order of toJson, and the real number
// -1 is written without a decimal point.
constexpr const char* kDefaultText = R"({"currentVersion":-1,"currentGroupID":""})";

TEST_F(RecordsTest, FirstStartBuildsAndStoresDefaultsSecondStartParsesThem) {
    {
        Start first(runtime);
        auto record = std::make_shared<TestRecord>();
        first.manager->loadData("SplitTest", record);
        EXPECT_EQ(record->defaults, 1);
        EXPECT_EQ(record->parses, 0);
        // Loading also stores the defaults at once, with no save by the caller. The second start
        // depends on that.
        EXPECT_EQ(first.storage->loadData("SplitTest"), StoreValue(std::string(kDefaultText)));
    }
    Start second(runtime);
    auto record = std::make_shared<TestRecord>();
    second.manager->loadData("SplitTest", record);
    EXPECT_EQ(record->defaults, 0);
    EXPECT_EQ(record->parses, 1);
    // The stored text says -1, which reads back as a whole number; the JSON library compares
    // numbers by value, so it equals the double too.
    EXPECT_EQ(record->parsed, (ordered_json{{"currentVersion", -1}, {"currentGroupID", ""}}));
    EXPECT_EQ(record->currentVersion, -1);
    EXPECT_EQ(record->currentGroupID, "");
}

TEST_F(RecordsTest, SecondSaveUnderAKeyReplacesTheFirst) {
    Start start(runtime);
    auto record = std::make_shared<TestRecord>();
    record->currentVersion = 2;
    record->currentGroupID = "A";
    start.manager->saveData("SplitTest", record);
    record->currentVersion = 3.5;
    record->currentGroupID = "B";
    start.manager->saveData("SplitTest", record);
    EXPECT_EQ(start.storage->loadData("SplitTest"),
              StoreValue(std::string(R"({"currentVersion":3.5,"currentGroupID":"B"})")));
    // Plain JSON values can be saved without a record. In the braces, a list of pairs that start
    // with a text becomes an object, while {true, nullptr} becomes an array.
    start.manager->saveData("plain", ordered_json{{"n", 1}, {"list", {true, nullptr}}});
    EXPECT_EQ(start.storage->loadData("plain"), StoreValue(std::string(R"({"n":1,"list":[true,null]})")));
}

TEST_F(RecordsTest, EmptyTextCountsAsNothingStored) {
    Start start(runtime);
    start.storage->saveData("SplitTest", std::string());
    auto record = std::make_shared<TestRecord>();
    start.manager->loadData("SplitTest", record);
    EXPECT_EQ(record->defaults, 1);
    EXPECT_EQ(start.storage->loadData("SplitTest"), StoreValue(std::string(kDefaultText)));
    // Empty text is not treated as damage, so nothing is set aside.
    EXPECT_EQ(start.storage->loadData("SplitTest.corrupt"), std::nullopt);
}

// The stored value may be a text or another kind the store can hold, such as an integer.
struct BadCase {
    const char* name;
    StoreValue stored;
};

class BadRecordTest : public RecordsTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRecordTest, BadValueIsKeptAsideLoggedAndTheDefaultsRebuilt) {
    {
        Start start(runtime);
        start.storage->saveData("SplitTest", GetParam().stored);
        // Cleared so that the lines checked below come from the load and not from starting up.
        trace.clear();
        auto record = std::make_shared<TestRecord>();
        start.manager->loadData("SplitTest", record);
        EXPECT_EQ(record->defaults, 1);
        EXPECT_EQ(record->currentGroupID, "");
        EXPECT_THAT(trace.lines(), Contains(HasSubstr(R"("SplitTest" does not hold a readable record)")));
        EXPECT_THAT(trace.lines(), Contains(HasSubstr(R"(kept under "SplitTest.corrupt")")));
    }
    // The first start has ended with its block, so these values are read from the runtime's store
    // by a fresh context.
    Start next(runtime);  // both survive a restart
    EXPECT_EQ(next.storage->loadData("SplitTest.corrupt"), GetParam().stored);
    EXPECT_EQ(next.storage->loadData("SplitTest"), StoreValue(std::string(kDefaultText)));
    auto record = std::make_shared<TestRecord>();
    next.manager->loadData("SplitTest", record);
    // The rebuilt defaults are a readable record again, so the damage is handled once and not at
    // every start.
    EXPECT_EQ(record->parses, 1);
    EXPECT_EQ(record->defaults, 0);
}

// The cases cover text that is no JSON, JSON that is no object, objects with a wrong or missing
// member, and a value that is no text. In the last one the deep member is dropped, but
// currentGroupID is missing as well, so the whole record still counts as bad.
INSTANTIATE_TEST_SUITE_P(
    Values, BadRecordTest,
    ::testing::Values(BadCase{"CutText", std::string(R"({"currentVersion":3,"curr)")},
                      BadCase{"NotJson", std::string("hello")}, BadCase{"JsonNull", std::string("null")},
                      BadCase{"JsonArray", std::string("[1,2]")}, BadCase{"JsonNumber", std::string("5")},
                      BadCase{"WrongMemberKind", std::string(R"({"currentVersion":"x","currentGroupID":""})")},
                      BadCase{"MissingMember", std::string(R"({"currentVersion":1})")},
                      BadCase{"NotText", std::int32_t{5}},
                      BadCase{"NestedTooDeepWithoutItsMembers",
                              std::string(R"({"currentVersion":1,"more":)") + nestedText(JsonText::kMaxDepth) + "}"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RecordsTest, AMemberNestedTooDeepIsDroppedOnItsOwnAndTheTextKeptAside) {
    // The limit is 512 levels and the outer object takes one, so a member of 512 levels makes 513
    // in all.
    const std::string stored =
        std::string(R"({"currentVersion":1,"more":)") + nestedText(JsonText::kMaxDepth) + R"(,"currentGroupID":"A"})";
    {
        Start start(runtime);
        start.storage->saveData("SplitTest", stored);
        trace.clear();
        auto record = std::make_shared<TestRecord>();
        start.manager->loadData("SplitTest", record);
        // No defaults were built: the other members are enough for parseData, which gets the
        // object without the deep member.
        EXPECT_EQ(record->defaults, 0);
        EXPECT_EQ(record->currentVersion, 1);
        EXPECT_EQ(record->currentGroupID, "A");
        EXPECT_EQ(record->parsed, (ordered_json{{"currentVersion", 1}, {"currentGroupID", "A"}}));
        EXPECT_THAT(trace.lines(),
                    Contains(HasSubstr(R"("SplitTest" member "more" is nested deeper than 512 levels and is )"
                                       R"(dropped; the stored value is kept under "SplitTest.corrupt")")));
        EXPECT_THAT(trace.lines(), Not(Contains(HasSubstr("does not hold a readable record"))));
        // This save overwrites the stored text with one that lacks the dropped member, so from
        // here on the copy under the .corrupt key is the only one that still has it.
        start.manager->saveData("SplitTest", record);
    }
    Start next(runtime);
    EXPECT_EQ(next.storage->loadData("SplitTest.corrupt"), StoreValue(stored));
    EXPECT_EQ(next.storage->loadData("SplitTest"),
              StoreValue(std::string(R"({"currentVersion":1,"currentGroupID":"A"})")));
}

class ScoreTextTest : public RecordsTest, public ::testing::WithParamInterface<const char*> {};

// The JSON is valid here and the error comes from turning the score text into a BigInt. An empty
// text or a sign without digits is no number.
TEST_P(ScoreTextTest, ErrorOfTheRecordsOwnReadingIsHandledLikeBadJson) {
    const std::string stored = std::string(R"({"best":10,"level":3,"score":")") + GetParam() + "\"}";
    {
        Start start(runtime);
        start.storage->saveData("Scores", stored);
        trace.clear();
        auto record = std::make_shared<ScoreRecord>();
        ASSERT_NO_THROW(start.manager->loadData("Scores", record));
        // parseData had already set best to 10 and level to 3 when the score failed. Finding 0 and
        // 1 shows that the defaults replace a half-read record completely.
        EXPECT_EQ(record->best, 0);
        EXPECT_EQ(record->level, 1);
        EXPECT_EQ(record->score.toString(), "0");
        EXPECT_THAT(trace.lines(), Contains(HasSubstr(R"("Scores" does not hold a readable record)")));
    }
    Start next(runtime);
    EXPECT_EQ(next.storage->loadData("Scores.corrupt"), StoreValue(stored));
    EXPECT_EQ(next.storage->loadData("Scores"), StoreValue(std::string(R"({"best":0,"level":1,"score":"0"})")));
}

// Test names may hold only letters, digits and underscores, so the empty text and the signs are
// given words.
INSTANTIATE_TEST_SUITE_P(Texts, ScoreTextTest, ::testing::Values("", "+", "-"), [](const auto& testCase) {
    const std::string text = testCase.param;
    return std::string(text.empty() ? "Empty" : text == "+" ? "Plus" : "Minus");
});

// The name labels the test; the value is a double that JSON cannot express.
struct NonFiniteCase {
    const char* name;
    double value;
};

class NonFiniteTest : public RecordsTest, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteTest, NumberIsStoredAsNullAndReadBackAsTheDefaultKeepingTheOtherMembers) {
    // Thirty digits, more than a 64-bit integer or a double can hold exactly, so equality at the
    // end proves that the score travelled as text.
    const std::string big = "123456789012345678901234567890";
    {
        Start first(runtime);
        auto record = std::make_shared<ScoreRecord>();
        record->best = GetParam().value;
        record->level = 7;
        record->score = BigInt(BigIntOperand(big));
        trace.clear();
        first.manager->saveData("Scores", record);
        // The place is given as a JSON pointer, here the member best of the top object.
        EXPECT_THAT(trace.lines(), Contains(HasSubstr(R"(at "/best" has no JSON form and is written as null)")));
        EXPECT_EQ(first.storage->loadData("Scores"),
                  StoreValue(std::string(R"({"best":null,"level":7,"score":")") + big + "\"}"));
    }
    Start second(runtime);
    trace.clear();
    auto record = std::make_shared<ScoreRecord>();
    second.manager->loadData("Scores", record);
    // The default for best is a number, so the null is replaced by that default, 0, before the
    // record reads it. Level keeps its stored 7, which shows that the record was not rebuilt as a
    // whole.
    EXPECT_EQ(record->best, 0);
    EXPECT_EQ(record->level, 7);
    EXPECT_EQ(record->score.toString(), big);
    EXPECT_THAT(trace.lines(), Contains(HasSubstr(R"("Scores" holds null where a number belongs ("/best"))")));
    // A null in place of a number is repaired and logged but does not count as damage, so no copy
    // is set aside.
    EXPECT_EQ(second.storage->loadData("Scores.corrupt"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NonFiniteTest,
                         ::testing::Values(NonFiniteCase{"NaN", std::nan("")},
                                           NonFiniteCase{"Infinity", std::numeric_limits<double>::infinity()},
                                           NonFiniteCase{"MinusInfinity", -std::numeric_limits<double>::infinity()}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The default for score is the text "0", not a number, so the null is left in place and reading it
// as text fails. The valid best and level are then lost to the defaults too, and the stored text
// is set aside.
TEST_F(RecordsTest, NullWhereTheDefaultIsNoNumberIsStillABadRecord) {
    Start start(runtime);
    start.storage->saveData("Scores", std::string(R"({"best":5,"level":2,"score":null})"));
    auto record = std::make_shared<ScoreRecord>();
    start.manager->loadData("Scores", record);
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(start.storage->loadData("Scores.corrupt"),
              StoreValue(std::string(R"({"best":5,"level":2,"score":null})")));
}

TEST_F(RecordsTest, ValueTooDeepToWriteIsLoggedAndTheStoredTextKept) {
    Start start(runtime);
    start.manager->saveData("plain", ordered_json{{"n", 1}});
    trace.clear();
    // The value is turned into text before the store is touched, so a failure there leaves the
    // earlier {"n":1} intact. The caller sees no exception, just one log line that names the key
    // and the path.
    start.manager->saveData("plain", ordered_json{{"n", 2}, {"deep", nestedValue(40000)}});
    EXPECT_THAT(trace.lines(), ElementsAre(HasSubstr(R"("plain" is not saved: JsonText.write: "/deep)")));
    EXPECT_EQ(start.storage->loadData("plain"), StoreValue(std::string(R"({"n":1})")));
}

TEST_F(RecordsTest, ClearEmptiesTheWholeStore) {
    Start start(runtime);
    // Saved straight through the storage, not through the manager, to show that clearing reaches
    // keys the manager did not write.
    start.storage->saveData("isMuted", std::int32_t{1});
    start.manager->saveData("SplitTest", std::make_shared<TestRecord>());
    start.manager->clearData();
    EXPECT_EQ(start.storage->loadData("isMuted"), std::nullopt);
    EXPECT_EQ(start.storage->loadData("SplitTest"), std::nullopt);
}

TEST_F(RecordsTest, WithoutStorageTheDefaultsAreBuiltAndTheGapIsLogged) {
    Start start(runtime, false);
    // The gap is reported while the manager starts, so the trace must not be cleared before this
    // check.
    EXPECT_THAT(trace.lines(), Contains(HasSubstr("no IStorageManager in the context")));
    auto record = std::make_shared<TestRecord>();
    start.manager->loadData("SplitTest", record);
    // Saving and clearing have nothing to work on here and must simply return. The single count of
    // defaults comes from the load.
    start.manager->saveData("SplitTest", record);
    start.manager->clearData();
    EXPECT_EQ(record->defaults, 1);
}

// A value and the exact text expected for it.
struct TextCase {
    const char* name;
    ordered_json value;
    const char* text;
};

class JsonTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonTextTest, WritesAsTheEcmaScriptWriterDoes) {
    EXPECT_EQ(JsonText::write(GetParam().value), GetParam().text);
}

// The number cases sit on both sides of the points where ECMAScript changes its notation: 1e20 is
// written out in full and 1e21 with an exponent, 0.000001 in full and 1e-7 with an exponent. Valid
// UTF-8 is written as it is, and a byte that is not valid UTF-8 becomes the replacement character,
// the bytes EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonTextTest,
    ::testing::Values(TextCase{"WholeReal", -1.0, "-1"}, TextCase{"Fraction", 0.1, "0.1"},
                      TextCase{"Big", 1e21, "1e+21"}, TextCase{"BelowBig", 1e20, "100000000000000000000"},
                      TextCase{"Small", 0.000001, "0.000001"}, TextCase{"Tiny", 1e-7, "1e-7"},
                      TextCase{"NaN", std::nan(""), "null"},
                      TextCase{"Infinity", std::numeric_limits<double>::infinity(), "null"},
                      TextCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "null"},
                      TextCase{"Int", 42, "42"}, TextCase{"Text", "a\"b\n\xC3\xA9", "\"a\\\"b\\n\xC3\xA9\""},
                      TextCase{"BadUtf8", "a\xFF", "\"a\xEF\xBF\xBD\""},
                      TextCase{"OrderKept", ordered_json{{"z", 1}, {"a", ordered_json::array()}}, R"({"z":1,"a":[]})"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(JsonTextLog, NonFiniteNumberIsLoggedWithWhereItIs) {
    platform::trace::TraceCapture trace;
    // The second key holds both characters that a JSON pointer has to escape: "/" becomes "~1" and
    // "~" becomes "~0", so "a/b~" is logged as "/a~1b~0". The Infinity has index 1 in its list.
    const ordered_json value{{"scores", {1, std::numeric_limits<double>::infinity()}}, {"a/b~", std::nan("")}};
    EXPECT_EQ(JsonText::write(value), R"({"scores":[1,null],"a/b~":null})");
    EXPECT_THAT(trace.lines(), ElementsAre(HasSubstr(R"(the number Infinity at "/scores/1")"),
                                           HasSubstr(R"(the number NaN at "/a~1b~0")")));
}

// A nesting depth and whether it is within the limit.
struct DepthCase {
    const char* name;
    int depth;
    bool fits;
};

class JsonDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(JsonDepthTest, ReadingAndWritingShareOneLimit) {
    const std::string text = nestedText(GetParam().depth);
    const ordered_json value = nestedValue(GetParam().depth);
    if (GetParam().fits) {
        // The text goes through reading and writing and must come back unchanged. The next line
        // writes a value built in memory, so the writer is also checked without the reader.
        EXPECT_EQ(JsonText::write(JsonText::read(text)), text);
        EXPECT_EQ(JsonText::write(value), text);
    } else {
        // Both directions refuse with the same exception type, so a caller can tell excessive
        // depth from malformed text.
        EXPECT_THROW((void)JsonText::read(text), JsonText::TooDeep);
        EXPECT_THROW((void)JsonText::write(value), JsonText::TooDeep);
    }
}

// The limit itself still fits and one level more does not. The far larger depths must end in the
// same exception and not in a stack overflow.
INSTANTIATE_TEST_SUITE_P(Depths, JsonDepthTest,
                         ::testing::Values(DepthCase{"Flat", 0, true},
                                           DepthCase{"AtTheLimit", JsonText::kMaxDepth, true},
                                           DepthCase{"OneDeeper", JsonText::kMaxDepth + 1, false},
                                           DepthCase{"WhereWritingRanOutOfStack", 40000, false},
                                           DepthCase{"WhereReadingStillWent", 200000, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// readRecord gives back the object without its over-deep members, together with their names in
// text order. A name is that of the top-level member, even when the depth lies further down inside
// it.
TEST(JsonTextRecord, AMemberNestedTooDeepIsLeftOutWholeAndNamed) {
    struct Case {
        const char* name;
        std::string text;
        ordered_json value;
        std::vector<std::string> tooDeep;
    };
    const std::string deep = nestedText(JsonText::kMaxDepth);
    // One level less than the limit, because the object around it uses one: 511 + 1 = 512 still
    // fits, while the other text makes 513.
    const std::string atLimit = nestedText(JsonText::kMaxDepth - 1);
    const Case cases[] = {
        {"ArrayMember", R"({"a":1,"deep":)" + deep + R"(,"b":[2]})", {{"a", 1}, {"b", {2}}}, {"deep"}},
        {"ObjectMember", R"({"deep":{"k":)" + deep + R"(},"b":2})", {{"b", 2}}, {"deep"}},
        {"TwoMembers", R"({"x":)" + deep + R"(,"y":)" + deep + R"(,"z":0})", {{"z", 0}}, {"x", "y"}},
        {"MemberAtTheLimit", R"({"ok":)" + atLimit + "}", JsonText::read(R"({"ok":)" + atLimit + "}"), {}},
        {"FarTooDeep", R"({"a":true,"deep":)" + nestedText(200000) + "}", {{"a", true}}, {"deep"}},
    };
    for (const auto& c : cases) {
        const auto record = JsonText::readRecord(c.text);
        EXPECT_EQ(record.value, c.value) << c.name;
        EXPECT_EQ(record.tooDeep, c.tooDeep) << c.name;
    }
    // The outermost value here is an array, so there is no member to leave out and the whole text
    // is refused.
    EXPECT_THROW((void)JsonText::readRecord(nestedText(JsonText::kMaxDepth + 1)), JsonText::TooDeep);
    // Text that breaks off is a syntax error, reported by the JSON library's own exception and not
    // as a dropped member.
    EXPECT_THROW((void)JsonText::readRecord(R"({"a":)"), nlohmann::json::parse_error);
}

}  // namespace
