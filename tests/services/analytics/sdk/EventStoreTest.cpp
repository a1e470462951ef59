// The event store on a real data folder: loading, quarantine, leftovers, deletion, retried writes, the send log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/amf/Amf3.hpp"
#include "platform/files/PrivateFiles.hpp"
#include "platform/trace/Trace.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/EventMessageAmf.hpp"
#include "services/analytics/sdk/MemoryQueue.hpp"
#include "services/analytics/sdk/MixedQueue.hpp"
#include "services/analytics/sdk/PersistentQueue.hpp"
#include "services/analytics/sdk/TransactionalQueue.hpp"
#include "support/TempFolderTest.hpp"

namespace {

namespace fs = std::filesystem;
using platform::files::FileChange;
using platform::files::IPrivateFiles;
using platform::files::PrivateFiles;
using services::analytics::sdk::AirFileSystem;
using services::analytics::sdk::EventMessage;
using services::analytics::sdk::EventMessageAmf;
using services::analytics::sdk::EventMessagePtr;
using services::analytics::sdk::MemoryQueue;
using services::analytics::sdk::MixedQueue;
using services::analytics::sdk::PersistentQueue;
using services::analytics::sdk::TransactionalQueue;

// The same name serves as the folder on disk and as the argument given to AirFileSystem, so files
// a test writes by hand land where the store reads. The quarantine folder and the send log are
// spelled out as literals further down and have to change together with it.
constexpr const char* kFolder = "AnalyticsEvents";

// Messages differ only in id and createTimeNumber. eventTime is the same text in each, so it can't
// decide an order, and tests pass small numbers such as 1 and 2 because only their relation
// counts.
EventMessagePtr message(const std::string& id, double createTime) {
    auto m = std::make_shared<EventMessage>();
    m->eventName = "Custom";
    m->eventId = id;
    m->appId = "app";
    m->SDK = "Air.Analytics.SDK v.1.4.14.0";
    m->eventTime = "2027-01-01T00:00:00+00:00";
    m->createTimeNumber = createTime;
    return m;
}

// The loop relies on take(i) leaving the message in the queue. If it removed one, count() would
// shrink while i grew and entries would be skipped. A message without an id shows up as "?"
// instead of ending the test.
std::vector<std::string> ids(services::analytics::sdk::IPersistentQueue& queue) {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < queue.count(); ++i) out.push_back(queue.take(i)->eventId.value_or("?"));
    return out;
}

