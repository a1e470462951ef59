// The hosting-page bridge: escaping, the save and load messages with their digest, the page's answers, the
// helper's parsers, and the records manager mirroring through a scripted communication manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/records/PersistentDataManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/storage/StorageModule.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/UnsupportedPageBridgeExtension.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"
#include "services/platformservice/bridge/CommunicationEvent.hpp"
#include "services/platformservice/bridge/CommunicationRecordsMirror.hpp"
#include "services/platformservice/bridge/Configuration.hpp"
#include "services/platformservice/bridge/EcmaEscape.hpp"
#include "services/platformservice/bridge/ICommunicationManager.hpp"
#include "services/platformservice/bridge/LoadDataRequest.hpp"
#include "services/platformservice/bridge/RequestEvent.hpp"
#include "services/platformservice/bridge/RequestHelper.hpp"
#include "services/platformservice/bridge/SaveDataRequest.hpp"

namespace {

using namespace services::platformservice::bridge;
using nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kSecret = "s3cret";
const std::string kReplacement = "\xEF\xBF\xBD";

// ---- escaping ----

struct EscapeCase {
    const char* name;
    std::string text;
    std::string escaped;
};

TEST(EcmaEscapeTest, EscapesByCodeUnitAndUnescapesBack) {
    const std::vector<EscapeCase> cases = {
        {"ascii kept", "azAZ09@*_+-./", "azAZ09@*_+-./"},
        {"ascii escaped", " {\"a\":1}&=%#?~", "%20%7B%22a%22%3A1%7D%26%3D%25%23%3F%7E"},
        {"control", std::string("\0\n", 2), "%00%0A"},
        {"latin-1", "\xC3\xA9\xC3\xBF\xC2\xA0", "%E9%FF%A0"},
        {"bmp", "\xE2\x82\xAC\xE4\xB8\xAD\xEF\xBF\xBF", "%u20AC%u4E2D%uFFFF"},
        {"astral pair", "\xF0\x9F\x98\x80", "%uD83D%uDE00"},
        {"mixed", "a\xC3\xA9\xF0\x9F\x98\x80z", "a%E9%uD83D%uDE00z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EcmaEscape::escape(c.text), c.escaped) << c.name;
        EXPECT_EQ(EcmaEscape::unescape(c.escaped), c.text) << c.name;
    }
}

TEST(EcmaEscapeTest, LoneSurrogatesAndBadSequencesNeverMakeInvalidUtf8) {
    // A lone unit escapes as itself; unescaped alone it reads as U+FFFD.
    EXPECT_EQ(EcmaEscape::escape(std::u16string(1, char16_t(0xD800))), "%uD800");
    EXPECT_EQ(EcmaEscape::escape(std::u16string(u"a") + char16_t(0xDE00)), "a%uDE00");
    // Bytes of a UTF-8-encoded surrogate are malformed: one U+FFFD each.
    EXPECT_EQ(EcmaEscape::escape(std::string("\xED\xA0\x80")), "%uFFFD%uFFFD%uFFFD");

    const std::vector<std::pair<std::string, std::string>> rows = {
        {"%uD800", kReplacement},
        {"%uDE00x", kReplacement + "x"},
        {"%uDE00%uD83D", kReplacement + kReplacement},
        {"%uD83D%uDE00", "\xF0\x9F\x98\x80"},
        {"%D8", "\xC3\x98"},
        {"%", kReplacement},
        {"%4", kReplacement + "4"},
        {"%zz", kReplacement + "zz"},
        {"%u12", kReplacement + "u12"},
        {"%u12G4", kReplacement + "u12G4"},
        {"%e9%u00e9", "\xC3\xA9\xC3\xA9"},
        {"100%", "100" + kReplacement},
        {"\xFF", kReplacement},
    };
    for (const auto& [escaped, text] : rows) EXPECT_EQ(EcmaEscape::unescape(escaped), text) << escaped;
}

// ---- a scripted manager ----

/// Records what is posted to the page.
class PageFake : public platform::ext::UnsupportedPageBridgeExtension {
public:
    [[nodiscard]] bool isAvailable() const override { return available; }
    void call(std::string_view function, std::string_view argument) override {
        calls.emplace_back(std::string(function), std::string(argument));
    }
    bool available = true;
    std::vector<std::pair<std::string, std::string>> calls;
};

/// Keeps every request and routes answers by callback id, as a hosting build's manager would.
class ManagerFake : public ICommunicationManager, public std::enable_shared_from_this<ManagerFake> {
public:
    ManagerFake() : config(std::make_shared<Configuration>()), page(std::make_shared<PageFake>()) {}

    void initialize() override {}
    [[nodiscard]] bool inited() const override { return true; }
    [[nodiscard]] std::shared_ptr<IConfiguration> configuration() const override { return config; }
    void sendRequest(const std::shared_ptr<ICommunicationRequest>& request) override {
        request->setCommunicationManager(shared_from_this());
        sent.push_back(request);
        const std::string id = request->requestId();
        subscriptions.push_back(request->subscribe(RequestEvent::ON_COMPLETED_REQUEST, [this, id](auto&) {
            CommunicationEvent done(std::string(CommunicationEvent::ON_REQUEST_COMPLETED), id);
            dispatchEvent(done);
        }));
        request->execute();
    }
    [[nodiscard]] std::vector<std::shared_ptr<ICommunicationRequest>> requests() const override { return sent; }
    [[nodiscard]] std::shared_ptr<ICommunicationRequest> getRequestById(std::string_view id) const override {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if ((*it)->requestId() == id) return *it;
        return nullptr;
    }
    void destroy() override {
        subscriptions.clear();
        sent.clear();
    }
    [[nodiscard]] std::string decryptResult(std::string_view text) override { return std::string(text); }
    [[nodiscard]] std::shared_ptr<platform::ext::IPageBridgeExtension> pageBridge() const override { return page; }
    [[nodiscard]] platform::runtime::TimerScheduler* timerScheduler() const override { return nullptr; }

    /// Hands the answer to the latest request that waits under that callback id.
    void answer(std::string_view callbackId, const std::optional<std::string>& text) {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if ((*it)->requestCallbackId() == callbackId) {
                (*it)->externalCallBack(text);
                return;
            }
        }
        ADD_FAILURE() << "no request waits under " << callbackId;
    }

    void configure(bool registration, bool registered, bool isData) {
        config->initializeFrom({{"orvenaWithRegistration", registration},
                                {"userIsRegistered", registered},
                                {"isData", isData},
                                {"gameSecret", kSecret}});
    }

    std::shared_ptr<Configuration> config;
    std::shared_ptr<PageFake> page;
    std::vector<std::shared_ptr<ICommunicationRequest>> sent;
    std::vector<platform::events::Subscription> subscriptions;
};

/// The page's load answer for the escaped data with that hash.
std::string loadAnswer(const ordered_json& body) {
    return std::string(LoadDataRequest::CALLBACK_ID) + "=" + EcmaEscape::escape(body.dump());
}

ordered_json goodLoadBody(const std::string& data) {
    const std::string escaped = EcmaEscape::escape(data);
    return {{"error_code", 0},
            {"error_message", ""},
            {"result", {{"value", escaped}, {"hash", AbstractCommunicationRequest::dataDigest(escaped, kSecret)}}}};
}

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() : manager(std::make_shared<ManagerFake>()) { manager->configure(true, true, true); }
    ~BridgeTest() override { manager->destroy(); }

