/*
 * Keeps analytics hits in an SQLite table and hands them to a delivery callback in batches, oldest
 * first. A hit is committed before its id is returned, and its row leaves the table after the
 * callback reports success or when the table exceeds its capacity. One batch is out at a time:
 * take schedules a send, send passes the batch on, and the answer either removes the rows and
 * schedules the next send or starts a growing back-off. A crash between delivery and removal
 * therefore sends the same hits again, under the same ids. If the file cannot be used, the hits
 * live in an in-memory database for the run.
 */
#include "platform/ext/analytics/HitOutbox.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/ServiceDelays.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::analytics {

namespace {

using Json = nlohmann::ordered_json;

/// "SoMA": marks a database file as an outbox of ours.
constexpr int kApplicationId = 0x536F4D41;
// A file with our application id but another version is refused by openAt, so open sets it aside
// rather than converting it.
constexpr int kSchemaVersion = 1;
// Immediate sends and back-off retries share this key, so one isWaiting check covers both.
constexpr const char* kDeliverKey = "deliver";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Carries any database failure up to the point that can handle it. The public take, waiting and
// waitingCount turn it into a trace line and an empty result.
class StoreFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQLITE_ROW and SQLITE_DONE are normal results of a step, so they pass as well as SQLITE_OK.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw StoreFailure(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void exec(sqlite3* db, const std::string& sql, const char* what) {
    check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), what);
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &raw, nullptr), "cannot prepare a statement");
    return Statement(raw);
}

// Returns an empty text both for no row and for NULL. The text is copied into the result before
// the statement that owns it is finalized.
std::string queryText(sqlite3* db, const char* sql, const char* what) {
    Statement statement = prepare(db, sql);
    const int rc = sqlite3_step(statement.get());
    check(db, rc, what);
    if (rc != SQLITE_ROW) return {};
    const auto* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::int64_t queryInt(sqlite3* db, const char* sql, const char* what) {
    Statement statement = prepare(db, sql);
    const int rc = sqlite3_step(statement.get());
    check(db, rc, what);
    // No row must not read as 0, because 0 is a meaningful answer here: an application id of 0
    // marks a file nobody has claimed.
    if (rc != SQLITE_ROW) throw StoreFailure(std::string(what) + ": no answer");
    return sqlite3_column_int64(statement.get(), 0);
}

// Sixteen random hex digits, 64 bits. Each fresh file counts its rows from 1 again, so the prefix
// is what keeps the ids of two outboxes apart. Being hex digits only, it can be put into the SQL
// text without quoting.
std::string randomPrefix() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string prefix;
    for (int i = 0; i < 16; ++i) prefix += kHex[device() % 16];
    return prefix;
}

}  // namespace

// Must be owned by a shared_ptr: timers and delivery answers hold only a weak pointer, so an
// answer that arrives after destruction finds nothing to act on.
struct HitOutbox::Impl : std::enable_shared_from_this<Impl> {
    Impl(runtime::Runtime& runtime, std::string wanted, Deliver deliverFn)
        : runtime(runtime), delays(runtime.timers()), deliver(std::move(deliverFn)) {
        open(std::move(wanted));
    }

    ~Impl() {
        // Undelivered rows stay in a file-backed outbox, and the next HitOutbox on that file
        // schedules them.
        delays.cancelAll();
        endSpell();
    }

    runtime::Runtime& runtime;
    runtime::ServiceDelays delays;
    Deliver deliver;
    std::string path;
    Db db;
    std::string prefix;
    // True from just before deliver is called until the answer to that attempt arrives.
    bool busy = false;
    // The last delay used, in milliseconds; 0 after a successful round.
    double backOff = 0;
    // Hits dropped since the last report, so that a long full spell gives one trace line instead
    // of one per take.
    std::size_t spellDropped = 0;
    /// Bumped per attempt, so that a stale answer is ignored.
    std::uint64_t attempt = 0;

    static void trace(const std::string& line) { trace::Trace::write("MobileAnalytics: " + line); }

    // --- the file ---