// Looks for the text anywhere in a line, so a test can name just the part it cares about. The
// capture has to be made before the action whose lines are wanted.
bool anyLineHas(const platform::trace::TraceCapture& trace, const std::string& text) {
    return std::any_of(trace.lines().begin(), trace.lines().end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

/// Writes go to the real files unless failing is on.
class FailingFiles final : public IPrivateFiles {
public:
    // Keeps a reference and owns nothing, so the inner files must outlive this object.
    explicit FailingFiles(IPrivateFiles& inner) : inner_(inner) {}

    bool failing = false;
    // Counts attempts, failed ones included, which lets a test tell a retry from a write that was
    // merely put off.
    int writes = 0;

    [[nodiscard]] platform::files::LocalRead read(std::string_view name, std::size_t maxBytes) const override {
        return inner_.read(name, maxBytes);
    }
    [[nodiscard]] platform::files::FolderListing list(std::string_view folder) const override {
        return inner_.list(folder);
    }
    [[nodiscard]] FileChange remove(std::string_view name) override { return inner_.remove(name); }
    [[nodiscard]] FileChange makeFolder(std::string_view name) override { return inner_.makeFolder(name); }
    [[nodiscard]] FileChange writeAtomic(std::string_view name, std::string_view bytes,
                                         Durability durability) override {
        ++writes;
        // The failure is reported through the return value, as a full disk would be, and the inner
        // files are not touched, so nothing of the message reaches the folder.
        if (failing) return {false, "no space left on device"};
        return inner_.writeAtomic(name, bytes, durability);
    }
    [[nodiscard]] FileChange move(std::string_view from, std::string_view to) override { return inner_.move(from, to); }
    [[nodiscard]] FileChange syncPending() override { return inner_.syncPending(); }

private:
    IPrivateFiles& inner_;
};

class EventStoreTest : public e2e_test::TempFolderTest {
protected:
    // The base class goes first because dir_ is used right after it. The store folder is made here
    // since an ofstream doesn't create missing folders, and several tests write files before any
    // queue is opened.
    void SetUp() override {
        TempFolderTest::SetUp();
        files_ = std::make_unique<PrivateFiles>(dir_);
        fs::create_directories(store());
    }

    [[nodiscard]] fs::path store() const { return dir_ / kFolder; }
    // A sibling of the store folder, not a child, so quarantined files are outside the folder that
    // is listed for events.
    [[nodiscard]] fs::path quarantine() const { return dir_ / "AnalyticsEvents.quarantine"; }

    // Binary mode keeps the encoded bytes from being changed by newline translation. The stream is
    // a temporary, so it is flushed and closed by the end of the statement and a queue opened on
    // the next line sees the whole file.
    void writeRaw(const fs::path& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Puts a message on disk without going through the queue, under the name the store expects: id
    // "A" becomes A.txt. The id is dereferenced and must be set.
    void writeMessage(const EventMessage& m) const {
        writeRaw(store() / (*m.eventId + ".txt"), platform::amf::encode(EventMessageAmf::toValue(m)));
    }

    [[nodiscard]] std::shared_ptr<AirFileSystem> fileSystem(IPrivateFiles* files = nullptr) const {
        return std::make_shared<AirFileSystem>(files != nullptr ? *files : *files_, kFolder);
    }
    // Each call builds a new file system and a new queue, so whatever a second open() finds must
    // have come from disk. The tests use this in place of a restart of the program.
    [[nodiscard]] std::shared_ptr<PersistentQueue> open(IPrivateFiles* files = nullptr) const {
        return std::make_shared<PersistentQueue>(fileSystem(files));
    }

    std::unique_ptr<PrivateFiles> files_;
};

// Four files go in and two events come out, ordered by creation time.
TEST_F(EventStoreTest, LoadsTheEventsOldestFirstAndSkipsTheIdentityFiles) {
    // The newer message is written first, so the order of writing would give B, A and only sorting
    // by createTimeNumber, 1000 before 2000, gives the expected A, B.
    writeMessage(*message("B", 2000));
    writeMessage(*message("A", 1000));
    // The identity files hold a bare string, not a message. They have to be left out by name:
    // treating them as events would send them to quarantine, which the last check rules out.
    writeRaw(store() / "UserId.txt",
             platform::amf::encode(platform::amf::Value("11111111-AAAA-BBBB-CCCC-000000000000")));
    writeRaw(store() / "DeviceId.txt",
             platform::amf::encode(platform::amf::Value("22222222-AAAA-BBBB-CCCC-000000000000")));
    platform::trace::TraceCapture trace;

    auto queue = open();

    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(anyLineHas(trace, "AirFileSystem => loadStorage:: messages.length=2"));
    EXPECT_FALSE(fs::exists(quarantine()));
}

TEST_F(EventStoreTest, AStoredMessageReadsBackWithEveryField) {
    auto written = message("ID-1", 1798761600123.0);
    written->sentTime = std::nullopt;
    written->hostId = "host";
    // AMF3 integers are 29 bits wide, from -268435456 to 268435455. So "small" is the lowest that
    // fits, "large" is one past the highest, and "huge" is 2^32, past 32 bits as well. The
    // remaining members cover a fraction, a flag, a null and a nested object.
    written->payload = nlohmann::ordered_json::parse(
        R"({"text":"a","small":-268435456,"large":268435456,"huge":4294967296,"real":0.5,
            "flag":true,"none":null,"nested":{"k":1}})");
    auto withoutPayload = message("ID-2", 1798761600124.0);
    withoutPayload->payload = nullptr;
    // Each queue is a temporary that is gone after its statement, so the queue opened below can
    // only know these messages from their files.
    open()->enqueue(written);
    open()->enqueue(withoutPayload);

    auto queue = open();

    // An ASSERT, because the lines below dereference take(0) and take(1).
    ASSERT_EQ(queue->count(), 2);
    const EventMessage& read = *queue->take(0);
    EXPECT_EQ(read.toJson().dump(), written->toJson().dump());
    // A value beyond the AMF3 integer range has to come back as a whole number, 268435456 and not
    // 268435456.0, while 0.5 has to stay a floating-point number.
    EXPECT_TRUE(read.payload["large"].is_number_integer());
    EXPECT_TRUE(read.payload["real"].is_number_float());
    // A null payload must not turn into an empty object on its way through the file.
    EXPECT_TRUE(queue->take(1)->payload.is_null());
}

// Each file here is unusable for a different reason, and one good message lies among them. A bad
// file must cost neither the good message nor the start of the queue.
TEST_F(EventStoreTest, QuarantinesWhatCannotBeLoadedAndLoadsTheRest) {
    writeMessage(*message("GOOD", 1));
    writeRaw(store() / "BAD.txt", std::string("\x0a\x0b\x01\xff\xff\xff", 6));
    // 2^20 + 1 is 1,048,577 bytes, one more than 1 MiB.
    writeRaw(store() / "HUGE.txt", std::string((std::size_t{1} << 20) + 1, '\x01'));
    auto wrongKind = message("KIND", 3);
    {
        // toValue hands out an object that is shared and const, so it is copied before a member is
        // changed.
        auto object = std::make_shared<platform::amf::Object>(*EventMessageAmf::toValue(*wrongKind).object());
        // Index 0 depends on the order in which toValue lists the members. If that order changes,
        // this line would spoil another field and the case would no longer test the name.
        object->members[0].second = platform::amf::Value(std::int32_t{7});  // eventName a number
        writeRaw(store() / "KIND.txt",
                 platform::amf::encode(platform::amf::Value(std::shared_ptr<const platform::amf::Object>(object))));
    }
    // The content is a valid message, but its id is ELSEWHERE while the file is OTHER-NAME.txt.
    // Files are named after the id, so deleting this event by id would look for ELSEWHERE.txt and
    // miss it.
    writeRaw(store() / "OTHER-NAME.txt", platform::amf::encode(EventMessageAmf::toValue(*message("ELSEWHERE", 4))));
    auto badText = message("UTF", 5);
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so the text is cut short. The
    // length 5 covers "bad ", which is four characters, and that one byte.
    badText->eventName = std::string("bad \xC3", 5);
    writeMessage(*badText);
    {
        // 25 levels of an object named twice by the one above it: a few bytes, 2^25 values when copied out.
        std::shared_ptr<const platform::amf::Object> shared = std::make_shared<platform::amf::Object>();
        // Each round wraps the previous object twice: one level gives 2 copies, two give 4, and 25
        // give 33,554,432. AMF3 writes a repeated object as a reference, which keeps the file
        // small, so a limit on file size alone would not stop it.
        for (int level = 0; level < 25; ++level) {
            auto up = std::make_shared<platform::amf::Object>();
            up->members = {{"a", platform::amf::Value(shared)}, {"b", platform::amf::Value(shared)}};
            shared = up;
        }
        auto object = std::make_shared<platform::amf::Object>(*EventMessageAmf::toValue(*message("WIDE", 6)).object());
        // As with index 0 above, position 6 rests on the member order of toValue.
        object->members[6].second = platform::amf::Value(shared);
        writeRaw(store() / "WIDE.txt",
                 platform::amf::encode(platform::amf::Value(std::shared_ptr<const platform::amf::Object>(object))));
    }
    auto nameless = message("NAMELESS", 7);
    nameless->eventName.reset();  // no sender takes it: it would hold the head of the queue for good
    writeMessage(*nameless);
    platform::trace::TraceCapture trace;

    auto queue = open();

    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"GOOD"}));
    // A rejected file is moved, not copied or deleted: it keeps its name in the quarantine folder,
    // is gone from the store, and leaves a trace line naming it.
    for (const char* name :
         {"BAD.txt", "HUGE.txt", "KIND.txt", "OTHER-NAME.txt", "UTF.txt", "WIDE.txt", "NAMELESS.txt"}) {
        EXPECT_TRUE(fs::exists(quarantine() / name)) << name;
        EXPECT_FALSE(fs::exists(store() / name)) << name;
        EXPECT_TRUE(anyLineHas(trace, std::string("quarantined ") + name)) << name;
    }
    // Loading doesn't use up a good file. It stays until the message leaves the queue.
    EXPECT_TRUE(fs::exists(store() / "GOOD.txt"));
    EXPECT_FALSE(anyLineHas(trace, "PersistentQueue => initialization error"));
}

