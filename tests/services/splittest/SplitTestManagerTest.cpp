// The split-test record over the real records' manager: first and later starts, stored texts it cannot read,
// and the assignment and overrides against small configuration files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/util/SharedRandomSource.hpp"
#include "core/records/PersistentDataManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/trace/Trace.hpp"
#include "services/splittest/SplitTestData.hpp"
#include "services/splittest/SplitTestManager.hpp"
#include "support/DataWorld.hpp"

namespace {

using platform::store::StoreValue;
using services::splittest::SplitTestManager;
using ::testing::Contains;
using ::testing::HasSubstr;

constexpr const char* kKey = "SplitTest";
// Where a stored text that cannot be read is copied to before the default takes its place.
constexpr const char* kCorruptKey = "SplitTest.corrupt";
// Compared as plain text, so the order of the members and the absence of blanks matter too.
constexpr const char* kDefaultText = R"({"currentVersion":-1,"currentGroupID":""})";

// Keeps the values in memory and counts the writes, so a test can tell "stored the same again"
// from "stored nothing". Tests put texts straight into `values` to prepare a start without adding
// to the count.
class CountingStorage : public core::storage::IStorageManager {
public:
    // std::less<> allows find() with a string_view, without building a std::string for each
    // lookup.
    std::map<std::string, StoreValue, std::less<>> values;
    int saves = 0;

    void saveData(std::string_view key, StoreValue value) override {
        ++saves;
        values[std::string(key)] = std::move(value);
    }
    [[nodiscard]] std::optional<StoreValue> loadData(std::string_view key) const override {
        const auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    StoreValue loadOrSetDefaultData(std::string_view key, StoreValue value) override {
        // A key that holds the empty alternative is treated like a missing key, so the default is
        // stored over it.
        if (auto found = loadData(key); found && !std::holds_alternative<std::monostate>(*found)) return *found;
        // Goes through saveData so that storing a default is counted as a write. The value is
        // passed as a copy because it is still returned afterwards.
        saveData(key, value);
        return value;
    }
    void clearData() override { values.clear(); }
    void destroy() override {}

    [[nodiscard]] std::string text(std::string_view key) const {
        const auto found = loadData(key);
        const auto* text = found ? std::get_if<std::string>(&*found) : nullptr;
        // A missing key and a value that is not a text both give this marker, so a failed
        // comparison shows what was found.
        return text != nullptr ? *text : std::string("<none>");
    }
};

/// Always the same draw.
class FixedRandom : public platform::runtime::IRandomSource {
public:
    explicit FixedRandom(double value) : value_(value) {}
    [[nodiscard]] double next() override { return value_; }

private:
    double value_;
};

/// A store that outlives the starts, and the files of the context.
class SplitTestTest : public ::testing::Test {
protected:
    SplitTestTest() {
        // Storage and files are put into the context before start() builds the managers, which are
        // given nothing else to find them with.
        context->put<core::storage::IStorageManager>(storage);
        context->put<core::assets::fileManager::IFileManager>(files);
    }
    ~SplitTestTest() override {
        // The split-test manager goes first because it was initialized with the records' manager.
        // Both pointers are null until start() has run.
        if (manager) manager->destroy();
        if (records) records->destroy();
        // A test may have installed a random source that was a local of its body and is gone by
        // now, so the shared pointer to it is cleared.
        core::common::util::SharedRandomSource::use(nullptr);
    }

    /// One start of the game: the records' manager, then the split-test manager on it.
    SplitTestManager& start() {
        // Ends the previous start in the same order as the destructor but leaves the storage
        // alone, so the next start reads what the last one wrote. A reference returned by an
        // earlier start() must not be used after this.
        if (manager) manager->destroy();
        if (records) records->destroy();
        records = std::make_shared<core::records::PersistentDataManager>(context);
        // The records are initialized before the split-test manager is, since that one is handed
        // them in its own initialize().
        records->initialize();
        manager = std::make_shared<SplitTestManager>(context);
        manager->initialize(records);
        return *manager;
    }
    SplitTestManager& startWith(const std::string& stored) {
        // Written past saveData, so preparing the text does not count as a save.
        storage->values[kKey] = stored;
        return start();
    }
    // Tests call this after the start and still see the file used: the configuration is looked up
    // when an assignment or an override runs.
    void putConfig(std::string text) { files->put(std::string(SplitTestManager::CONFIG_FILE), std::move(text)); }

