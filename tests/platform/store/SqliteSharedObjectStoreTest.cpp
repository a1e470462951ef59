// The SQLite store on a real file: kinds, other readers, locks, failures, corruption and killed writers.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/store/SharedObject.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "support/LockHolder.hpp"

namespace platform::store {
using namespace platform::events;
using namespace platform::time;
namespace {

namespace fs = std::filesystem;

// Owns a fresh directory and deletes it with its contents on destruction. Copying is forbidden
// because two owners would delete the same tree.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and
        // afterwards pattern holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "soliva-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overloads keep the destructor from throwing. Owner rights come back
        // first, because a test takes write permission from the directory and its entries could
        // not be deleted without it.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }
    [[nodiscard]] std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

/// A connection of its own to the store's file, as another process would hold it.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        // Statements on this connection retry for up to 1000 ms when the file is locked, instead
        // of failing at once.
        sqlite3_busy_timeout(db_, 1000);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs SQL whose rows don't matter and throws with the statement and SQLite's message. SQLite
    // allocates that message, so it is copied and then released with sqlite3_free; it can also be
    // null.
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + message);
        }
    }
    // Gives the first column of the first row as text, so an integer 1 comes back as "1". No row
    // and an SQL NULL both give an empty string. The column's memory belongs to the statement, so
    // it is copied before sqlite3_finalize.
    std::string text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        std::string out;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr)
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Reads raw bytes, so that two reads can be compared exactly. A file that can't be opened gives an
// empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each openStore call makes a separate store on the same directory, which lets a test play a
// restart or a second user of the file. The manual clock stands still unless a test moves it.
class SqliteStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteSharedObjectStore> openStore() {
        return std::make_unique<SqliteSharedObjectStore>(dir.str(), clock);
    }
    [[nodiscard]] std::string dbPath() const { return (dir.path() / SqliteSharedObjectStore::kFileName).string(); }

    TempDir dir;
    ManualClock clock;
};

// The label is both the key the value is stored under and the text shown on failure.
struct KindCase {
    const char* label;
    StoreValue value;
};

// Stricter than == where a store could lose detail. The kinds must match first, so 3.0 that came
// back as the integer 3 is a difference. NaN counts as equal to NaN, and -0.0 differs from 0.0 by
// its sign bit, although == calls them equal.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        if (std::isnan(*x)) return std::isnan(y);
        return *x == y && std::signbit(*x) == std::signbit(y);
    }
    return a == b;
}

TEST_F(SqliteStoreTest, EveryKindRoundTripsAcrossAReopen) {
    // The cases sit on the edges of each kind: both ends of the 32-bit range, the smallest
    // denormal, empty text beside empty bytes, and zero bytes inside text and bytes. The text with
    // a zero passes its length 3, since otherwise it would end after "a".
    const std::vector<KindCase> cases = {
        {"null", std::monostate{}},
        {"true", true},
        {"false", false},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int zero", std::int32_t{0}},
        {"number", 0.1},
        {"negative zero", -0.0},
        {"huge", 1e308},
        {"tiny", std::numeric_limits<double>::denorm_min()},
        {"integral number", 3.0},
        {"infinity", -std::numeric_limits<double>::infinity()},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"empty text", std::string()},
        {"unicode text", std::string("h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8D\x92")},
        {"text with zero", std::string("a\0b", 3)},
        {"empty bytes", StoreBytes{}},
        {"bytes with zeros", StoreBytes{0, 1, 0, 255, 0}},
    };
    {
        // This store is closed at the end of the block, so the values checked below have to come
        // from the file.
        auto store = openStore();
        auto so = store->getLocal("kinds");
        for (const auto& c : cases) so->set(c.label, c.value);
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    }
    auto store = openStore();
    auto so = store->getLocal("kinds");
    ASSERT_EQ(so->size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const StoreValue* got = so->get(c.label);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(sameValue(*got, c.value)) << "kind " << got->index() << " vs " << c.value.index();
    }
}