    platform::trace::TraceCapture trace;
    std::shared_ptr<ManagerFake> manager;
};

TEST_F(BridgeTest, SaveSendsThePayloadEscapedTwiceWithTheDigestOfTheOnceEscapedText) {
    auto save = std::make_shared<SaveDataRequest>(R"({"a":1})");
    manager->sendRequest(save);

    ASSERT_EQ(manager->page->calls.size(), 1U);
    EXPECT_EQ(manager->page->calls[0].first, "velPage.postMessage");
    // MD5 of "%7B%22a%22%3A1%7D_s3cret".
    EXPECT_EQ(manager->page->calls[0].second,
              "event=data_save&data_save_payload=%7B%20%22value%22%3A%22%257B%2522a%2522%253A1%257D%22%2C%22hash%22%3A"
              "%2257c57cdb63552f15d941f9182bd9bffc%22%7D");
    EXPECT_FALSE(save->completed());

    // Braces and quotes survive the two escapes.
    const std::string content = R"({"k":"{\"q\":\"x y\"}","n":[1,2]})";
    auto second = std::make_shared<SaveDataRequest>(content);
    manager->sendRequest(second);
    const std::string& posted = manager->page->calls.at(1).second;
    const std::string payload = posted.substr(posted.find("data_save_payload=") + 18);
    const auto outer = ordered_json::parse(EcmaEscape::unescape(payload));
    EXPECT_EQ(EcmaEscape::unescape(outer.at("value").get<std::string>()), content);
    EXPECT_EQ(outer.at("hash"), AbstractCommunicationRequest::dataDigest(EcmaEscape::escape(content), kSecret));
}

