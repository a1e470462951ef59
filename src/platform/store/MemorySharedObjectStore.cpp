/*
 * Keeps shared objects in a map that plays the device, with switches that make opening fail,
 * writes fail or writes answer busy. getLocal returns the object still held or builds a new one
 * from a copy of the stored values; its flushes come back through the backend's write, which
 * changes the map. The backend is shared with the objects, so one that outlives the store can
 * still write.
 */
#include "platform/store/MemorySharedObjectStore.hpp"

#include <utility>
#include <vector>

#include "platform/store/LiveSharedObjects.hpp"
#include "platform/store/SharedObjectBackend.hpp"
#include "platform/time/Clock.hpp"

namespace platform::store {

namespace {

using ObjectKey = LiveSharedObjects::Key;

class MemoryBackend final : public SharedObjectBackend {
public:
    explicit MemoryBackend(const time::IClock& clock) : clock_(clock) {}

    WriteResult write(const std::string& name, const std::optional<std::string>& localPath, const StoreChanges& changes,
                      LockWait /*wait*/) override {
        // The failure switch is tested first, so a failing write uses up none of the pending
        // count. Both early exits come before the map is touched, which keeps a write all or
        // nothing.
        if (switches.failFlush) throw StoreError("SharedObject \"" + name + "\": write failed (failFlush)");
        if (switches.pendingFlushes > 0) {
            --switches.pendingFlushes;
            return WriteResult::Busy;
        }
        // The record is created even when the changes only remove, so deviceValues then gives an
        // empty map, not none.
        auto& stored = device[ObjectKey{name, localPath}];
        // Clearing has to come first, or it would wipe the upserts of the same write.
        if (changes.clearFirst) stored.clear();
        for (const auto& key : changes.removed) stored.erase(key);
        for (const auto& [key, value] : changes.upserts) stored[key] = value;
        ++completedWrites;
        return WriteResult::Done;
    }

    [[nodiscard]] const time::IClock& clock() const override { return clock_; }

    MemorySharedObjectStore::Switches switches;
    std::map<ObjectKey, std::map<std::string, StoreValue>> device;
    int completedWrites = 0;

private:
    const time::IClock& clock_;
};

}  // namespace

struct MemorySharedObjectStore::Impl {
    std::shared_ptr<MemoryBackend> backend;
    LiveSharedObjects live;
};

MemorySharedObjectStore::MemorySharedObjectStore(const time::IClock& clock) : impl_(std::make_unique<Impl>()) {
    impl_->backend = std::make_shared<MemoryBackend>(clock);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
MemorySharedObjectStore::~MemorySharedObjectStore() = default;

std::shared_ptr<SharedObject> MemorySharedObjectStore::getLocal(std::string_view name,
                                                                const std::optional<std::string>& localPath) {
    return impl_->live.getOrOpen(name, localPath, [this, &localPath](const LiveSharedObjects::Key& key) {
        // Runs only when no live object is held under the key, so failOpen doesn't affect objects
        // already handed out.
        if (impl_->backend->switches.failOpen)
            throw StoreError("SharedObject \"" + key.first + "\": cannot open (failOpen)");
        std::map<std::string, StoreValue> values;
        if (auto it = impl_->backend->device.find(key); it != impl_->backend->device.end()) values = it->second;
        return std::make_shared<SharedObject>(key.first, localPath, std::move(values), impl_->backend);
    });
}

void MemorySharedObjectStore::pump() {
    impl_->live.retryPending();
}

void MemorySharedObjectStore::flushAll() {
    impl_->live.flushAll();
}

MemorySharedObjectStore::Switches& MemorySharedObjectStore::switches() {
    return impl_->backend->switches;
}

std::optional<std::map<std::string, StoreValue>> MemorySharedObjectStore::deviceValues(
    std::string_view name, const std::optional<std::string>& localPath) const {
    auto it = impl_->backend->device.find(ObjectKey{std::string(name), localPath});
    if (it == impl_->backend->device.end()) return std::nullopt;
    return it->second;
}

int MemorySharedObjectStore::completedWrites() const {
    return impl_->backend->completedWrites;
}

}  // namespace platform::store
