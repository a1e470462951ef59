// The records manager with a remote mirror in the context: one load at start, one save of every record per
// save, and a loaded copy that changes only the records that can read it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ApplicationContext.hpp"
#include "core/CommonContextParams.hpp"
#include "core/IRealizationProvider.hpp"
#include "core/records/IRecordsMirror.hpp"
#include "core/records/PersistentDataManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/storage/StorageModule.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::records::IRecordsMirror;
using nlohmann::ordered_json;
using platform::store::StoreValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Counts what it is asked; keeps the load callback even past stop(), as a careless mirror might.
class MirrorFake : public IRecordsMirror {
public:
    [[nodiscard]] bool isMirroring() const override { return mirroring; }
    // Keeps the callback and returns without calling it, so a test delivers the remote copy
    // itself, at a moment it chooses, through `loaded`. A second load() replaces the first
    // callback.
    void load(Loaded callback) override {
        ++loads;
        loaded = std::move(callback);
    }
    // Parsing makes the comparisons blind to spacing, but ordered_json compares object members in
    // order, so an expected object has to list its keys in the order they were sent.
    void save(std::string_view json) override { saves.push_back(ordered_json::parse(json)); }
    void stop() override { ++stops; }

    bool mirroring = true;
    int loads = 0;
    int stops = 0;
    Loaded loaded;
    std::vector<ordered_json> saves;
};

class Provider : public core::IRealizationProvider {
public:
    // Any other name gets an empty std::any, so the context finds no value here for its other
    // lookups.
    [[nodiscard]] std::any getRealizationByName(std::string_view name) const override {
        return name == IRecordsMirror::kQualifiedName ? realization : std::any{};
    }
    // The name is ignored: the provider holds one value, and a second call replaces it.
    void addRealization(std::string_view, std::any value) override { realization = std::move(value); }
    void clear() override { realization.reset(); }
    std::any realization;
};

/// Reads "best" as an int and throws on anything else.
class BestRecord : public core::records::IPersistentData {
public:
    void buildDefault() override { best = 0; }
    // A missing key and a value such as "lots" both throw here, before `best` is assigned, so a
    // failed parse leaves the old value in place.
    void parseData(const ordered_json& json) override { best = json.at("best").get<int>(); }
    [[nodiscard]] ordered_json toJson() const override { return {{"best", best}}; }
    // -1 marks a record that was neither defaulted nor parsed; buildDefault() gives 0.
    int best = -1;
};

class RecordsMirrorTest : public ::testing::Test {
protected:
    // Builds the context, the storage and the manager in the order they depend on each other.
    // Anything a test changes on the mirror has to be set before this call, since the manager asks
    // the mirror during initialize().
    void start() {
        context = std::make_shared<core::ApplicationContext>(&runtime.clock());
        auto params = std::make_shared<core::modules::Parameters>();
        (*params)[std::string(core::CommonContextParams::PARAM_STAGE)] = &runtime.stage();
        (*params)[std::string(core::storage::StorageModule::PARAM_SHAREDOBJECT_NAME)] = std::string("MirrorSO");
        context->addModule(std::make_shared<core::storage::StorageModule>());
        auto provider = std::make_shared<Provider>();
        // std::any gives its value back only for the exact type, so the fake is stored as a
        // pointer to the interface and not as a shared_ptr<MirrorFake>.
        provider->addRealization(IRecordsMirror::kQualifiedName, std::shared_ptr<IRecordsMirror>(mirror));
        context->setRealizationProvider(provider);
        context->initialize(params);
        storage = context->getRealization<core::storage::IStorageManager>();
        manager = std::make_unique<core::records::PersistentDataManager>(context);
        manager->initialize();
    }
    // The manager goes before the context it was built on. Both checks are needed because a test
    // may have reset the pointers, or may have failed before start().
    ~RecordsMirrorTest() override {
        if (manager) manager->destroy();
        if (context) context->destroy();
    }

    platform::trace::TraceCapture trace;
    // The context receives raw pointers to this runtime's clock and stage, so the runtime is
    // declared first and outlives it.
    platform::runtime::Runtime runtime;
    std::shared_ptr<MirrorFake> mirror = std::make_shared<MirrorFake>();
    std::shared_ptr<core::ApplicationContext> context;
    std::shared_ptr<core::storage::IStorageManager> storage;
    std::unique_ptr<core::records::PersistentDataManager> manager;
};