TEST_F(EventStoreTest, ALeftoverTemporaryFileIsRemovedNotLoaded) {
    writeMessage(*message("KEPT", 1));
    // The content is a complete, valid message, so only the .tmp ending can be the reason it isn't
    // loaded.
    writeRaw(store() / "HALF.txt.tmp", platform::amf::encode(EventMessageAmf::toValue(*message("HALF", 2))));

    auto queue = open();

    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"KEPT"}));
    EXPECT_FALSE(fs::exists(store() / "HALF.txt.tmp"));
    EXPECT_FALSE(fs::exists(quarantine()));
}

// Covers the ways out of the queue, removeAt and dequeue, and an index past the end.
TEST_F(EventStoreTest, LeavingTheQueueDeletesTheFile) {
    auto queue = open();
    for (const char* id : {"A", "B", "C"}) queue->enqueue(message(id, 1));
    ASSERT_TRUE(fs::exists(store() / "B.txt"));

    // Index 1 is B. The dequeue that follows takes A from the head, which leaves C alone, so index
    // 5 is out of range and must change nothing.
    queue->removeAt(1);
    EXPECT_EQ(*queue->dequeue()->eventId, "A");
    queue->removeAt(5);  // outside: nothing

    EXPECT_FALSE(fs::exists(store() / "A.txt"));
    EXPECT_FALSE(fs::exists(store() / "B.txt"));
    // Opening the folder again shows that the files agree with the queue in memory.
    EXPECT_EQ(ids(*open()), (std::vector<std::string>{"C"}));
}

