// Shared objects kept in memory only, for tests and headless runs without a data dir; the store owns the
// "device" contents, the objects it hands out are shared.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/SharedObject.hpp"

namespace platform::time {
class IClock;
}

namespace platform::store {

class MemorySharedObjectStore final : public ISharedObjectStore {
public:
    /// Switches that make the device misbehave.
    struct Switches {
        bool failOpen = false;   ///< getLocal throws StoreError
        bool failFlush = false;  ///< every write throws StoreError
        int pendingFlushes = 0;  ///< the next n write attempts answer busy (a flush goes pending)
    };

    /// `clock` times pending flushes and must outlive the store and its objects.
    explicit MemorySharedObjectStore(const time::IClock& clock);
    explicit MemorySharedObjectStore(const time::IClock&&) = delete;  // the clock is borrowed
    ~MemorySharedObjectStore() override;
    MemorySharedObjectStore(const MemorySharedObjectStore&) = delete;
    MemorySharedObjectStore& operator=(const MemorySharedObjectStore&) = delete;

    std::shared_ptr<SharedObject> getLocal(std::string_view name,
                                           const std::optional<std::string>& localPath = std::nullopt) override;
    void pump() override;
    void flushAll() override;

    [[nodiscard]] Switches& switches();
    /// What the "device" holds for that object; none when nothing was ever written for it.
    [[nodiscard]] std::optional<std::map<std::string, StoreValue>> deviceValues(
        std::string_view name, const std::optional<std::string>& localPath = std::nullopt) const;
    /// Writes the device took (busy and failed attempts do not count).
    [[nodiscard]] int completedWrites() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::store
