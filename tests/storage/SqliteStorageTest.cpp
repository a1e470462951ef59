// The key-value store on a real SQLite file: values survive a reopen and a killed process; a failed write says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/storage/StorageManagerSharedObject.hpp"
#include "platform/runtime/Trace.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"

namespace {

namespace fs = std::filesystem;
using core::storage::StorageManagerSharedObject;
using platform::runtime::TraceCapture;
using platform::store::SqliteSharedObjectStore;
using platform::store::StoreValue;
using platform::time::ManualClock;
using ::testing::ElementsAre;
using ::testing::EndsWith;

// Drives a storage manager over a SQLite store in a temporary directory and checks what can be
// read back afterwards. Most checks follow one path: start() opens a session, saveData writes
// through it, the session ends, and a second start() on the same directory reads the value, so the
// answer has to come from the file and not from memory. The two failure tests also disturb the
// database through a raw SQLite connection of their own and compare the captured trace lines.
constexpr const char* kName = "SolivaSO";

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "soliva-kv-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer itself, so the string must be
        // writable and path_ can be set only after the call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from a destructor.
        fs::remove_all(path_, ec);
    }
    // A copy would delete the same directory a second time, possibly while the other object still
    // uses it.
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
        // Declared before storage because members are destroyed in reverse order: at scope exit
        // the manager goes before the store whose raw pointer it was given.
        std::unique_ptr<SqliteSharedObjectStore> store;
        std::unique_ptr<StorageManagerSharedObject> storage;
    };
    Session start() {
        Session session;
        session.store = std::make_unique<SqliteSharedObjectStore>(dir.str(), clock);
        session.storage = std::make_unique<StorageManagerSharedObject>(session.store.get(), kName, std::nullopt);
        return session;
    }

    void sql(const std::string& statement) const {
        sqlite3* db = nullptr;
        const std::string path = (fs::path(dir.str()) / SqliteSharedObjectStore::kFileName).string();
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
        // Copied before sqlite3_free releases the text; error stays null when the statement
        // succeeds.
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        // Checked only after the handle is closed, since a failing ASSERT returns at once. It
        // leaves this helper only, and the calling test runs on.
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    TraceCapture trace;
    TempDir dir;
    ManualClock clock;
};

TEST_F(SqliteStorageTest, ValuesKeepTheirKindsAcrossARestart) {
    {
        auto session = start();
        session.storage->saveData("count", std::int32_t{5});
        // Same digits as the integer above, so a store that kept only text would fail the kind
        // check.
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
        // Code 3 means the child could not read its own value, which keeps that failure apart from
        // one where the value is lost after exit.
        _exit(storage.loadData("best") == StoreValue(std::int32_t{4096}) ? 0 : 3);  // no destructors, no close
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(start().storage->loadData("best"), StoreValue(std::int32_t{4096}));
}

TEST_F(SqliteStorageTest, FailedWriteIsLoggedAsAnErrorAndTheValueStaysReadable) {
    auto session = start();
    // Needs the table to exist, hence after start(). Reads still work while each insert aborts.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON store_values BEGIN SELECT RAISE(ABORT, 'refused'); END");
    trace.clear();
    session.storage->saveData("k", std::int32_t{1});
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Error saving shared object data.")));
    EXPECT_EQ(session.storage->loadData("k"), StoreValue(std::int32_t{1}));
    // Ended while the trigger still refuses inserts, so no open session can write k once it is
    // dropped.
    session = {};
    sql("DROP TRIGGER refuse");
    EXPECT_EQ(start().storage->loadData("k"), std::nullopt);
}

TEST_F(SqliteStorageTest, WriteBlockedByAnotherWriterWarnsInsteadOfClaimingSuccess) {
    auto session = start();
    sqlite3* other = nullptr;
    const std::string path = (fs::path(dir.str()) / SqliteSharedObjectStore::kFileName).string();
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now, not at a first write, so the save below meets a locked
    // database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    trace.clear();
    session.storage->saveData("k", std::int32_t{1});
    EXPECT_THAT(trace.lines(), ElementsAre(EndsWith(" Warning! Not enough space to save data")));
    // Releases the lock, which has to happen before pump() can write.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    session.store->pump();  // the retry gets through
    session = {};
    EXPECT_EQ(start().storage->loadData("k"), StoreValue(std::int32_t{1}));
}

}  // namespace