TEST_F(EventStoreTest, AFailedWriteStaysQueuedAndIsRetriedOncePerTick) {
    // Declared before the queue, so it is destroyed after it. The queue's file system works
    // through this object.
    FailingFiles failing(*files_);
    auto queue = open(&failing);
    platform::trace::TraceCapture trace;

    failing.failing = true;
    queue->enqueue(message("A", 1));
    queue->enqueue(message("B", 2));
    EXPECT_EQ(queue->count(), 2);
    EXPECT_EQ(queue->unwrittenCount(), 2);
    // Queuing B does not try A again. One attempt for each message makes 2.
    EXPECT_EQ(failing.writes, 2) << "no retry before the next tick";
    EXPECT_TRUE(anyLineHas(trace, "AirFileSystem => saveData: ERROR = "));

    // The tick allows the waiting messages one more try. Two earlier attempts, one more for A and
    // for B, and the first for C make 5. D then adds only its own, which makes 6, since no tick
    // came between.
    queue->tick();
    queue->enqueue(message("C", 3));
    EXPECT_EQ(failing.writes, 5) << "one retry of A and B, then C";
    queue->enqueue(message("D", 4));
    EXPECT_EQ(failing.writes, 6);

    failing.failing = false;
    queue->tick();
    EXPECT_EQ(queue->take(0)->eventId, "A");
    queue->removeAt(0);  // a commit's removal retries the rest
    EXPECT_EQ(queue->unwrittenCount(), 0);

    // B, C and D reached the disk after the failures ended. A was removed from the queue, and no
    // file of it may come back on the next load.
    EXPECT_EQ(ids(*open()), (std::vector<std::string>{"B", "C", "D"}));
}

// A transaction must remember which messages it read and not their positions, because important
// messages are placed ahead of the others and can arrive while it is open.
TEST_F(EventStoreTest, ACommitRemovesTheMessagesItReadEvenWhenAnImportantOneArrivedAhead) {
    auto important = open();
    auto notImportant = std::make_shared<MemoryQueue>();
    auto mixed = std::make_shared<MixedQueue>(important, notImportant);
    notImportant->enqueue(message("x", 1));

    TransactionalQueue first(mixed);
    EXPECT_EQ(*first.dequeue()->eventId, "x");
    // The mixed queue now reads A, x. Removing the first entry on commit would delete the unsent A
    // and keep x, which was already read.
    important->enqueue(message("A", 2));  // now ahead of x
    // The count leaves out what this transaction has read: two messages queued, one read, one
    // left.
    EXPECT_EQ(first.count(), 1);
    first.commit();
    EXPECT_EQ(ids(*mixed), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(fs::exists(store() / "A.txt"));

    notImportant->enqueue(message("y", 3));
    TransactionalQueue second(mixed);
    EXPECT_EQ(*second.dequeue()->eventId, "A");
    EXPECT_EQ(*second.dequeue()->eventId, "y");
    // The queue is now A, B, y, with A and y already read. Reading on from position 2 would return
    // y again and miss B.
    important->enqueue(message("B", 4));  // ahead of y
    EXPECT_EQ(*second.dequeue()->eventId, "B") << "y is not read twice";
    // When everything queued has been read, dequeue gives a null pointer.
    EXPECT_EQ(second.dequeue(), nullptr);
    // A rollback removes nothing, so all three messages are there again in queue order.
    second.rollback();
    EXPECT_EQ(ids(*mixed), (std::vector<std::string>{"A", "B", "y"}));
}

TEST_F(EventStoreTest, ReadThreeThenCommitOrRollBack) {
    auto queue = open();
    for (const char* id : {"A", "B", "C", "D"}) queue->enqueue(message(id, 1));
    auto readThree = [&](TransactionalQueue& t) {
        std::vector<std::string> read;
        for (int i = 0; i < 3; ++i) read.push_back(*t.dequeue()->eventId);
        return read;
    };

    TransactionalQueue failed(queue);
    EXPECT_EQ(readThree(failed), (std::vector<std::string>{"A", "B", "C"}));
    failed.rollback();
    EXPECT_EQ(queue->count(), 4);

    // Committing without having read anything must not remove the head of the queue.
    TransactionalQueue nothing(queue);
    nothing.commit();
    EXPECT_EQ(queue->count(), 4);

    TransactionalQueue sent(queue);
    EXPECT_EQ(readThree(sent), (std::vector<std::string>{"A", "B", "C"}));
    // Adding through an open transaction reaches the underlying queue. Four messages less three
    // read plus this one gives a count of 2, and the commit removes only the three that were read.
    sent.enqueue(message("E", 5));
    EXPECT_EQ(sent.count(), 2);
    sent.commit();

    EXPECT_EQ(ids(*queue), (std::vector<std::string>{"D", "E"}));
    for (const char* gone : {"A.txt", "B.txt", "C.txt"}) EXPECT_FALSE(fs::exists(store() / gone)) << gone;
    EXPECT_EQ(ids(*open()), (std::vector<std::string>{"D", "E"}));
}

TEST_F(EventStoreTest, TheSendLogLivesBesideTheFolder) {
    // The local variable hides the method of the same name, even inside its own initialiser, so
    // this-> is needed.
    auto fileSystem = this->fileSystem();
    ASSERT_TRUE(fileSystem->addData("log", EventMessageAmf::toValue(*message("L1", 1))));
    ASSERT_TRUE(fileSystem->addData("log", EventMessageAmf::toValue(*message("L2", 2))));

    // The second addData must append: decoding the whole file gives two values, where an overwrite
    // would leave one.
    const auto read = files_->read("AnalyticsEvents.log", std::size_t{1} << 20);
    const auto decoded = platform::amf::decodeAll(read.bytes);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.values.size(), 2u);
    EXPECT_FALSE(fs::exists(store() / "log.txt"));
    // The log lies outside the store folder, so its entries are not loaded as events.
    EXPECT_EQ(open()->count(), 0);
}

