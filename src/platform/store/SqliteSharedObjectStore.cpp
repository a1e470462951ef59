/*
 * Saves shared objects as rows of one SQLite table, a row per key, in a database inside the data
 * directory. The backend's constructor checks the file before it sets up anything in it, then
 * prepares the statements that load and write reuse. getLocal loads an object's rows into a
 * SharedObject, whose flushes return through write, one transaction each. If the database can't be
 * opened the store still constructs, and getLocal throws the kept message. The objects share the
 * backend, so the connection stays open until the last holder lets go.
 */
#include "platform/store/SqliteSharedObjectStore.hpp"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/store/LiveSharedObjects.hpp"
#include "platform/store/SharedObjectBackend.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::store {

namespace {

// Opening may wait for another process's recovery. A save waits about a second for another process's write
// lock before it goes pending; the retries of a pending flush, once per frame, do not wait.
constexpr int kOpenBusyMs = 2000;
constexpr int kWriteBusyMs = 1000;
// Kept in the database's user_version. A new file has 0 there, which means the table has yet to be
// created.
constexpr int kSchemaVersion = 1;
/// Where a row that cannot be read is moved to, after its key.
constexpr std::string_view kCorruptSuffix = ".corrupt";

// Stored kind codes; they are the variant's indexes and are part of the file format.
enum Kind : int { kNull = 0, kBool = 1, kInt = 2, kNumber = 3, kText = 4, kBytes = 5 };
// bindValue stores the variant's index as the kind, so a changed order would give rows already on
// disk another meaning. These checks stop the build when the count or the last type changes.
static_assert(std::variant_size_v<StoreValue> == 6);
static_assert(std::is_same_v<std::variant_alternative_t<kBytes, StoreValue>, StoreBytes>);

struct DbCloser {
    // sqlite3_close_v2 puts the close off while statements are still open, where sqlite3_close
    // would refuse with SQLITE_BUSY.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// Leaves a reused statement reset and unbound at the end of a scope.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // A statement left in mid-step can keep its lock, and a reset alone keeps the old bindings,
    // which would then carry over into the next use.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    [[nodiscard]] sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

bool isBusy(int rc) {
    // Extended result codes hold the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, which is SQLITE_BUSY.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isDamaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// The one place errors get their wording.
class Reporter {
public:
    explicit Reporter(std::string path) : path_(std::move(path)) {}

    [[noreturn]] void fail(const std::string& what, sqlite3* db, int rc) const {
        // Damage gets its own wording, and `what` is dropped then. Without a handle the text comes
        // from the code alone.
        if (isDamaged(rc)) damaged(std::string(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        std::string message = "SharedObject store " + path_ + ": " + what;
        message += ": ";
        message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        throw StoreError(message);
    }

    [[noreturn]] void damaged(const std::string& detail) const {
        throw StoreError("SharedObject store " + path_ + " is damaged or is not a store database (" + detail +
                         "); it was left untouched so that it can be recovered");
    }

    [[noreturn]] void plain(const std::string& what) const {
        throw StoreError("SharedObject store " + path_ + ": " + what);
    }

private:
    std::string path_;
};

class SqliteBackend final : public SharedObjectBackend {
public:
    // report_ copies path before path_ takes it by move. Members are initialized in the order they
    // are declared, so report_ has to stay declared before path_.
    SqliteBackend(std::string path, const time::IClock& clock) : report_(path), path_(std::move(path)), clock_(clock) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);  // closes a half-opened handle as well
        if (rc != SQLITE_OK) report_.fail("cannot open", db_.get(), rc);
        // From here on codes can be wider than a byte, which is why isBusy and isDamaged mask
        // them.
        sqlite3_extended_result_codes(db_.get(), 1);
        sqlite3_busy_timeout(db_.get(), kOpenBusyMs);
        // SQLite may open a write-protected file read-only without an error, even though
        // read-write was asked for; without this test the problem would show only later.
        if (sqlite3_db_readonly(db_.get(), "main") == 1) report_.plain("the database file is read-only");

        // Only reads until the file is known to be ours: a file we refuse is left byte for byte as it was.
        const std::string check = queryText("PRAGMA quick_check", "cannot check the database");
        // A sound file answers with the single row "ok"; otherwise the first row describes a
        // problem and becomes the detail of the error.
        if (check != "ok") report_.damaged(check);
        const std::string version = queryText("PRAGMA user_version", "cannot read the format version");
        // Versions are compared as text: "0" is a file without a format yet, "1" is this format,
        // and "2" would be refused.
        if (version != "0" && version != std::to_string(kSchemaVersion))
            report_.plain("unknown format version " + version + " (written by a newer build?)");

        if (queryText("PRAGMA journal_mode=WAL", "cannot switch to WAL") != "wal")
            report_.plain("the file system does not support WAL journaling");
        // In WAL mode FULL syncs the log at each commit; with NORMAL a power loss could undo a
        // commit already reported as flushed.
        exec("PRAGMA synchronous=FULL", "cannot set synchronous=FULL");
        if (version == "0") {
            // Table and version are committed together, so an interrupted creation leaves version
            // 0 and is done again at the next open. IF NOT EXISTS covers another process that
            // created the table after the version was read here.
            exec("BEGIN IMMEDIATE", "cannot create the table");
            try {
                exec(
                    "CREATE TABLE IF NOT EXISTS store_values("
                    "store TEXT NOT NULL, scoped INTEGER NOT NULL, path TEXT NOT NULL, key TEXT NOT NULL, "
                    "kind INTEGER NOT NULL, value, PRIMARY KEY(store, scoped, path, key)) WITHOUT ROWID",
                    "cannot create the table");
                exec("PRAGMA user_version=" + std::to_string(kSchemaVersion), "cannot set the format version");
                exec("COMMIT", "cannot create the table");
            } catch (...) {
                rollback();
                throw;
            }
        }

        // The statements come after the creation because SQLite looks up tables and columns while
        // preparing.
        select_ = prepare("SELECT key, kind, value FROM store_values WHERE store=?1 AND scoped=?2 AND path=?3");
        upsert_ = prepare(
            "INSERT INTO store_values(store, scoped, path, key, kind, value) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
            "ON CONFLICT(store, scoped, path, key) DO UPDATE SET kind=excluded.kind, value=excluded.value");
        removeKey_ = prepare("DELETE FROM store_values WHERE store=?1 AND scoped=?2 AND path=?3 AND key=?4");
        renameKey_ = prepare("UPDATE store_values SET key=?5 WHERE store=?1 AND scoped=?2 AND path=?3 AND key=?4");
        removeAll_ = prepare("DELETE FROM store_values WHERE store=?1 AND scoped=?2 AND path=?3");
        // IMMEDIATE takes the write lock at once, so a busy device shows before any change is
        // made; a plain BEGIN would meet it at the first write.
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
        rollback_ = prepare("ROLLBACK");
    }

    std::map<std::string, StoreValue> load(const std::string& name, const std::optional<std::string>& localPath) {
        std::map<std::string, StoreValue> values;
        // Collected during the read and moved after it, so that the table doesn't change under a
        // running select.
        std::vector<std::string> unreadable;
        {
            StatementUse use(select_.get());
            bindObject(use.get(), name, localPath);
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
                std::string key = columnText(use.get(), 0);
                if (auto value = readValue(use.get())) {
                    values.emplace(std::move(key), std::move(*value));
                } else if (!key.ends_with(kCorruptSuffix)) {
                    unreadable.push_back(std::move(key));
                }  // a row set aside earlier that cannot be read either stays where it is
            }
            // Any other end means the rows so far may be incomplete, so the load fails and returns
            // no partial record.
            if (rc != SQLITE_DONE) report_.fail("cannot read \"" + name + "\"", db_.get(), rc);
        }
        // The move replaces an older row at the side key, which may have been readable and loaded.
        // If x takes the place of "x.corrupt", the loaded "x.corrupt" no longer matches the device
        // and is dropped.
        for (const auto& key : unreadable)
            if (setAside(name, localPath, key)) values.erase(key + std::string(kCorruptSuffix));
        return values;
    }

    WriteResult write(const std::string& name, const std::optional<std::string>& localPath, const StoreChanges& changes,
                      LockWait wait) override {
        const std::string what = "cannot write \"" + name + "\"";
        // The timeout belongs to the whole connection and other calls change it, so each write
        // sets its own.
        sqlite3_busy_timeout(db_.get(), wait == LockWait::Wait ? kWriteBusyMs : 0);
        int rc = step(begin_.get());
        // No transaction was opened, so there is nothing to roll back.
        if (isBusy(rc)) return WriteResult::Busy;
        if (rc != SQLITE_DONE) report_.fail(what, db_.get(), rc);
        // A transaction is open from here on, and each way out has to end it: by the commit, by
        // abandon or by the catch block.
        try {
            // The wipe runs before the upserts, which may set some of the cleared keys again.
            if (changes.clearFirst) {
                StatementUse use(removeAll_.get());
                bindObject(use.get(), name, localPath);
                rc = sqlite3_step(use.get());
                if (rc != SQLITE_DONE) return abandon(what, rc);
            }
            for (const auto& key : changes.removed) {
                // Deleting a key that has no row still ends in SQLITE_DONE, so removing a value
                // that was never saved is no error.
                StatementUse use(removeKey_.get());
                bindObject(use.get(), name, localPath);
                bindText(use.get(), 4, key);
                rc = sqlite3_step(use.get());
                if (rc != SQLITE_DONE) return abandon(what, rc);
            }
            for (const auto& [key, value] : changes.upserts) {
                StatementUse use(upsert_.get());
                bindObject(use.get(), name, localPath);
                bindText(use.get(), 4, key);
                bindValue(use.get(), value);
                rc = sqlite3_step(use.get());
                if (rc != SQLITE_DONE) return abandon(what, rc);
            }
            rc = step(commit_.get());
            // COMMIT can answer busy as well; abandon then rolls back, and the caller still has
            // its changes for another try.
            if (rc != SQLITE_DONE) return abandon(what, rc);
        } catch (...) {
            // A failed bind arrives here with the transaction still open. When abandon throws, it
            // has rolled back already, and this second call normally finds nothing to do.
            rollback();
            throw;
        }
        return WriteResult::Done;
    }

    [[nodiscard]] const time::IClock& clock() const override { return clock_; }

private:
    /// Ends a failed transaction: busy goes back to the caller as Busy, anything else throws.
    WriteResult abandon(const std::string& what, int rc) {
        // Copied before the rollback, which would replace the connection's message with its own
        // outcome.
        const std::string message = sqlite3_errmsg(db_.get());
        rollback();
        if (isBusy(rc)) return WriteResult::Busy;
        if (isDamaged(rc)) report_.damaged(message);
        report_.plain(what + ": " + message);
    }

    void rollback() {
        if (sqlite3_get_autocommit(db_.get()) != 0) return;  // already rolled back by SQLite
        // rollback_ is still null while the constructor creates the table, so that stage runs the
        // SQL directly.
        if (rollback_) {
            (void)step(rollback_.get());
        } else {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }

    // Suits statements that bind nothing and return no rows. The code is taken before StatementUse
    // resets the statement for its next run.
    static int step(sqlite3_stmt* statement) {
        StatementUse use(statement);
        return sqlite3_step(statement);
    }

    void exec(const std::string& sql, const std::string& what) {
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) report_.fail(what, db_.get(), rc);
    }

    std::string queryText(const std::string& sql, const std::string& what) {
        Statement statement = prepare(sql, what);
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) return columnText(statement.get(), 0);
        // No row gives an empty string, which the constructor's comparisons all refuse.
        if (rc == SQLITE_DONE) return {};
        report_.fail(what, db_.get(), rc);
    }