    void open(std::string wanted) {
        if (wanted.empty()) {
            openAt(":memory:");
            return;
        }
        std::string cause;
        try {
            if (openAt(wanted)) {
                // Set only when the file itself is in use; an empty path means the hits are in
                // memory.
                path = wanted;
                return;
            }
            cause = "it is not an outbox of ours";
        } catch (const StoreFailure& e) {
            cause = e.what();
        }
        // The connection is closed before the rename, so that no open handle still refers to the
        // moved file.
        db.reset();
        const std::string aside = setAside(wanted);
        trace::Trace::write("Error: MobileAnalytics: the outbox " + wanted + " is damaged or foreign (" + cause +
                            "); " + (aside.empty() ? "it could not be set aside" : "it is set aside as " + aside) +
                            " and a fresh one starts");
        try {
            // Without a successful rename the refused file is still in place, so opening it again
            // is skipped and memory is used.
            if (!aside.empty() && openAt(wanted)) {
                path = wanted;
                return;
            }
        } catch (const StoreFailure& e) {
            trace::Trace::write(std::string("Error: MobileAnalytics: the fresh outbox cannot be opened (") + e.what() +
                                "); hits are kept in memory for this run");
        }
        db.reset();
        openAt(":memory:");
    }

    /// True when the database at `where` is (now) an outbox; throws on a damaged file.
    bool openAt(const std::string& where) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(where.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite can return a handle even when opening fails, so it is owned before rc is checked
        // and gets closed either way.
        db.reset(raw);
        check(db.get(), rc, "cannot open");
        sqlite3_busy_timeout(db.get(), 2000);
        if (queryText(db.get(), "PRAGMA quick_check", "cannot check the file") != "ok")
            throw StoreFailure("the integrity check failed");
        const std::int64_t appId = queryInt(db.get(), "PRAGMA application_id", "cannot read the file's kind");
        const std::int64_t tables =
            queryInt(db.get(), "SELECT count(*) FROM sqlite_master", "cannot read the file's tables");
        if (appId != kApplicationId) {
            // Id 0 with no tables is a new or empty file and may be set up. Id 0 with tables, or
            // another id, belongs to someone else and is left unchanged.
            if (appId != 0 || tables != 0) return false;
            if (where != ":memory:") {
                if (queryText(db.get(), "PRAGMA journal_mode=WAL", "cannot switch to WAL") != "wal")
                    throw StoreFailure("cannot switch to WAL");
            }
            // Tables, prefix, application id and version are committed together, so an
            // interruption leaves an empty file that is set up next time, never a half-made
            // outbox. AUTOINCREMENT keeps the seq of a deleted row from being reused, so an id
            // never names two hits.
            exec(db.get(),
                 "BEGIN IMMEDIATE;"
                 "CREATE TABLE hits(seq INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL);"
                 "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                 "INSERT INTO meta VALUES('prefix', '" +
                     randomPrefix() +
                     "');"
                     "PRAGMA application_id=" +
                     std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                     ";COMMIT;",
                 "cannot create the outbox");
        } else if (queryInt(db.get(), "PRAGMA user_version", "cannot read the version") != kSchemaVersion) {
            return false;
        } else if (where != ":memory:" &&
                   queryText(db.get(), "PRAGMA journal_mode=WAL", "cannot switch to WAL") != "wal") {
            throw StoreFailure("cannot switch to WAL");
        }
        // This setting belongs to the connection and is not stored in the file, so every open
        // repeats it. In WAL mode it syncs the log at each commit.
        exec(db.get(), "PRAGMA synchronous=FULL", "cannot set synchronous=FULL");
        prefix = queryText(db.get(), "SELECT value FROM meta WHERE key='prefix'", "cannot read the outbox's prefix");
        if (prefix.empty()) return false;
        return true;
    }

    // Finds a free name and returns it, or an empty text if the rename fails. The first try is
    // "x.damaged", then "x.damaged-2", "x.damaged-3" and so on.
    static std::string setAside(const std::string& file) {
        std::error_code error;
        std::string aside;
        for (int n = 1; n < 1000; ++n) {
            aside = file + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
            if (!std::filesystem::exists(aside, error)) break;
        }
        std::filesystem::rename(file, aside, error);
        if (error) return {};
        // The log files move along, or a fresh database at the old path would meet the log of the
        // old one. They often do not exist, so errors here are ignored.
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code ignored;
            std::filesystem::rename(file + side, aside + side, ignored);
        }
        return aside;
    }

    // --- rows ---

    std::size_t count() const {
        Statement statement = prepare(db.get(), "SELECT count(*) FROM hits");
        check(db.get(), sqlite3_step(statement.get()), "cannot count the hits");
        return static_cast<std::size_t>(sqlite3_column_int64(statement.get(), 0));
    }