TEST_F(BridgeTest, LoadPostsItsEventAndWithoutPageDataBothRequestsCompleteAtOnceUnsent) {
    auto load = std::make_shared<LoadDataRequest>();
    manager->sendRequest(load);
    ASSERT_EQ(manager->page->calls.size(), 1U);
    EXPECT_EQ(manager->page->calls[0].second, "event=data_load");
    EXPECT_FALSE(load->completed());

    manager->configure(true, true, false);
    auto idleLoad = std::make_shared<LoadDataRequest>();
    auto idleSave = std::make_shared<SaveDataRequest>("{}");
    manager->sendRequest(idleLoad);
    manager->sendRequest(idleSave);
    EXPECT_EQ(manager->page->calls.size(), 1U);
    EXPECT_TRUE(idleLoad->completed());
    EXPECT_FALSE(idleLoad->successed());
    EXPECT_TRUE(idleSave->completed());
    EXPECT_FALSE(idleSave->successed());
}

TEST_F(BridgeTest, NoPageSendsNothingAndTheRequestWaits) {
    manager->page->available = false;
    auto load = std::make_shared<LoadDataRequest>();
    manager->sendRequest(load);
    EXPECT_THAT(manager->page->calls, IsEmpty());
    EXPECT_FALSE(load->completed());
}

struct LoadRow {
    const char* name;
    std::optional<std::string> answer;
    bool successed;
    std::string value;
    int code;
};

TEST_F(BridgeTest, LoadAnswerRows) {
    const std::string data = R"({"best":{"v":"a b"}})";
    const std::string escaped = EcmaEscape::escape(data);
    ordered_json badHash = goodLoadBody(data);
    badHash["result"]["hash"] = AbstractCommunicationRequest::dataDigest(escaped, "other");
    ordered_json noCode = goodLoadBody(data);
    noCode.erase("error_code");
    ordered_json textCode = goodLoadBody(data);
    textCode["error_code"] = "0";
    ordered_json failed = goodLoadBody(data);
    failed["error_code"] = 7;
    failed["error_message"] = "no data";
    ordered_json unescapedHash = goodLoadBody(data);
    unescapedHash["result"]["hash"] = AbstractCommunicationRequest::dataDigest(data, kSecret);
    ordered_json numberValue = goodLoadBody(data);
    numberValue["result"]["value"] = 5;
    std::string huge = loadAnswer(goodLoadBody(data + std::string(70000, ' ')));

    const std::vector<LoadRow> rows = {
        {"good", loadAnswer(goodLoadBody(data)), true, data, 0},
        {"digest of another secret", loadAnswer(badHash), false, data, 0},
        {"digest of the unescaped text", loadAnswer(unescapedHash), false, data, 0},
        {"missing code counts as 0", loadAnswer(noCode), true, data, 0},
        {"code as text", loadAnswer(textCode), false, "", 0},
        {"non-zero code", loadAnswer(failed), false, "", 7},
        {"code 0 without result", loadAnswer({{"error_code", 0}}), false, "", 0},
        {"value not text", loadAnswer(numberValue), false, "", 0},
        {"null answer", std::nullopt, false, "", 0},
        {"no equals sign", EcmaEscape::escape(goodLoadBody(data).dump()), false, "", 0},
        {"not JSON", "data_load_result=%7Bnope", false, "", 0},
        {"JSON not an object", "data_load_result=%5B1%5D", false, "", 0},
        {"over 64 KiB", huge, false, "", 0},
    };
    for (const auto& row : rows) {
        auto load = std::make_shared<LoadDataRequest>();
        int completions = 0;
        load->setOnCompleted([&](ICommunicationRequest&) { ++completions; });
        manager->sendRequest(load);
        manager->answer(LoadDataRequest::CALLBACK_ID, row.answer);
        EXPECT_EQ(completions, 1) << row.name;
        EXPECT_EQ(load->successed(), row.successed) << row.name;
        EXPECT_EQ(load->value(), row.value) << row.name;
        EXPECT_EQ(load->responceError(), row.code) << row.name;
        EXPECT_EQ(load->responceResult(), row.answer) << row.name;
    }
    EXPECT_EQ(manager->getRequestById("data_load")->responceResult(), huge);
}

