// The device side a SharedObject writes through; shared by the store and every object it hands out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SharedObject.hpp"
#include "platform/time/Clock.hpp"

namespace platform::store {

/// One flush: applied in a single transaction, all of it or nothing.
struct StoreChanges {
    bool clearFirst = false;  ///< drop every stored value of the object before the rest
    std::map<std::string, StoreValue, std::less<>> upserts;
    std::vector<std::string> removed;
};

enum class WriteResult { Done, Busy };
/// Whether a write waits a while for another writer's lock before it answers Busy.
enum class LockWait { Wait, NoWait };

class SharedObjectBackend {
public:
    /// A pending flush that stays busy this long (on the backend's clock) is reported as failed.
    static constexpr double kPendingGiveUpMs = 5000.0;

    SharedObjectBackend() = default;
    SharedObjectBackend(const SharedObjectBackend&) = delete;
    SharedObjectBackend& operator=(const SharedObjectBackend&) = delete;
    virtual ~SharedObjectBackend() = default;

    /// Applies the changes durably (Done) or not at all: Busy when another writer holds the device (past the
    /// backend's wait with LockWait::Wait, at once with NoWait), StoreError for any other failure.
    [[nodiscard]] virtual WriteResult write(const std::string& name, const std::optional<std::string>& localPath,
                                            const StoreChanges& changes, LockWait wait) = 0;

    /// The clock pending flushes are timed with; it outlives the backend.
    [[nodiscard]] virtual const time::IClock& clock() const = 0;
};

}  // namespace platform::store
