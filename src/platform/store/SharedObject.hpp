// A local shared object: one named record of typed values, written to the device on flush().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/events/EventDispatcher.hpp"

namespace platform::store {

using StoreBytes = std::vector<std::uint8_t>;
/// The kinds a stored value keeps: null, Boolean, int, number, text, bytes.
using StoreValue = std::variant<std::monostate, bool, std::int32_t, double, std::string, StoreBytes>;

/// Raised when the store cannot be opened, written or cleared.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FlushStatus { Flushed, Pending };
[[nodiscard]] std::string_view flushStatusText(FlushStatus status);  // "flushed" / "pending"

/// "netStatus" reports of a pending flush: code "SharedObject.Flush.Success" (level "status") or
/// "SharedObject.Flush.Failed" (level "error").
class NetStatusEvent : public events::Event {
public:
    static constexpr std::string_view NET_STATUS = "netStatus";
    static constexpr std::string_view FLUSH_SUCCESS = "SharedObject.Flush.Success";
    static constexpr std::string_view FLUSH_FAILED = "SharedObject.Flush.Failed";
    NetStatusEvent(std::string code, std::string level)
        : events::Event(std::string(NET_STATUS)), code(std::move(code)), level(std::move(level)) {}
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;
    std::string code;
    std::string level;
};

class SharedObjectBackend;
enum class LockWait;

/// Values set here live in memory until flush() writes them in one transaction; a crash at any moment
/// leaves the old or the new values on the device, never a mix. Obtained from ISharedObjectStore.
class SharedObject : public events::EventDispatcher {
public:
    SharedObject(std::string name, std::optional<std::string> localPath, std::map<std::string, StoreValue> values,
                 std::shared_ptr<SharedObjectBackend> backend);
    ~SharedObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::optional<std::string>& localPath() const { return localPath_; }

    /// The value under the key, or null when absent.
    [[nodiscard]] const StoreValue* get(std::string_view key) const;
    [[nodiscard]] bool has(std::string_view key) const { return get(key) != nullptr; }
    void set(std::string_view key, StoreValue value);
    bool remove(std::string_view key);
    [[nodiscard]] std::vector<std::string> keys() const;
    [[nodiscard]] std::size_t size() const { return values_.size(); }
    [[nodiscard]] const std::map<std::string, StoreValue, std::less<>>& values() const { return values_; }

    /// Writes the changed values to the device. Flushed: durable before return. Pending: another writer
    /// still held the device after a short wait; a "netStatus" event reports the outcome later. Throws
    /// StoreError when the write failed.
    FlushStatus flush();
    /// Removes every value, from memory and from the device. A busy device makes it pending like flush();
    /// on failure it throws StoreError and the object is left as it was.
    void clear();

    /// Called by the store's pump: retries a pending flush.
    void retryPending();
    [[nodiscard]] bool hasPendingFlush() const { return pendingSince_.has_value(); }
    /// True while memory holds changes the device has not taken yet.
    [[nodiscard]] bool isDirty() const { return clearPending_ || !dirty_.empty(); }

private:
    /// Writes the changed keys; false when the device is busy. Throws StoreError.
    bool writeDirty(LockWait wait);
    void finishPending(std::string_view code, std::string_view level);

    std::string name_;
    std::optional<std::string> localPath_;
    std::map<std::string, StoreValue, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  ///< keys set or removed since the last good flush
    std::shared_ptr<SharedObjectBackend> backend_;
    bool clearPending_ = false;  ///< clear() not yet on the device
    std::optional<double> pendingSince_;
    int pendingAttempts_ = 0;
};

/// The device's shared objects by name and optional local path.
class ISharedObjectStore {
public:
    virtual ~ISharedObjectStore() = default;
    /// The store named `name` under `localPath` (none = the application's default place). The same
    /// object comes back while anyone holds it. Throws StoreError when it cannot be opened.
    virtual std::shared_ptr<SharedObject> getLocal(std::string_view name,
                                                   const std::optional<std::string>& localPath = std::nullopt) = 0;
    /// Retries pending flushes; called once per frame.
    virtual void pump() = 0;
    /// Writes the unsaved values of every object handed out and still held, at once (the application is
    /// leaving); a write that fails is traced and the others go on.
    virtual void flushAll() = 0;
};

}  // namespace platform::store
