// Shared objects in one SQLite database in the data directory (WAL, synchronous=FULL); the store owns the
// connection, the objects it hands out are shared. A stored value that does not match its kind is moved to its
// key + ".corrupt" when its object opens, with one trace line, and the object opens with the other values.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/store/SharedObject.hpp"

namespace platform::time {
class IClock;
}

namespace platform::store {

class SqliteSharedObjectStore final : public ISharedObjectStore {
public:
    /// Opens (creating when needed) the database file in `dataDir`. When it cannot, the cause goes to the debug
    /// trace once, every getLocal throws StoreError with it, and a file that is not a store of ours is left
    /// untouched. `clock` must outlive the store and its objects.
    SqliteSharedObjectStore(const std::string& dataDir, const time::IClock& clock);
    SqliteSharedObjectStore(const std::string&, const time::IClock&&) = delete;  // the clock is borrowed
    ~SqliteSharedObjectStore() override;
    SqliteSharedObjectStore(const SqliteSharedObjectStore&) = delete;
    SqliteSharedObjectStore& operator=(const SqliteSharedObjectStore&) = delete;

    std::shared_ptr<SharedObject> getLocal(std::string_view name,
                                           const std::optional<std::string>& localPath = std::nullopt) override;
    void pump() override;
    void flushAll() override;

    /// The database file's path, whether or not it could be opened.
    [[nodiscard]] const std::string& databasePath() const;

    static constexpr const char* kFileName = "shared-objects.sqlite";

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::store