TEST_F(BridgeTest, SaveAnswerRows) {
    const std::vector<std::pair<std::optional<std::string>, bool>> rows = {
        {"data_save_result=" + EcmaEscape::escape(R"({"error_code":0,"error_message":""})"), true},
        {"data_save_result=" + EcmaEscape::escape(R"({"error_message":""})"), true},
        {"data_save_result=" + EcmaEscape::escape(R"({"error_code":3,"error_message":"full"})"), false},
        {"data_save_result=" + EcmaEscape::escape(R"({"error_code":0.5})"), false},
        {std::nullopt, false},
        {"data_save_result=%7B", false},
    };
    for (const auto& [answer, successed] : rows) {
        auto save = std::make_shared<SaveDataRequest>("{}");
        manager->sendRequest(save);
        manager->answer(SaveDataRequest::CALLBACK_ID, answer);
        EXPECT_TRUE(save->completed());
        EXPECT_EQ(save->successed(), successed) << answer.value_or("null");
    }
}

TEST_F(BridgeTest, CompletionRunsOnceThenTheRequestLetsGo) {
    auto load = std::make_shared<LoadDataRequest>();
    int completions = 0;
    int events = 0;
    int managerEvents = 0;
    load->setOnCompleted([&](ICommunicationRequest& request) {
        ++completions;
        EXPECT_EQ(&request, load.get());
    });
    auto onRequest = load->subscribe(RequestEvent::ON_COMPLETED_REQUEST, [&](auto&) { ++events; });
    auto onManager = manager->subscribe(CommunicationEvent::ON_REQUEST_COMPLETED, [&](auto& e) {
        ++managerEvents;
        EXPECT_EQ(e.template as<CommunicationEvent>()->requestId(), "data_load");
    });
    manager->sendRequest(load);
    EXPECT_EQ(load->communicationManager(), manager);
    manager->answer(LoadDataRequest::CALLBACK_ID, loadAnswer(goodLoadBody("x")));
    manager->answer(LoadDataRequest::CALLBACK_ID, loadAnswer({{"error_code", 9}}));

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(managerEvents, 1);
    EXPECT_TRUE(load->successed());
    EXPECT_EQ(load->value(), "x");
    EXPECT_EQ(load->communicationManager(), nullptr);
    EXPECT_FALSE(load->onCompleted());
}

TEST_F(BridgeTest, TheSecretIsNeverInADebugText) {
    auto save = std::make_shared<SaveDataRequest>("{}");
    manager->sendRequest(save);
    manager->answer(SaveDataRequest::CALLBACK_ID, std::nullopt);
    EXPECT_THAT(manager->config->toString(), Not(HasSubstr(kSecret)));
    EXPECT_THAT(manager->config->toString(), HasSubstr("isData=true"));
    EXPECT_THAT(save->toString(), Not(HasSubstr(kSecret)));
    for (const auto& line : trace.lines()) EXPECT_THAT(line, Not(HasSubstr(kSecret)));
}