    Statement prepare(const std::string& sql, const std::string& what = "cannot prepare a statement") {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // Owned before the code is tested, so the throw below can't leak it; on an error SQLite
        // leaves the pointer null.
        Statement statement(raw);
        if (rc != SQLITE_OK) report_.fail(what, db_.get(), rc);
        return statement;
    }

    void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as the one in
        // bindObject may end right after the call. Passing the length keeps zero bytes inside the
        // text.
        check(sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    }

    // The scoped flag tells no path from an empty one: none binds 0 and "", an empty path binds 1
    // and "". Parameters 1 to 3 mean the same in every statement that uses this.
    void bindObject(sqlite3_stmt* statement, const std::string& name, const std::optional<std::string>& localPath) {
        bindText(statement, 1, name);
        check(sqlite3_bind_int(statement, 2, localPath ? 1 : 0));
        bindText(statement, 3, localPath ? *localPath : std::string());
    }

    void bindValue(sqlite3_stmt* statement, const StoreValue& value) {
        // The stored value alone would be ambiguous: true and the int 1 are both the integer 1,
        // and null and NaN are both NULL. The kind tells them apart when read.
        check(sqlite3_bind_int(statement, 5, static_cast<int>(value.index())));
        constexpr int slot = 6;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    check(sqlite3_bind_null(statement, slot));
                } else if constexpr (std::is_same_v<T, bool>) {
                    check(sqlite3_bind_int(statement, slot, v ? 1 : 0));
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    check(sqlite3_bind_int(statement, slot, v));
                } else if constexpr (std::is_same_v<T, double>) {
                    // SQLite turns NaN into NULL; a NULL number reads back as NaN.
                    if (std::isnan(v))
                        check(sqlite3_bind_null(statement, slot));
                    else
                        check(sqlite3_bind_double(statement, slot, v));
                } else if constexpr (std::is_same_v<T, std::string>) {
                    bindText(statement, slot, v);
                } else {
                    // An empty blob, not NULL.
                    if (v.empty())
                        check(sqlite3_bind_zeroblob(statement, slot, 0));
                    else
                        check(sqlite3_bind_blob64(statement, slot, v.data(), v.size(), SQLITE_TRANSIENT));
                }
            },
            value);
    }

    void check(int rc) {
        if (rc != SQLITE_OK) report_.fail("cannot bind a value", db_.get(), rc);
    }

    static std::string columnText(sqlite3_stmt* statement, int column) {
        // The text is fetched before its size, because the fetch may convert the value and the
        // byte count has to describe the result.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
    }

    /// The row's value, or none when its kind code does not match what is stored (or is unknown).
    static std::optional<StoreValue> readValue(sqlite3_stmt* statement) {
        const int kind = sqlite3_column_int(statement, 1);
        // Read before the value itself, since the type is undefined once a column call has
        // converted the value.
        const int type = sqlite3_column_type(statement, 2);
        switch (kind) {
            case kNull:
                return std::monostate{};
            case kBool:
                if (type != SQLITE_INTEGER) return std::nullopt;
                return sqlite3_column_int64(statement, 2) != 0;
            case kInt: {
                if (type != SQLITE_INTEGER) return std::nullopt;
                const sqlite3_int64 v = sqlite3_column_int64(statement, 2);
                // SQLite integers have up to 64 bits. 2147483648 is one past the int32 maximum, so
                // such a row counts as unreadable and isn't cut down to another number.
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    return std::nullopt;
                return static_cast<std::int32_t>(v);
            }
            case kNumber:
                if (type == SQLITE_NULL) return std::numeric_limits<double>::quiet_NaN();
                // An integer is accepted as a number and converted; text and blobs are not.
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
                return sqlite3_column_double(statement, 2);
            case kText:
                if (type != SQLITE_TEXT) return std::nullopt;
                return columnText(statement, 2);
            case kBytes: {
                if (type != SQLITE_BLOB) return std::nullopt;
                const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 2));
                const int size = sqlite3_column_bytes(statement, 2);
                // SQLite returns a null pointer for a blob of length zero, so null here means
                // empty bytes, not a missing value.
                return data == nullptr ? StoreBytes{} : StoreBytes(data, data + size);
            }
            default:
                return std::nullopt;
        }
    }

    /// Moves an unreadable row to the key + ".corrupt" (over an earlier one), byte for byte, so that it can be
    /// recovered and the key is free for a new value. A row that cannot be moved now is only left out (false).
    bool setAside(const std::string& name, const std::optional<std::string>& localPath, const std::string& key) {
        const std::string sideKey = key + std::string(kCorruptSuffix);
        std::string outcome = "it is set aside as \"" + sideKey + "\"";
        bool moved = false;
        try {
            // An earlier write with NoWait may have left the timeout at 0.
            sqlite3_busy_timeout(db_.get(), kWriteBusyMs);
            int rc = step(begin_.get());
            // If BEGIN fails, rc skips the move and goes straight to the outcome message.
            if (rc == SQLITE_DONE) {
                try {
                    {
                        // The side key has to be freed first: with an earlier row still there, the
                        // rename would break the primary key.
                        StatementUse use(removeKey_.get());
                        bindObject(use.get(), name, localPath);
                        bindText(use.get(), 4, sideKey);
                        rc = sqlite3_step(use.get());
                    }
                    if (rc == SQLITE_DONE) {
                        StatementUse use(renameKey_.get());
                        bindObject(use.get(), name, localPath);
                        bindText(use.get(), 4, key);
                        bindText(use.get(), 5, sideKey);
                        rc = sqlite3_step(use.get());
                    }
                    // A failed step leaves its code in rc and skips the commit, so the rollback
                    // below also brings back the row deleted above.
                    if (rc == SQLITE_DONE) rc = step(commit_.get());
                } catch (...) {
                    rollback();
                    throw;
                }
            }
            if (rc == SQLITE_DONE) {
                moved = true;
            } else {
                outcome = std::string("it could not be set aside now (") + sqlite3_errstr(rc) +
                          ") and is left out of this run";
                rollback();
            }
        } catch (const StoreError& e) {
            // Kept as text and not rethrown, so one bad row doesn't stop the object's other values
            // from loading.
            outcome = std::string("it could not be set aside now (") + e.what() + ") and is left out of this run";
        }
        trace::Trace::write("SharedObject \"" + name + "\": the value of \"" + key + "\" is not of its stored kind; " +
                            outcome + "; the other values load");
        return moved;
    }

    Reporter report_;
    std::string path_;
    const time::IClock& clock_;
    Db db_;  // declared before the statements: they are finalized first
    Statement select_, upsert_, removeKey_, renameKey_, removeAll_, begin_, commit_, rollback_;
};