TEST_F(SqliteStoreTest, OutsideTextIsDataNotSql) {
    // The quote and bracket would end an SQL literal if the name were pasted into a statement, and
    // the path below would lead out of the directory if it were used as a file name.
    const std::string name = "x'); DROP TABLE store_values; --";
    const std::string path = "../../etc\" OR 1=1";
    {
        auto store = openStore();
        auto so = store->getLocal(name, path);
        so->set("k' OR '1'='1", std::string("v"));
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    }
    auto store = openStore();
    auto so = store->getLocal(name, path);
    EXPECT_EQ(so->keys(), std::vector<std::string>{"k' OR '1'='1"});
    // Same name without the path: a separate store, so it is empty.
    EXPECT_EQ(store->getLocal(name)->size(), 0u);
    // rfind with position 0 tests for a prefix, so files that SQLite puts beside the database
    // under the same leading name are accepted.
    for (const auto& entry : fs::directory_iterator(dir.path()))  // names never become files
        EXPECT_EQ(entry.path().filename().string().rfind(SqliteSharedObjectStore::kFileName, 0), 0u) << entry.path();
}

TEST_F(SqliteStoreTest, AnotherInstanceSeesFlushedValuesOnly) {
    auto writer = openStore();
    auto reader = openStore();
    auto so = writer->getLocal("save");
    so->set("flushed", 1);
    ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    so->set("unflushed", 2);
    // The reader opens "save" after both set calls, so it sees the flushed value and could have
    // seen the other one had it leaked out.
    auto seen = reader->getLocal("save");
    // Held objects are shared within one store instance, not between instances on the same file.
    EXPECT_NE(seen, so);
    EXPECT_TRUE(seen->has("flushed"));
    EXPECT_FALSE(seen->has("unflushed"));
}

TEST_F(SqliteStoreTest, AnotherProcessSeesFlushedValues) {
    // No connection is open across the fork: SQLite handles must not cross it.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child answers through its exit code: 0 for flushed, 2 for a flush left pending, 3
        // for an exception. A failed gtest assertion in the child would not reach the parent's
        // result.
        int code = 1;
        try {
            ManualClock childClock;
            SqliteSharedObjectStore store(dir.str(), childClock);
            auto so = store.getLocal("save");
            so->set("from child", std::string("hi"));
            code = so->flush() == FlushStatus::Flushed ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        // _exit skips destructors and exit handlers. A normal return would run the child's copy of
        // TempDir and delete the directory the parent still needs. The store is already closed, as
        // it lives inside the try block.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto store = openStore();
    auto so = store->getLocal("save");
    const StoreValue* got = so->get("from child");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::get<std::string>(*got), "hi");
}

TEST_F(SqliteStoreTest, UnflushedValuesAreGoneAfterReopen) {
    {
        auto store = openStore();
        auto so = store->getLocal("save");
        so->set("kept", 1);
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
        so->set("lost", 2);
        // Overwrites a flushed key in memory only, so the file must still hold 1 and not 5.
        so->set("kept", 5);
    }
    auto store = openStore();
    auto so = store->getLocal("save");
    EXPECT_FALSE(so->has("lost"));
    EXPECT_EQ(std::get<std::int32_t>(*so->get("kept")), 1);
}

TEST_F(SqliteStoreTest, RemoveAndClearReachTheFile) {
    {
        auto store = openStore();
        auto so = store->getLocal("save");
        auto other = store->getLocal("other");
        so->set("a", 1);
        so->set("b", 2);
        // The same key in a second store, to show below that removing and clearing in "save" does
        // not touch it.
        other->set("a", 3);
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
        ASSERT_EQ(other->flush(), FlushStatus::Flushed);
        so->remove("a");
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    }
    {
        auto store = openStore();
        auto so = store->getLocal("save");
        EXPECT_EQ(so->keys(), std::vector<std::string>{"b"});
        // No flush follows: clear alone has to change the file, and the next reopen checks that.
        so->clear();
        EXPECT_EQ(so->size(), 0u);
    }
    auto store = openStore();
    EXPECT_EQ(store->getLocal("save")->size(), 0u);
    EXPECT_TRUE(store->getLocal("other")->has("a"));  // clear is per store
}

