// The key-value store on a real SQLite file: values survive a reopen and a killed process; a failed write says so,
// a locked file is waited for, and a file that cannot be used leaves the game in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/storage/StorageManagerSharedObject.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "support/LockHolder.hpp"

namespace {

namespace fs = std::filesystem;
using core::storage::StorageManagerSharedObject;
using platform::store::SqliteSharedObjectStore;
using platform::store::StoreValue;
using platform::time::ManualClock;
using platform::trace::TraceCapture;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Binary mode keeps the bytes exactly as they are on the file system, so two reads can be compared
// for equality. A file that cannot be opened gives an empty string, because the stream iterator is
// then at its end from the start.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kName = "SolivaSO";

class TempDir {
public:
    // mkdtemp replaces the six X characters inside the buffer it is given. The pattern therefore
    // has to be a writable string, and path_ is taken from it after the call, when it holds the
    // real name.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "soliva-kv-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // The overload with an error code reports a failed removal through ec instead of throwing,
    // because an exception leaving a destructor would end the test program.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would name the same directory, and whichever object died first would delete it under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

class SqliteStorageTest : public ::testing::Test {
protected:
    /// A fresh store and manager on the directory, as a new start of the game makes them.
    struct Session {
        std::unique_ptr<SqliteSharedObjectStore> store;
        std::unique_ptr<StorageManagerSharedObject> storage;
    };
    // Calling this again after the previous session has ended stands for a restart: memory is
    // gone, and what the new manager knows has to come from the file in dir. The manager is handed
    // a plain pointer to the store, so the session carries both. Moving the session out does not
    // move the store itself, and that pointer stays valid.
    Session start() {
        Session session;
        session.store = std::make_unique<SqliteSharedObjectStore>(dir.str(), clock);
        session.storage = std::make_unique<StorageManagerSharedObject>(session.store.get(), kName, std::nullopt);
        return session;
    }

    [[nodiscard]] std::string dbPath() const {
        return (fs::path(dir.str()) / SqliteSharedObjectStore::kFileName).string();
    }