std::string prepareDataDir(const std::string& dataDir) {
    if (dataDir.empty()) throw StoreError("SharedObject store: no data directory given");
    namespace fs = std::filesystem;
    const fs::path dir(dataDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An existing directory gives no error. is_directory sets ec anew, so a false answer with ec
    // empty means the path is something else, and the fixed text is used.
    if (ec || !fs::is_directory(dir, ec))
        throw StoreError("SharedObject store: cannot use data directory " + dataDir + ": " +
                         (ec ? ec.message() : std::string("not a directory")));
    return (dir / SqliteSharedObjectStore::kFileName).string();
}

}  // namespace

struct SqliteSharedObjectStore::Impl {
    std::string path;
    std::shared_ptr<SqliteBackend> backend;
    std::optional<std::string> openError;  ///< why the database could not be opened
    LiveSharedObjects live;
};

SqliteSharedObjectStore::SqliteSharedObjectStore(const std::string& dataDir, const time::IClock& clock)
    : impl_(std::make_unique<Impl>()) {
    // Set before the open is tried, so databasePath has an answer even when that fails.
    impl_->path = (std::filesystem::path(dataDir) / kFileName).string();
    try {
        // The directory is prepared first because SQLite creates a missing file but not a missing
        // directory.
        impl_->backend = std::make_shared<SqliteBackend>(prepareDataDir(dataDir), clock);
    } catch (const StoreError& e) {
        // Not tried again: a file we refused stays as it is for the rest of the run.
        impl_->openError = e.what();
        trace::Trace::write(std::string("Nothing is saved in this run: ") + e.what());
    }
}

SqliteSharedObjectStore::~SqliteSharedObjectStore() = default;

std::shared_ptr<SharedObject> SqliteSharedObjectStore::getLocal(std::string_view name,
                                                                const std::optional<std::string>& localPath) {
    return impl_->live.getOrOpen(name, localPath, [this, &localPath](const LiveSharedObjects::Key& key) {
        // The constructor sets openError whenever it leaves backend null, so the dereference
        // holds.
        if (!impl_->backend) throw StoreError(*impl_->openError);
        // A throw from load registers no object, so a later getLocal for the same key reads the
        // database again.
        return std::make_shared<SharedObject>(key.first, localPath, impl_->backend->load(key.first, localPath),
                                              impl_->backend);
    });
}

// These retries run with a busy timeout of 0, so another process's lock doesn't hold up the
// caller.
void SqliteSharedObjectStore::pump() {
    impl_->live.retryPending();
}

void SqliteSharedObjectStore::flushAll() {
    impl_->live.flushAll();
}

const std::string& SqliteSharedObjectStore::databasePath() const {
    return impl_->path;
}

}  // namespace platform::store