TEST_F(SqliteStoreTest, NameAndPathPickTheStoreAndHeldObjectsAreShared) {
    auto store = openStore();
    auto plain = store->getLocal("save");
    // No path, "/" and an empty path are three different stores. Each gets its own number under
    // the same key, so any mixing would show up when the numbers are read back.
    auto root = store->getLocal("save", std::string("/"));
    auto empty = store->getLocal("save", std::string());
    EXPECT_EQ(store->getLocal("save"), plain);
    EXPECT_EQ(store->getLocal("save", std::string("/")), root);
    EXPECT_NE(plain, root);
    EXPECT_NE(plain, empty);
    plain->set("k", 1);
    root->set("k", 2);
    empty->set("k", 3);
    for (const auto& so : {plain, root, empty}) ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    plain.reset();
    root.reset();
    empty.reset();

    auto again = openStore();
    EXPECT_EQ(std::get<std::int32_t>(*again->getLocal("save")->get("k")), 1);
    EXPECT_EQ(std::get<std::int32_t>(*again->getLocal("save", std::string("/"))->get("k")), 2);
    EXPECT_EQ(std::get<std::int32_t>(*again->getLocal("save", std::string())->get("k")), 3);
    EXPECT_THROW((void)again->getLocal(""), StoreError);
}

// Collects events as code and level joined by a slash, such as
// "SharedObject.Flush.Success/status". The listener keeps this log's address and is not removed,
// so the log must stay in place as long as the object can report.
class NetStatusLog {
public:
    explicit NetStatusLog(SharedObject& so) {
        so.addEventListener(NetStatusEvent::NET_STATUS, [this](Event& event) {
            const auto* status = event.as<NetStatusEvent>();
            codes.push_back(status->code + "/" + status->level);
        });
    }
    std::vector<std::string> codes;
};

TEST_F(SqliteStoreTest, LockedFileMakesFlushPendingUntilReleased) {
    auto store = openStore();
    auto so = store->getLocal("save");
    NetStatusLog log(*so);
    RawDb other(dbPath());
    // BEGIN EXCLUSIVE takes the write lock right away; a plain BEGIN would take none until the
    // first statement that needs one.
    other.exec("BEGIN EXCLUSIVE");
    so->set("a", 1);
    EXPECT_EQ(so->flush(), FlushStatus::Pending);
    // The lock is still held and the manual clock has not moved, so this pump neither writes nor
    // gives up.
    store->pump();
    EXPECT_TRUE(log.codes.empty());
    other.exec("COMMIT");
    store->pump();
    EXPECT_EQ(log.codes, std::vector<std::string>{"SharedObject.Flush.Success/status"});
    // Read through the other connection, so the value must have been committed and not just be
    // held by the store.
    EXPECT_EQ(other.text("SELECT value FROM store_values WHERE store='save' AND key='a'"), "1");
}

TEST_F(SqliteStoreTest, FlushWaitsForAShortLockInsteadOfGoingPending) {
    auto store = openStore();
    auto so = store->getLocal("save");
    NetStatusLog log(*so);
    {
        testing_support::LockHolder other(dbPath(), std::chrono::milliseconds(150));
        so->set("a", 1);
        // The lock is taken before the flush, which must outwait it within the call and answer
        // Flushed with no pump. No event is due then, as the log shows below.
        EXPECT_EQ(so->flush(), FlushStatus::Flushed);
        EXPECT_FALSE(so->isDirty());
    }
    EXPECT_TRUE(log.codes.empty());
    EXPECT_EQ(RawDb(dbPath()).text("SELECT value FROM store_values WHERE store='save' AND key='a'"), "1");
}

TEST_F(SqliteStoreTest, LockHeldPastFiveSecondsFailsTheFlushButKeepsTheValues) {
    auto store = openStore();
    auto so = store->getLocal("save");
    NetStatusLog log(*so);
    {
        RawDb other(dbPath());
        // This transaction is never committed. Closing the connection at the end of the block
        // rolls it back and frees the lock.
        other.exec("BEGIN EXCLUSIVE");
        so->set("a", 1);
        ASSERT_EQ(so->flush(), FlushStatus::Pending);
        clock.advance(2500);
        store->pump();
        EXPECT_TRUE(log.codes.empty());
        // 2500 + 2600 = 5100 ms since the flush, past the limit of five seconds, so this pump
        // gives up; the pump at 2500 ms was still silent.
        clock.advance(2600);
        store->pump();
        EXPECT_EQ(log.codes, std::vector<std::string>{"SharedObject.Flush.Failed/error"});
        EXPECT_FALSE(so->hasPendingFlush());
        EXPECT_TRUE(so->isDirty());
    }  // lock released
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_TRUE(openStore()->getLocal("save")->has("a"));
}