    platform::trace::TraceCapture trace;
    std::shared_ptr<puzzledata_test::MapContext> context = std::make_shared<puzzledata_test::MapContext>();
    std::shared_ptr<CountingStorage> storage = std::make_shared<CountingStorage>();
    std::shared_ptr<puzzledata_test::FakeFileManager> files = std::make_shared<puzzledata_test::FakeFileManager>();
    std::shared_ptr<core::records::PersistentDataManager> records;
    std::shared_ptr<SplitTestManager> manager;
};

TEST_F(SplitTestTest, FirstStartStoresTheDefaultAndALaterStartWritesNothing) {
    auto& first = start();
    EXPECT_EQ(storage->text(kKey), kDefaultText);
    EXPECT_EQ(storage->saves, 1);
    EXPECT_EQ(first.currentVersion(), -1);
    EXPECT_EQ(first.currentGroupID(), "");

    auto& second = start();
    // Still 1 from the first start: the default found in the storage is read like any other record
    // and not written again.
    EXPECT_EQ(storage->saves, 1);
    EXPECT_EQ(storage->text(kKey), kDefaultText);
    EXPECT_EQ(second.currentVersion(), -1);
    EXPECT_EQ(second.currentGroupID(), "");
}

TEST_F(SplitTestTest, StoredRecordsAreRead) {
    struct Case {
        const char* stored;
        double version;
        const char* group;
    };
    // The order of members does not matter and an extra one is ignored. A version below -1 is read
    // as -1, while 2.5 stays as it is.
    const std::vector<Case> cases = {
        {R"({"currentVersion":3,"currentGroupID":"b"})", 3, "b"},
        {R"({"currentGroupID":"b","currentVersion":3})", 3, "b"},
        {R"({"currentVersion":-5,"currentGroupID":"a"})", -1, "a"},
        {R"({"currentVersion":2.5,"currentGroupID":"","extra":true})", 2.5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storage->saves = 0;
        auto& split = startWith(c.stored);
        EXPECT_EQ(split.currentVersion(), c.version);
        EXPECT_EQ(split.currentGroupID(), c.group);
        EXPECT_EQ(storage->saves, 0);
        // Even the text with -5 stays untouched in the storage; the -1 exists in memory alone.
        EXPECT_EQ(storage->text(kKey), c.stored);
    }
}

TEST_F(SplitTestTest, UnreadableStoredTextGivesTheDefaultAndIsKeptAside) {
    // A text cut short, members of the wrong type, a missing member, and an array in place of an
    // object. There is no partial reading: in the case with version 3 and no group, the version is
    // dropped too.
    const std::vector<const char*> cases = {
        R"({"currentVersion":3,"currentGroupID":)",
        R"({"currentVersion":"3","currentGroupID":"b"})",
        R"({"currentVersion":true,"currentGroupID":"b"})",
        R"({"currentVersion":3,"currentGroupID":7})",
        R"({"currentVersion":3})",
        R"({"currentGroupID":"b"})",
        R"([3,"b"])",
    };
    for (const auto* stored : cases) {
        SCOPED_TRACE(stored);
        // Removes the copy set aside by the case before, so that the text found under the corrupt
        // key belongs to this case.
        storage->values.clear();
        auto& split = startWith(stored);
        EXPECT_EQ(split.currentVersion(), -1);
        EXPECT_EQ(split.currentGroupID(), "");
        EXPECT_EQ(storage->text(kKey), kDefaultText);
        EXPECT_EQ(storage->text(kCorruptKey), stored);
    }
}

TEST_F(SplitTestTest, WithoutTheConfigurationFileAssignmentAndOverridesDoNothingAndLog) {
    auto& split = startWith(R"({"currentVersion":1,"currentGroupID":"a"})");
    pugi::xml_document target;
    target.load_string("<settings><speed>1</speed></settings>");
    // Drops the lines of the start, so the two expected ones can come from the calls below alone.
    trace.clear();

    split.assignToGroup();
    split.runConfigOverrides("settings", target.document_element());

    EXPECT_EQ(storage->saves, 0);
    EXPECT_EQ(split.currentVersion(), 1);
    EXPECT_EQ(split.currentGroupID(), "a");
    EXPECT_STREQ(target.document_element().child_value("speed"), "1");
    EXPECT_THAT(trace.lines(), Contains(HasSubstr("assignToGroup: assets/config/splitTest.xml is not loaded")));
    EXPECT_THAT(trace.lines(), Contains(HasSubstr("runConfigOverrides: assets/config/splitTest.xml is not loaded")));
}

TEST_F(SplitTestTest, AssignmentDrawsAGroupOfANewerConfigurationAndAlwaysStores) {
    const std::string threeGroups =
        R"(<splitTest><version>4</version><groups><group id="a"/><group id="b"/><group id="c"/></groups></splitTest>)";
    struct Case {
        const char* name;
        std::string stored;
        std::string config;
        double draw;
        double version;
        const char* group;
    };
    // With three groups the draws fit an index of draw * 3 rounded down: 0.0 gives 0 ("a"), 0.5
    // gives 1 ("b") and 0.99 gives 2 ("c"). A group is drawn when the configuration's version is
    // above the stored one. A missing version counts as 0, which is above -1 but not above 0.
    // Without groups nothing is taken over, so version 2 stays and does not become 5.
    const std::vector<Case> cases = {
        {"never assigned, first third", kDefaultText, threeGroups, 0.0, 4, "a"},
        {"never assigned, last third", kDefaultText, threeGroups, 0.99, 4, "c"},
        {"older record", R"({"currentVersion":2,"currentGroupID":"a"})", threeGroups, 0.5, 4, "b"},
        {"equal version keeps", R"({"currentVersion":4,"currentGroupID":"z"})", threeGroups, 0.5, 4, "z"},
        {"newer record keeps", R"({"currentVersion":9,"currentGroupID":"z"})", threeGroups, 0.5, 9, "z"},
        {"no version counts as 0", kDefaultText, R"(<s><groups><group id="only"/></groups></s>)", 0.3, 0, "only"},
        {"no version, record at 0 keeps", R"({"currentVersion":0,"currentGroupID":"z"})",
         R"(<s><groups><group id="only"/></groups></s>)", 0.3, 0, "z"},
        {"newer without groups keeps", R"({"currentVersion":2,"currentGroupID":"z"})",
         "<s><version>5</version><groups/></s>", 0.3, 2, "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixedRandom random(c.draw);
        // Installs this case's draw in place of the one before, which ended with its loop turn.
        core::common::util::SharedRandomSource::use(&random);
        files->files.clear();
        storage->values.clear();
        auto& split = startWith(c.stored);
        putConfig(c.config);
        // Set after the start, so the count below is that of assignToGroup alone.
        storage->saves = 0;

        split.assignToGroup();

        EXPECT_EQ(split.currentVersion(), c.version);
        EXPECT_EQ(split.currentGroupID(), c.group);
        // One write in each case, including those where the record keeps its version and group.
        EXPECT_EQ(storage->saves, 1);
        const auto stored = nlohmann::json::parse(storage->text(kKey));
        EXPECT_EQ(stored.at("currentVersion").get<double>(), c.version);
        EXPECT_EQ(stored.at("currentGroupID").get<std::string>(), c.group);
    }
}

TEST_F(SplitTestTest, ConfigurationThatIsNotXmlChangesNothing) {
    auto& split = start();
    putConfig("<splitTest><version>4</version><groups>");
    // The start without a stored text has already written the default once, which must not be
    // counted here.
    storage->saves = 0;
    split.assignToGroup();
    // Differs from a readable configuration that changes nothing: there the record is stored
    // again, here it is not.
    EXPECT_EQ(storage->saves, 0);
    EXPECT_EQ(split.currentVersion(), -1);
    EXPECT_THAT(trace.lines(), Contains(HasSubstr("assets/config/splitTest.xml is not XML")));
}

// Raw format prints without indentation or line breaks. The override table sends both the result
// and the expected text through here, so "<x/>" and "<x />" compare as equal.
std::string print(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

TEST_F(SplitTestTest, OverridesOfTheCurrentGroupSetTheNamedChildren) {
    const std::string config = R"(<splitTest><version>1</version><groups>
        <group id="a">
          <o config="game" node="speed" value="2"/>
          <o config="game" node="lives" value="5"/>
          <o config="menu" node="speed" value="9"/>
          <o config="game" node="bonus" value="on"/>
          <o config="game" node="speed" value="3"/>
        </group>
        <group id="b"><o config="game" node="speed" value="7"/></group>
      </groups></splitTest>)";
    const std::string before = "<game><speed>1</speed><lives>1</lives><lives>2</lives><other><x/></other></game>";
    struct Case {
        const char* name;
        const char* group;
        const char* configName;
        std::string after;
    };
    // For group "a" and "game", speed is set to 2 and then to 3, so 3 stays. The first "lives"
    // becomes 5 in its place and the second is removed, and "bonus", which the target lacks, is
    // added at the end. The "menu" entry and the 7 of group "b" are not applied.
    const std::vector<Case> cases = {
        {"current group, later override wins, duplicates go, missing appended", "a", "game",
         "<game><speed>3</speed><lives>5</lives><other><x /></other><bonus>on</bonus></game>"},
        {"another configuration changes nothing", "a", "score", before},
        {"no group of the current id", "q", "game", before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files->files.clear();
        // The stored version equals the configuration's, so the cases differ in the group id and
        // the configuration name alone.
        auto& split = startWith(std::string(R"({"currentVersion":1,"currentGroupID":")") + c.group + "\"}");
        putConfig(config);
        pugi::xml_document target;
        ASSERT_TRUE(target.load_string(before.c_str()));
        storage->saves = 0;

        split.runConfigOverrides(c.configName, target.document_element());

        pugi::xml_document expected;
        ASSERT_TRUE(expected.load_string(c.after.c_str()));
        EXPECT_EQ(print(target.document_element()), print(expected.document_element()));
        // Overrides change the given document and never the stored record.
        EXPECT_EQ(storage->saves, 0);
    }
}

TEST_F(SplitTestTest, OverrideReplacesTheWholeContentOfTheChild) {
    auto& split = startWith(R"({"currentVersion":1,"currentGroupID":"a"})");
    putConfig(R"(<s><groups><group id="a"><o config="game" node="other" value="flat"/></group></groups></s>)");
    pugi::xml_document target;
    // The child holds a text and an element. Both have to go, otherwise "flat" would stand beside
    // the old content.
    target.load_string("<game><other>text<x/></other></game>");
    split.runConfigOverrides("game", target.document_element());
    EXPECT_EQ(print(target.document_element()), "<game><other>flat</other></game>");
}

TEST_F(SplitTestTest, DestroyDropsTheRecord) {
    auto& split = startWith(R"({"currentVersion":3,"currentGroupID":"b"})");
    // Version 8 is newer than the stored 3 and has a group, so an assignment would draw and store
    // if the record were still there.
    putConfig(R"(<s><version>8</version><groups><group id="a"/></groups></s>)");
    // The fixture still owns the manager, so `split` stays usable. Its destructor calls destroy()
    // once more, so a second call has to be accepted.
    split.destroy();
    storage->saves = 0;
    split.assignToGroup();
    EXPECT_EQ(split.currentVersion(), -1);
    EXPECT_EQ(split.currentGroupID(), "");
    EXPECT_EQ(storage->saves, 0);
}

}  // namespace