TEST(RequestHelperTest, ParsesServerMessagesAndCallbacks) {
    const auto pairs = RequestHelper::parseServerMessage(std::string("a=1&b=2=3&c&&a=4"));
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs, (std::map<std::string, std::string>{{"a", "4"}, {"b", "2"}, {"c", ""}}));
    EXPECT_FALSE(RequestHelper::parseServerMessage(std::nullopt));
    EXPECT_FALSE(RequestHelper::parseServerMessage(std::string(RequestHelper::kMaxAnswerBytes + 1, 'a')));

    EXPECT_EQ(RequestHelper::parseCallBack(std::string("%7B%22a%22%3A%5B1%5D%7D")), (ordered_json{{"a", {1}}}));
    EXPECT_FALSE(RequestHelper::parseCallBack(std::nullopt));
    EXPECT_FALSE(RequestHelper::parseCallBack(std::string("%7B%22a")));
    EXPECT_FALSE(RequestHelper::parseCallBack(std::string(100000, '[') + std::string(100000, ']')));
}

// ---- the records manager mirroring through the manager ----

class Provider : public core::IRealizationProvider {
public:
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        const auto found = map.find(std::string(name));
        return found == map.end() ? std::any{} : found->second;
    }
    void addRealization(std::string_view name, std::any realization) override {
        map[std::string(name)] = std::move(realization);
    }
    void clear() override { map.clear(); }
    std::map<std::string, std::any> map;
};

class BestRecord : public core::records::IPersistentData {
public:
    void buildDefault() override { best = 0; }
    void parseData(const ordered_json& json) override { best = json.at("best").get<int>(); }
    [[nodiscard]] ordered_json toJson() const override { return {{"best", best}}; }
    int best = -1;
};

class MirrorTest : public BridgeTest {
protected:
    void start() {
        context = std::make_shared<core::ApplicationContext>(&runtime.clock());
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        (*params)[std::string(core::storage::StorageModule::PARAM_SHAREDOBJECT_NAME)] = std::string("MirrorSO");
        context->addModule(std::make_shared<core::storage::StorageModule>());
        auto provider = std::make_shared<Provider>();
        provider->addRealization(
            core::records::IRecordsMirror::kQualifiedName,
            std::shared_ptr<core::records::IRecordsMirror>(std::make_shared<CommunicationRecordsMirror>(manager)));
        context->setRealizationProvider(provider);
        context->initialize(params);
        storage = context->getRealization<core::storage::IStorageManager>();
        records = std::make_unique<core::records::PersistentDataManager>(context);
        records->initialize();
    }
    ~MirrorTest() override {
        if (records) records->destroy();
        if (context) context->destroy();
    }

    /// The ids of the messages posted so far.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& [function, message] : manager->page->calls)
            out.push_back(message.substr(0, message.find('&')));
        return out;
    }

    platform::runtime::Runtime runtime;
    std::shared_ptr<core::ApplicationContext> context;
    std::shared_ptr<core::storage::IStorageManager> storage;
    std::unique_ptr<core::records::PersistentDataManager> records;
};

TEST_F(MirrorTest, WithTheThreeFlagsOneLoadAtStartAndOneSavePerSave) {
    start();
    EXPECT_THAT(events(), ElementsAre("event=data_load"));
    auto record = std::make_shared<BestRecord>();
    record->best = 4;
    records->saveData("best", record);
    records->saveData("other", ordered_json{{"x", 1}});
    EXPECT_THAT(events(), ElementsAre("event=data_load", "event=data_save", "event=data_save"));

    const std::string& last = manager->page->calls.back().second;
    const auto outer = ordered_json::parse(EcmaEscape::unescape(last.substr(last.find('=', 15) + 1)));
    EXPECT_EQ(ordered_json::parse(EcmaEscape::unescape(outer.at("value").get<std::string>())),
              (ordered_json{{"best", {{"best", 4}}}, {"other", {{"x", 1}}}}));
}

