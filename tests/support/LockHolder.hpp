// A second connection to a store's file that holds its write lock from a thread of its own, as another process
// would; it owns the thread and the connection.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class LockHolder {
public:
    /// Returns once the lock is held; it is let go after `holdFor` or at release(), whichever comes first.
    LockHolder(std::string path, std::chrono::milliseconds holdFor) {
        std::promise<void> locked;
        auto held = locked.get_future();
        thread_ = std::thread([this, path = std::move(path), holdFor, locked = std::move(locked)]() mutable {
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                locked.set_exception(std::make_exception_ptr(std::runtime_error(sqlite3_errmsg(db))));
                sqlite3_close(db);
                return;
            }
            locked.set_value();
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, holdFor, [this] { return released_; });
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        try {
            held.get();
        } catch (...) {
            thread_.join();
            throw;
        }
    }
    ~LockHolder() {
        release();
        thread_.join();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    /// Lets the lock go now.
    void release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::thread thread_;
};

}  // namespace testing_support