TEST_F(RecordsMirrorTest, OneLoadAtStartAndEverySaveSendsAllRecords) {
    start();
    EXPECT_EQ(mirror->loads, 1);
    auto record = std::make_shared<BestRecord>();
    manager->loadData("best", record);  // builds and saves the defaults
    record->best = 5;
    manager->saveData("best", record);
    manager->saveData("flags", ordered_json{{"on", true}});
    // The three saves are the defaults from loadData, the changed record and the flags. The last
    // one carries "best" too, although only "flags" was being saved.
    ASSERT_EQ(mirror->saves.size(), 3U);
    EXPECT_EQ(mirror->saves[0], (ordered_json{{"best", {{"best", 0}}}}));
    EXPECT_EQ(mirror->saves[2], (ordered_json{{"best", {{"best", 5}}}, {"flags", {{"on", true}}}}));
}

TEST_F(RecordsMirrorTest, AMirrorThatDoesNotMirrorIsNeverAsked) {
    // Has to come before start(), where the one load would be requested.
    mirror->mirroring = false;
    start();
    manager->saveData("flags", ordered_json{{"on", true}});
    EXPECT_EQ(mirror->loads, 0);
    EXPECT_THAT(mirror->saves, IsEmpty());
}

TEST_F(RecordsMirrorTest, TheLoadedCopyFillsTheRecordsThatReadItStoresThemAndSendsAllBack) {
    start();
    auto good = std::make_shared<BestRecord>();
    auto bad = std::make_shared<BestRecord>();
    // Storing 2 first makes loadData below read it instead of building the default 0, so a kept
    // value can be told from a rebuilt one.
    manager->saveData("bad", ordered_json{{"best", 2}});
    manager->loadData("good", good);
    manager->loadData("bad", bad);
    mirror->saves.clear();

    // "good" parses, "bad" holds a string that BestRecord throws on, and "stranger" names no
    // record the manager knows.
    mirror->loaded(R"({"good":{"best":8},"bad":{"best":"lots"},"stranger":{"best":1}})");
    EXPECT_EQ(good->best, 8);
    EXPECT_EQ(bad->best, 2);
    EXPECT_EQ(storage->loadData("good"), StoreValue(std::string(R"({"best":8})")));
    EXPECT_EQ(storage->loadData("bad"), StoreValue(std::string(R"({"best":2})")));
    EXPECT_EQ(storage->loadData("stranger"), std::nullopt);
    ASSERT_EQ(mirror->saves.size(), 1U);
    // The copy sent back holds the local 2 for "bad" and leaves "stranger" out.
    EXPECT_EQ(mirror->saves[0], (ordered_json{{"bad", {{"best", 2}}}, {"good", {{"best", 8}}}}));
}

TEST_F(RecordsMirrorTest, ACopyThatIsNotAJsonObjectChangesNothing) {
    // The first text breaks off and cannot be parsed; the other two are valid JSON, but an array
    // and a number.
    for (const char* text : {"{\"good\":", "[{\"good\":{\"best\":8}}]", "8"}) {
        start();
        auto good = std::make_shared<BestRecord>();
        manager->saveData("good", ordered_json{{"best", 3}});
        manager->loadData("good", good);
        mirror->saves.clear();
        mirror->loaded(text);
        EXPECT_EQ(good->best, 3) << text;
        EXPECT_EQ(storage->loadData("good"), StoreValue(std::string(R"({"best":3})"))) << text;
        EXPECT_THAT(mirror->saves, IsEmpty()) << text;
        // Each round takes its manager and context down so that start() can build new ones; the
        // reset pointers also keep the destructor from destroying them again.
        manager->destroy();
        manager.reset();
        context->destroy();
        context.reset();
    }
}

TEST_F(RecordsMirrorTest, ALateLoadAfterDestroyIsIgnored) {
    start();
    auto good = std::make_shared<BestRecord>();
    manager->loadData("good", good);
    manager->destroy();
    EXPECT_EQ(mirror->stops, 1);
    mirror->saves.clear();
    // The manager object still exists here, so it is its destroyed state that has to stop the
    // callback from touching records or saving.
    mirror->loaded(R"({"good":{"best":8}})");
    EXPECT_EQ(good->best, 0);
    EXPECT_THAT(mirror->saves, IsEmpty());
}

}  // namespace