// Works as root too: the file refuses the write through a trigger made by another connection.
TEST_F(SqliteStoreTest, RefusedWriteThrowsWritesNothingAndKeepsValuesDirty) {
    auto store = openStore();
    auto so = store->getLocal("save");
    so->set("a", 1);
    so->set("b", 2);
    so->set("c", 3);
    RawDb other(dbPath());
    // The trigger refuses "c" alone. RAISE(ABORT) undoes just the failing statement, so rows for
    // "a" and "b" inserted earlier in the transaction vanish only if the store rolls the whole
    // transaction back. The count of 0 below checks that.
    other.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON store_values WHEN NEW.key = 'c' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(so->flush(), StoreError);
    EXPECT_TRUE(so->isDirty());
    EXPECT_EQ(so->size(), 3u);
    EXPECT_EQ(other.text("SELECT count(*) FROM store_values"), "0");  // not a, not b either

    other.exec("DROP TRIGGER refuse");
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_EQ(other.text("SELECT count(*) FROM store_values"), "3");

    // Now deletes are refused: clear must throw and leave the three values both in memory and in
    // the file.
    other.exec("CREATE TRIGGER keep BEFORE DELETE ON store_values BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(so->clear(), StoreError);
    EXPECT_EQ(so->size(), 3u);
    EXPECT_EQ(other.text("SELECT count(*) FROM store_values"), "3");
}

TEST_F(SqliteStoreTest, UnusableDataDirIsTracedOnceAndEveryGetLocalThrowsItsCause) {
    const fs::path file = dir.path() / "plain-file";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // store is pointed at it.
    std::ofstream(file) << "x";
    fs::create_directory(dbPath());  // the database's own name taken by a directory
    // One unusable location and the part of the message that names its cause.
    struct Row {
        const char* label;
        std::string dataDir;
        const char* cause;
    };
    const std::vector<Row> rows = {
        {"a file", file.string(), "cannot use data directory"},
        {"below a file", (file / "below").string(), "cannot use data directory"},
        {"no folder", "", "no data directory given"},
        {"file name taken", dir.str(), "cannot open"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        trace::TraceCapture trace;
        // The constructor must not throw on a bad directory: it traces the cause, and getLocal
        // throws later. The capture is created first so that it catches this line.
        SqliteSharedObjectStore store(row.dataDir, clock);
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_NE(trace.lines()[0].find(row.cause), std::string::npos) << trace.lines()[0];
        // Two attempts, because the cause has to be remembered: each getLocal throws it again, and
        // the line count below shows that it is not traced again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                (void)store.getLocal("save");
                ADD_FAILURE() << "opened an unusable store";
            } catch (const StoreError& e) {
                // The exception's text has to appear within the traced line, so both tell the same
                // cause.
                EXPECT_NE(trace.lines()[0].find(e.what()), std::string::npos) << e.what();
            }
        }
        store.pump();
        EXPECT_EQ(trace.lines().size(), 1u);
    }
    // Two of the rows used this plain file as a directory or as a parent; its content must have
    // survived.
    EXPECT_EQ(readFile(file), "x");
}

TEST_F(SqliteStoreTest, MissingDataDirIsCreated) {
    // Two missing levels, so the store has to create the parent as well. The file exists after
    // construction, before any getLocal.
    const fs::path nested = dir.path() / "a" / "b";
    SqliteSharedObjectStore store(nested.string(), clock);
    EXPECT_TRUE(fs::exists(nested / SqliteSharedObjectStore::kFileName));
    EXPECT_EQ(store.databasePath(), (nested / SqliteSharedObjectStore::kFileName).string());
}

TEST_F(SqliteStoreTest, ReadOnlyDirThrowsWhenPermissionsApply) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
    // Takes away write permission, so the database file can't be created. TempDir's destructor
    // gives it back for the clean-up.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW((void)openStore()->getLocal("save"), StoreError);
}

/// A store file of ours that a newer build moved to format version 7, in its own journal mode.
void makeNewerFormat(const std::string& path) {
    RawDb newer(path);
    newer.exec("CREATE TABLE store_values(store TEXT, scoped INTEGER, path TEXT, key TEXT, kind INTEGER, value)");
    newer.exec("INSERT INTO store_values VALUES('save', 0, '', 'best', 2, 4096)");
    // user_version is an integer in the database header that SQLite leaves to the application; the
    // refusal message is expected to name this 7.
    newer.exec("PRAGMA user_version=7");
}

// A file the store must refuse: how to make it, what the error must mention, and whether the case
// depends on file permissions, which root bypasses.
struct RefusedCase {
    const char* name;
    void (*make)(const std::string& path);
    const char* cause;
    bool needsPermissions;
};