TEST_F(MirrorTest, WithoutAnyOneFlagNothingIsSent) {
    for (const auto& flags :
         std::vector<std::array<bool, 3>>{{false, true, true}, {true, false, true}, {true, true, false}}) {
        manager->configure(flags[0], flags[1], flags[2]);
        manager->page->calls.clear();
        start();
        records->saveData("best", ordered_json{{"best", 1}});
        EXPECT_THAT(events(), IsEmpty());
        records->destroy();
        context->destroy();
        records.reset();
    }
}

TEST_F(MirrorTest, ASuccessfulLoadUpdatesTheKnownRecordsStoresThemAndSendsAllBack) {
    start();
    auto record = std::make_shared<BestRecord>();
    records->loadData("best", record);  // defaults: saved and sent
    ASSERT_EQ(record->best, 0);
    manager->page->calls.clear();

    manager->answer(LoadDataRequest::CALLBACK_ID, loadAnswer(goodLoadBody(R"({"best":{"best":9},"unknown":{}})")));
    EXPECT_EQ(record->best, 9);
    EXPECT_EQ(storage->loadData("best"), platform::store::StoreValue(std::string(R"({"best":9})")));
    EXPECT_THAT(events(), ElementsAre("event=data_save"));
}

TEST_F(MirrorTest, ALoadThatIsNotSuccessfulChangesNoRecord) {
    const std::string data = R"({"best":{"best":9}})";
    ordered_json badHash = goodLoadBody(data);
    badHash["result"]["hash"] = AbstractCommunicationRequest::dataDigest(EcmaEscape::escape(data), "guess");
    ordered_json failed = goodLoadBody(data);
    failed["error_code"] = 2;
    struct Row {
        const char* name;
        std::string answer;
        /// A load that succeeded sends the local records back, unchanged.
        std::vector<std::string> sent;
    };
    const std::vector<Row> rows = {
        {"mismatched digest", loadAnswer(badHash), {}},
        {"error code", loadAnswer(failed), {}},
        {"value not JSON", loadAnswer(goodLoadBody("{best")), {}},
        {"value not an object", loadAnswer(goodLoadBody("[1]")), {}},
        {"record cannot read its part", loadAnswer(goodLoadBody(R"({"best":{"best":"high"}})")), {"event=data_save"}},
        {"garbage", "data_load_result=%%%", {}},
    };
    for (const auto& [name, answer, sent] : rows) {
        manager->page->calls.clear();
        start();
        auto record = std::make_shared<BestRecord>();
        records->saveData("best", ordered_json{{"best", 3}});
        records->loadData("best", record);
        ASSERT_EQ(record->best, 3);
        manager->page->calls.clear();

        manager->answer(LoadDataRequest::CALLBACK_ID, answer);
        EXPECT_EQ(record->best, 3) << name;
        EXPECT_EQ(storage->loadData("best"), platform::store::StoreValue(std::string(R"({"best":3})"))) << name;
        EXPECT_EQ(events(), sent) << name;
        records->destroy();
        context->destroy();
        records.reset();
    }
}

TEST_F(MirrorTest, AnAnswerAfterDestroyTouchesNothing) {
    start();
    auto record = std::make_shared<BestRecord>();
    records->loadData("best", record);
    records->destroy();
    manager->page->calls.clear();
    manager->answer(LoadDataRequest::CALLBACK_ID, loadAnswer(goodLoadBody(R"({"best":{"best":9}})")));
    EXPECT_EQ(record->best, 0);
    EXPECT_THAT(events(), IsEmpty());
}

}  // namespace

namespace {

TEST(PageBridgeExtensionTest, ADesktopRunHasNoPageUnlessAMakerGivesOne) {
    platform::runtime::Runtime runtime;
    auto& none = runtime.extensions().pageBridge();
    EXPECT_FALSE(none.isAvailable());
    none.call("velPage.postMessage", "event=data_load");  // goes nowhere

    auto page = std::make_shared<PageFake>();
    runtime.extensions().setPageBridge([page](platform::runtime::Runtime&) { return page; });
    EXPECT_EQ(runtime.extensions().pageBridgeRef(), page);
    EXPECT_TRUE(runtime.extensions().pageBridge().isAvailable());
}

}  // namespace