    // Reads without removing, so rows in a batch that is out for delivery are included.
    std::vector<std::pair<std::int64_t, MobileHit>> oldest(std::size_t limit) const {
        std::vector<std::pair<std::int64_t, MobileHit>> rows;
        Statement statement = prepare(db.get(), "SELECT seq, body FROM hits ORDER BY seq LIMIT ?1");
        sqlite3_bind_int64(statement.get(), 1, static_cast<sqlite3_int64>(limit));
        int rc = 0;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            const std::int64_t seq = sqlite3_column_int64(statement.get(), 0);
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1));
            MobileHit hit;
            // Parsing without exceptions yields a non-object for broken text, which the next line
            // turns into an empty object.
            const Json body = Json::parse(text ? text : "", nullptr, false);
            Json withId = body.is_object() ? body : Json::object();
            // The id is not stored in the body but rebuilt from the seq, so each read of a row
            // gives the same id.
            withId["id"] = idOf(seq);
            if (!MobileHit::fromJson(withId, hit)) {
                // A row that does not read is delivered as an empty hit of its id rather than blocking the rest.
                hit = MobileHit{};
                hit.id = idOf(seq);
                hit.type = "unreadable";
            }
            rows.emplace_back(seq, std::move(hit));
        }
        check(db.get(), rc, "cannot read the hits");
        return rows;
    }

    std::string idOf(std::int64_t seq) const { return prefix + "-" + std::to_string(seq); }

    // Takes the write lock at the start and rolls back on destruction unless commit succeeded, so
    // a StoreFailure thrown midway leaves the table as it was.
    struct Transaction {
        explicit Transaction(sqlite3* db) : db(db) { exec(db, "BEGIN IMMEDIATE", "cannot begin"); }
        ~Transaction() {
            if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void commit() {
            exec(db, "COMMIT", "cannot commit");
            // Reached only if COMMIT succeeded; after a failed one the destructor still rolls
            // back.
            done = true;
        }
        sqlite3* db;
        bool done = false;
    };

    // Keeps all the hits or none, and returns their ids in the order given.
    std::vector<std::string> take(std::vector<MobileHit> hits) {
        std::vector<std::string> ids;
        if (hits.empty()) return ids;
        Transaction transaction(db.get());
        Statement insert = prepare(db.get(), "INSERT INTO hits(body) VALUES(?1)");
        for (auto& hit : hits) {
            Json body = hit.toJson();
            body.erase("id");
            // Invalid UTF-8 is replaced here; by default dump would throw an exception that is not
            // a StoreFailure and would escape the handler in HitOutbox::take.
            const std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
            sqlite3_bind_text(insert.get(), 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            check(db.get(), sqlite3_step(insert.get()), "cannot keep a hit");
            // A stepped statement must be reset before it can be bound again for the next hit.
            sqlite3_reset(insert.get());
            // seq is the table's INTEGER PRIMARY KEY and so the same as the rowid.
            ids.push_back(idOf(sqlite3_last_insert_rowid(db.get())));
        }
        const std::size_t held = count();
        if (held > kCapacity) {
            // With three hits more than kCapacity, the three lowest seqs go, even if they are in a
            // batch now out.
            const std::size_t over = held - kCapacity;
            Statement drop =
                prepare(db.get(), "DELETE FROM hits WHERE seq IN (SELECT seq FROM hits ORDER BY seq LIMIT ?1)");
            sqlite3_bind_int64(drop.get(), 1, static_cast<sqlite3_int64>(over));
            check(db.get(), sqlite3_step(drop.get()), "cannot drop the oldest hits");
            spellDropped += over;
        }
        transaction.commit();
        // A batch that is out schedules the next send when it is answered, and a waiting back-off
        // is not cut short by new hits.
        if (!busy && !delays.isWaiting(kDeliverKey)) schedule(0);
        return ids;
    }

    // A seq that take has dropped in the meantime matches no row, which is not an error.
    void remove(const std::vector<std::int64_t>& seqs) {
        Transaction transaction(db.get());
        Statement erase = prepare(db.get(), "DELETE FROM hits WHERE seq = ?1");
        for (const auto seq : seqs) {
            sqlite3_bind_int64(erase.get(), 1, seq);
            check(db.get(), sqlite3_step(erase.get()), "cannot remove a delivered hit");
            sqlite3_reset(erase.get());
        }
        transaction.commit();
    }

    void endSpell() {
        if (spellDropped == 0) return;
        trace("the outbox was full (" + std::to_string(kCapacity) + " hits); " + std::to_string(spellDropped) +
              " oldest hits were dropped");
        spellDropped = 0;
    }

    // --- delivery ---

    void schedule(double delayMs) {
        delays.call(kDeliverKey, delayMs, weak_from_this(), [this] { send(); });
    }

    void send() {
        if (busy) return;
        std::vector<std::pair<std::int64_t, MobileHit>> rows;
        try {
            rows = oldest(kBatchSize);
        } catch (const StoreFailure& e) {
            trace(std::string("cannot read the outbox: ") + e.what());
            fail();
            return;
        }
        if (rows.empty()) return;
        // Set, with the attempt number, before deliver is called, so that an answer given inside
        // that call is already accepted.
        busy = true;
        const std::uint64_t mine = ++attempt;
        std::vector<std::int64_t> seqs;
        std::vector<MobileHit> batch;
        for (auto& [seq, hit] : rows) {
            seqs.push_back(seq);
            batch.push_back(std::move(hit));
        }
        std::weak_ptr<Impl> weak = weak_from_this();
        deliver(batch, [weak, mine, seqs = std::move(seqs)](bool delivered) {
            const auto self = weak.lock();
            // Ignores a second answer to the same batch, which finds busy false or a newer
            // attempt.
            if (!self || !self->busy || self->attempt != mine) return;
            self->answered(delivered, seqs);
        });
    }

    void answered(bool delivered, const std::vector<std::int64_t>& seqs) {
        busy = false;
        if (!delivered) {
            fail();
            return;
        }
        try {
            remove(seqs);
        } catch (const StoreFailure& e) {
            trace(std::string("cannot remove delivered hits: ") + e.what());
            // The rows are still in the table, so they go out again after the back-off with
            // unchanged ids.
            fail();
            return;
        }
        backOff = 0;
        std::size_t left = 0;
        try {
            left = count();
        } catch (const StoreFailure&) {
        }
        // The spell is reported once there is room again, not while the table is still full.
        if (left < kCapacity) endSpell();
        if (left > 0) schedule(0);
    }

    void fail() {
        // From a first delay f the waits are f, 2f, 4f and so on up to kMaxBackOffMs. Failed reads
        // and removals lengthen the wait just as refused deliveries do.
        backOff = backOff == 0 ? kFirstBackOffMs : std::min(backOff * 2, kMaxBackOffMs);
        schedule(backOff);
    }
};

HitOutbox::HitOutbox(runtime::Runtime& runtime, std::string path, Deliver deliver)
    : impl_(std::make_shared<Impl>(runtime, std::move(path), std::move(deliver))) {
    try {
        // Sends what an earlier run left behind. This cannot be done in Impl's constructor, where
        // weak_from_this is still empty.
        if (impl_->count() > 0) impl_->schedule(0);
    } catch (const StoreFailure& e) {
        Impl::trace(std::string("cannot read the outbox: ") + e.what());
    }
}

HitOutbox::~HitOutbox() = default;

std::vector<std::string> HitOutbox::take(std::vector<MobileHit> hits) {
    try {
        return impl_->take(std::move(hits));
    } catch (const StoreFailure& e) {
        trace::Trace::write(std::string("Error: MobileAnalytics: hits could not be kept: ") + e.what());
        // No ids means nothing was kept; the transaction has been rolled back.
        return {};
    }
}

std::vector<MobileHit> HitOutbox::waiting(std::size_t limit) const {
    std::vector<MobileHit> hits;
    try {
        for (auto& [seq, hit] : impl_->oldest(limit)) hits.push_back(std::move(hit));
    } catch (const StoreFailure& e) {
        Impl::trace(std::string("cannot read the outbox: ") + e.what());
    }
    return hits;
}

// Counts the hits of a batch that is out as well; 0 can also mean that the count failed.
std::size_t HitOutbox::waitingCount() const {
    try {
        return impl_->count();
    } catch (const StoreFailure& e) {
        Impl::trace(std::string("cannot read the outbox: ") + e.what());
        return 0;
    }
}

double HitOutbox::backOffMs() const {
    return impl_->backOff;
}

bool HitOutbox::delivering() const {
    return impl_->busy;
}

const std::string& HitOutbox::path() const {
    return impl_->path;
}

}  // namespace platform::ext::analytics