TEST_F(EventStoreTest, NamesThatAreNotPlainFileNamesAreRefused) {
    auto fileSystem = this->fileSystem();
    platform::trace::TraceCapture trace;
    // The cases are an empty name, the folder itself, its parent, a path upwards, a path into a
    // subfolder, and a backslash, which separates folders on some platforms. Saving, clearing and
    // loading must each refuse them.
    for (const char* name : {"", ".", "..", "../outside", "sub/inner", "back\\slash"}) {
        EXPECT_FALSE(fileSystem->saveData(name, platform::amf::Value("x"))) << name;
        EXPECT_FALSE(fileSystem->clearData(std::string_view(name))) << name;
        EXPECT_FALSE(fileSystem->loadData(name).has_value()) << name;
    }
    // With .txt added, "../outside" would have landed here, one level above the store.
    EXPECT_FALSE(fs::exists(dir_ / "outside.txt"));
    EXPECT_FALSE(fs::exists(store() / "sub"));
    EXPECT_TRUE(anyLineHas(trace, "AirFileSystem => saveData: ERROR = not a plain file name"));
}

TEST_F(EventStoreTest, StoredValuesByName) {
    auto fileSystem = this->fileSystem();
    EXPECT_EQ(fileSystem->loadOrSetDefaultData("UserId", platform::amf::Value("first")), platform::amf::Value("first"));
    // The default counts only while nothing is stored. The first call saved "first", so "second"
    // is ignored.
    EXPECT_EQ(fileSystem->loadOrSetDefaultData("UserId", platform::amf::Value("second")),
              platform::amf::Value("first"));
    EXPECT_EQ(fileSystem->loadData("UserId"), platform::amf::Value("first"));
    EXPECT_TRUE(fileSystem->clearData("UserId"));
    EXPECT_FALSE(fileSystem->loadData("UserId").has_value());

    ASSERT_TRUE(fileSystem->saveData("kept", platform::amf::Value(true)));
    fileSystem->clear();
    // clear() takes away the folder and not just the files in it, so the next save has to create
    // it before writing.
    EXPECT_FALSE(fs::exists(store()));
    EXPECT_TRUE(fileSystem->saveData("again", platform::amf::Value(true))) << "the folder is made again";
}

TEST_F(EventStoreTest, AFolderThatCannotBeListedStartsEmpty) {
    // Built without a root, so there is no folder to list. The queue must report that in the trace
    // and start empty instead of throwing.
    PrivateFiles noRoot;
    platform::trace::TraceCapture trace;
    auto queue = open(&noRoot);
    EXPECT_EQ(queue->count(), 0);
    EXPECT_TRUE(anyLineHas(trace, "PersistentQueue => initialization error:: "));
}

}  // namespace