// WithParamInterface is used because SqliteStoreTest already derives from Test; TestWithParam
// would bring in a second copy of it.
class RefusedFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, IsLeftByteForByte) {
    const auto& row = GetParam();
    if (row.needsPermissions && geteuid() == 0) GTEST_SKIP() << "root writes a read-only file all the same";
    row.make(dbPath());
    const std::string before = readFile(dbPath());
    {
        // The block closes the store before the bytes are compared, so a write made on closing
        // would be noticed too.
        auto store = openStore();
        try {
            (void)store->getLocal("save");
            ADD_FAILURE() << "opened a file it should refuse";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(row.cause), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(readFile(dbPath()), before);
    // A leftover -wal file would mean the store had started write-ahead logging on a file it
    // refused.
    EXPECT_FALSE(fs::exists(dbPath() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         ::testing::Values(RefusedCase{"NewerFormat", makeNewerFormat, "unknown format version 7",
                                                       false},
                                           RefusedCase{"ReadOnly",
                                                       [](const std::string& path) {
                                                           makeNewerFormat(path);
                                                           // Version 1 instead of 7, so that the refusal comes
                                                           // from the missing write permission and not from the
                                                           // format version.
                                                           RawDb(path).exec("PRAGMA user_version=1");
                                                           // Last step, since the statements before it must
                                                           // write. With no option given, fs::permissions
                                                           // replaces all permission bits, leaving read access
                                                           // alone.
                                                           fs::permissions(path, fs::perms::owner_read |
                                                                                     fs::perms::group_read |
                                                                                     fs::perms::others_read);
                                                       },
                                                       "read-only", true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SqliteStoreTest, DamagedFileIsReportedAndLeftAsItIs) {
    struct Damage {
        const char* label;
        void (*apply)(const std::string& path);
    };
    const std::vector<Damage> damages = {
        {"garbage", [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(8192, 'Z'); }},
        {"table page overwritten",
         [](const std::string& path) {
             // Opening for both in and out keeps the content; out alone would truncate the file.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Pages are numbered from 1, so with pages of 4096 bytes page 2 starts at byte 4096.
             // The 200 junk bytes cover 4104 to 4303 and spare the first eight bytes of the page.
             f.seekp(4096 + 8);  // inside page 2, the table's root
             const std::string junk(200, '\xFF');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.label);
        // Clears away the file damaged in the round before; in the first round there is nothing to
        // remove, which is no error.
        fs::remove(dbPath());
        {
            auto store = openStore();
            auto so = store->getLocal("save");
            for (int i = 0; i < 50; ++i) so->set("key" + std::to_string(i), std::string(40, 'v'));
            ASSERT_EQ(so->flush(), FlushStatus::Flushed);
        }
        // With no -wal file left, the main file holds all the data. Otherwise SQLite could read
        // intact pages from the log and miss the damage.
        ASSERT_FALSE(fs::exists(dbPath() + "-wal")) << "the last close checkpoints";
        damage.apply(dbPath());
        const std::string before = readFile(dbPath());
        try {
            // The store lives inside the try block, so it is closed before the bytes are compared.
            auto store = openStore();
            (void)store->getLocal("save");
            ADD_FAILURE() << "opened a damaged file";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
        }
        EXPECT_EQ(readFile(dbPath()), before);
    }
}

// A child writes counter and mirror in one flush per turn and tells the parent each finished turn;
// the parent kills it at random moments and checks what survived.
void runWriter(const std::string& dataDir, int out) {
    SystemClock clock;
    SqliteSharedObjectStore store(dataDir, clock);
    auto so = store.getLocal("crash");
    std::int32_t counter = 0;
    // Goes on from the stored number, so the counter keeps rising from one killed writer to the
    // next.
    if (const auto* v = so->get("counter")) counter = std::get<std::int32_t>(*v);
    // The loop has no normal end: the writer stops by being killed, by an exception or through one
    // of the exit codes below.
    for (;;) {
        ++counter;
        so->set("counter", counter);
        so->set("mirror", std::to_string(counter));
        if (so->flush() != FlushStatus::Flushed) _exit(4);
        // Reported after the flush has returned, so a number in the pipe is already stored. A kill
        // between the two steps leaves one stored turn unreported, which the parent allows for.
        if (write(out, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(5);
    }
}

TEST(SharedObjectCrash, KilledWriterLeavesOldOrNewValues) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    // The seed fixes the sequence of kill delays; the trace prints it with any failure in this
    // scope.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 30);
    // The highest counter known to be stored, carried over from round to round.
    std::int32_t lastSeen = 0;
    constexpr int kRounds = 45;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Taken before the fork, so the child can compare it with its current parent.
        const pid_t parent = getpid();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The death signal covers a parent that dies after prctl. If the parent was gone
            // before that call, the child now has another parent and must leave by itself, or it
            // would write forever.
            if (getppid() != parent) _exit(6);
            try {
                runWriter(dir.str(), fds[1]);
            } catch (...) {
                _exit(3);
            }
            _exit(7);
        }
        // The parent must close its copy of the write end. While any copy is open, read never
        // reports end of file, and the draining loop after the kill would hang.
        close(fds[1]);

        std::string bytes;
        char buffer[4096];
        // Appends whatever bytes have arrived and returns false at end of file or on an error. A
        // read may end in the middle of a number, so the bytes are cut into counters only after
        // everything is in.
        auto readOnce = [&] {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
            return n > 0;
        };
        // Every other round the kill comes only after a first finished turn, so the writer gets on however
        // loaded the machine is; the other rounds may kill it while it opens the store.
        if (round % 2 == 1) {
            pollfd p{fds[0], POLLIN, 0};
            // Waits up to 10000 ms for the first report, but goes on as soon as one arrives.
            if (poll(&p, 1, 10000) > 0) (void)readOnce();
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng));
        for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
            // The pipe is emptied during the delay, because a full pipe would block the writer in
            // write and the kill would no longer fall at a random step. With less than a
            // millisecond left the timeout rounds down to 0, and the loop spins until the time is
            // up.
            pollfd p{fds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
            if (poll(&p, 1, static_cast<int>(left)) > 0 && !readOnce()) break;
        }
        // This works even if the child has already exited, since its process entry remains until
        // waitpid. The check of WIFSIGNALED below then tells such an exit from a kill.
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        while (readOnce()) {
        }  // to EOF: what the child reported before it died
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, code " << WEXITSTATUS(status);

        // Cuts the bytes into 32-bit counters, and the loop condition drops an incomplete one at
        // the end. memcpy is used because the string's data need not be aligned for an integer.
        for (std::size_t at = 0; at + sizeof(std::int32_t) <= bytes.size(); at += sizeof(std::int32_t)) {
            std::int32_t reported = 0;
            std::memcpy(&reported, bytes.data() + at, sizeof reported);
            // Must rise strictly, also across rounds: if 8 was found in the file, the next
            // writer's first report is 9.
            EXPECT_GT(reported, lastSeen);
            lastSeen = reported;
        }

        {
            // Checked through a plain connection first, so a damaged database shows up as such and
            // not as a store error. The connection is closed before the store opens.
            RawDb raw((dir.path() / SqliteSharedObjectStore::kFileName).string());
            ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        }
        ManualClock clock;
        SqliteSharedObjectStore store(dir.str(), clock);
        auto so = store.getLocal("crash");
        const StoreValue* counter = so->get("counter");
        // The writer died before its first flush was stored. That is fine only if no turn was ever
        // reported and the mirror is missing too.
        if (counter == nullptr) {
            ASSERT_EQ(lastSeen, 0);
            ASSERT_FALSE(so->has("mirror"));
            continue;
        }
        const std::int32_t stored = std::get<std::int32_t>(*counter);
        // Example: the last report is 7. The file holds 7, or 8 if the child was killed after
        // storing turn 8 but before reporting it. A 6 would be a lost flush.
        ASSERT_TRUE(stored == lastSeen || stored == lastSeen + 1) << stored << " after " << lastSeen;
        ASSERT_NE(so->get("mirror"), nullptr);
        // Both keys went into the same flush, so a mirror with another number would mean that half
        // a flush was stored.
        ASSERT_EQ(std::get<std::string>(*so->get("mirror")), std::to_string(stored));
        // Takes in a turn that was stored but not reported, as the next writer starts from it.
        lastSeen = stored;
    }
    // 45 / 2 gives 22, the number of odd rounds (1 to 43), each of which waits for at least one
    // finished turn.
    EXPECT_GE(lastSeen, kRounds / 2) << "the writer made too little progress to test anything";
}

}  // namespace
}  // namespace platform::store