    /// The first column of the first row, read through a connection of its own.
    [[nodiscard]] std::string query(const std::string& statement) const {
        sqlite3* db = nullptr;
        std::string out;
        if (sqlite3_open(dbPath().c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(db, statement.c_str(), -1, &rows, nullptr) == SQLITE_OK &&
                sqlite3_step(rows) == SQLITE_ROW && sqlite3_column_text(rows, 0) != nullptr)
                out = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            // The statement has to be finalized before the connection is closed, since
            // sqlite3_close refuses while a statement is still open. Finalizing the null pointer
            // left by a failed prepare does nothing.
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        return out;
    }

    // Changes the file from outside the store. ASSERT_EQ returns from the function it stands in,
    // so this helper has to return void, and a failure here is recorded without stopping the
    // calling test at that point.
    void sql(const std::string& statement) const {
        sqlite3* db = nullptr;
        const std::string path = (fs::path(dir.str()) / SqliteSharedObjectStore::kFileName).string();
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
        // The message belongs to SQLite and is copied before it is freed. It is null when the
        // statement succeeded, and a string cannot be built from a null pointer.
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        // Checked after the close, so that a refused statement does not leave this connection open
        // on the file.
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    TraceCapture trace;
    TempDir dir;
    ManualClock clock;
};

TEST_F(SqliteStorageTest, ValuesKeepTheirKindsAcrossARestart) {
    {
        // The inner scope ends the first session before the second one starts. The number 5 and
        // the text "5" have the same digits, so they come back as different values only if the
        // kind is stored along with the value.
        auto session = start();
        session.storage->saveData("count", std::int32_t{5});
        session.storage->saveData("text", std::string("5"));
        session.storage->saveData("flag", true);
        session.storage->saveData("ratio", 0.25);
    }
    auto session = start();
    EXPECT_EQ(session.storage->loadData("count"), StoreValue(std::int32_t{5}));
    EXPECT_EQ(session.storage->loadData("text"), StoreValue(std::string("5")));
    EXPECT_EQ(session.storage->loadData("flag"), StoreValue(true));
    EXPECT_EQ(session.storage->loadData("ratio"), StoreValue(0.25));
}

TEST_F(SqliteStorageTest, ClearedStoreStaysEmptyAfterARestart) {
    {
        auto session = start();
        session.storage->saveData("a", std::int32_t{1});
        session.storage->clearData();
    }
    // The temporary session lives until the end of the full expression, so the manager and its
    // store still exist while loadData runs.
    EXPECT_EQ(start().storage->loadData("a"), std::nullopt);
}

TEST_F(SqliteStorageTest, SavedValueSurvivesTheProcessBeingKilledRightAfterTheCall) {
    // No connection is open across the fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SqliteSharedObjectStore store(dir.str(), clock);
        StorageManagerSharedObject storage(&store, kName, std::nullopt);
        storage.saveData("best", std::int32_t{4096});
        // Leaving through _exit also skips the child's copy of dir, whose destructor would delete
        // the directory the parent is about to read. Code 3 tells the parent that the value was
        // already wrong inside the child.
        _exit(storage.loadData("best") == StoreValue(std::int32_t{4096}) ? 0 : 3);  // no destructors, no close
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only if the child ended by itself, so a death by signal is ruled
    // out first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(start().storage->loadData("best"), StoreValue(std::int32_t{4096}));
}

TEST_F(SqliteStorageTest, FailedWriteIsLoggedAsAnErrorAndTheValueStaysReadable) {
    auto session = start();
    // The trigger needs the table store_values, so it is created after a session has started. It
    // makes SQLite abort an insert into that table while reading still works.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON store_values BEGIN SELECT RAISE(ABORT, 'refused'); END");
    trace.clear();
    session.storage->saveData("k", std::int32_t{1});
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Error saving shared object data.")));
    EXPECT_EQ(session.storage->loadData("k"), StoreValue(std::int32_t{1}));
    // The session ends while the trigger still refuses inserts, so a late write at closing could
    // not slip the value in. The trigger is part of the file and would outlast the session, hence
    // the explicit drop before the next start.
    session = {};
    sql("DROP TRIGGER refuse");
    // The value was readable before through the manager's memory alone; a new start finds nothing.
    EXPECT_EQ(start().storage->loadData("k"), std::nullopt);
}

TEST_F(SqliteStorageTest, SaveWaitsForAShortLockAndIsOnTheDeviceWhenItReturns) {
    auto session = start();
    {
        // The lock is held for 150 ms, short enough for the save to wait it out. One success line
        // and no warning show that saveData waited instead of leaving the write pending.
        testing_support::LockHolder other(dbPath(), std::chrono::milliseconds(150));
        trace.clear();
        session.storage->saveData("k", std::int32_t{1});
        EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Saving data successful")));
    }
    EXPECT_EQ(query("SELECT value FROM store_values WHERE key='k'"), "1");
}

TEST_F(SqliteStorageTest, LockHeldPastTheWaitGoesPendingAndNamesTheLock) {
    auto session = start();
    {
        // Thirty seconds is longer than the store is willing to wait, so the save returns with its
        // write pending. The lock is given up by hand below, so the test need not sit out the full
        // time.
        testing_support::LockHolder other(dbPath(), std::chrono::seconds(30));
        trace.clear();
        session.storage->saveData("k", std::int32_t{1});
        EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Warning! Not enough space to save data"),
                                               HasSubstr("The save store is locked by another process")));
        EXPECT_EQ(session.storage->loadData("k"), StoreValue(std::int32_t{1}));
        other.release();
    }
    // Counting rows keeps two cases apart: "0" means the table was read and has no such row, while
    // a read that failed would give an empty string.
    EXPECT_EQ(query("SELECT count(*) FROM store_values WHERE key='k'"), "0");  // pending: not on the device yet
    session.store->pump();                                                     // the retry gets through
    EXPECT_EQ(query("SELECT value FROM store_values WHERE key='k'"), "1");
    session = {};
    EXPECT_EQ(start().storage->loadData("k"), StoreValue(std::int32_t{1}));
}

TEST_F(SqliteStorageTest, AValueOfAnotherKindIsSetAsideAndTheOthersKeepSaving) {
    {
        auto session = start();
        session.storage->saveData("isMuted", std::int32_t{1});
        session.storage->saveData("best", std::int32_t{4096});
    }
    // The row is altered while no session is open, so the next start meets a text that does not
    // fit the kind recorded beside it.
    sql("UPDATE store_values SET kind=2, value='loud' WHERE key='isMuted'");
    trace.clear();
    {
        auto session = start();
        EXPECT_THAT(trace.lines(), ElementsAre(EndsWith("SharedObject \"SolivaSO\": the value of \"isMuted\" is not "
                                                        "of its stored kind; it is set aside as \"isMuted.corrupt\"; "
                                                        "the other values load")));
        EXPECT_EQ(session.storage->loadData("best"), StoreValue(std::int32_t{4096}));
        // Once set aside, the key counts as absent. The default 0 below can therefore be stored
        // under the old name, and that write gives the second of the two success lines.
        EXPECT_EQ(session.storage->loadData("isMuted"), std::nullopt);
        trace.clear();
        session.storage->saveData("best", std::int32_t{8192});
        EXPECT_EQ(session.storage->loadOrSetDefaultData("isMuted", std::int32_t{0}), StoreValue(std::int32_t{0}));
        EXPECT_THAT(trace.lines(),
                    ElementsAre(EndsWith(" Saving data successful"), EndsWith(" Saving data successful")));
    }
    trace.clear();
    auto session = start();
    EXPECT_THAT(trace.lines(), ::testing::IsEmpty()) << "once set aside, later starts are quiet";
    EXPECT_EQ(session.storage->loadData("best"), StoreValue(std::int32_t{8192}));
    EXPECT_EQ(session.storage->loadData("isMuted"), StoreValue(std::int32_t{0}));
    // The unreadable value is renamed, not lost: its text is still in the file under the new key.
    EXPECT_EQ(query("SELECT value FROM store_values WHERE key='isMuted.corrupt'"), "loud");
}

// One way to spoil the file: make prepares it in the data directory before the store is opened,
// and cause is a piece of text that has to appear in both trace lines, the store's and the
// manager's.
struct UnusableCase {
    const char* name;
    void (*make)(const fs::path& dataDir);
    const char* cause;
};

class UnusableStoreTest : public SqliteStorageTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableStoreTest, GamePlaysOnInMemoryAndTheFileStaysAsItWas) {
    GetParam().make(fs::path(dir.str()));
    // The snapshot is taken after the file is spoiled and before the first start. Comparing it
    // with the bytes after saving and clearing shows that the memory run wrote nothing into the
    // file.
    const std::string before = readFile(dbPath());
    trace.clear();
    {
        auto session = start();
        EXPECT_THAT(trace.lines(),
                    ElementsAre(AllOf(HasSubstr("Nothing is saved in this run"), HasSubstr(GetParam().cause)),
                                AllOf(HasSubstr("StorageManager: \"SolivaSO\" is kept in memory for the rest of "
                                                "this run"),
                                      HasSubstr(GetParam().cause))));
        session.storage->saveData("best", std::int32_t{4096});
        EXPECT_EQ(session.storage->loadData("best"), StoreValue(std::int32_t{4096}));
        EXPECT_EQ(session.storage->loadOrSetDefaultData("isMuted", std::int32_t{0}), StoreValue(std::int32_t{0}));
        session.storage->clearData();
        EXPECT_EQ(session.storage->loadData("best"), std::nullopt);
    }
    EXPECT_EQ(readFile(dbPath()), before);
    EXPECT_EQ(start().storage->loadData("isMuted"), std::nullopt);  // nothing survives a restart
}

INSTANTIATE_TEST_SUITE_P(
    Causes, UnusableStoreTest,
    ::testing::Values(UnusableCase{"NotADatabase",
                                   [](const fs::path& dataDir) {
                                       // An SQLite file begins with a fixed header text, so 5000
                                       // letters Z cannot pass for one. The temporary stream is
                                       // destroyed at the end of the statement, which flushes and
                                       // closes the file before the store opens it.
                                       std::ofstream(dataDir / SqliteSharedObjectStore::kFileName, std::ios::binary)
                                           << std::string(5000, 'Z');
                                   },
                                   "is damaged or is not a store database"},
                      UnusableCase{"NewerFormat",
                                   [](const fs::path& dataDir) {
                                       sqlite3* db = nullptr;
                                       const auto path = (dataDir / SqliteSharedObjectStore::kFileName).string();
                                       ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                                       // This is a sound database with a table in it, and the
                                       // number alone makes it unusable. user_version is an
                                       // integer that SQLite keeps in the file for the
                                       // application's own use; the 9 set here is the 9 expected
                                       // in the cause.
                                       ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(a); PRAGMA user_version=9", nullptr,
                                                              nullptr, nullptr),
                                                 SQLITE_OK);
                                       sqlite3_close(db);
                                   },
                                   "unknown format version 9"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
