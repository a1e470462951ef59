/*
 * Holds a record's values in memory and tracks which keys changed, so that a flush sends just
 * those. set, remove and clear mark changes; flush, clear, retryPending and the destructor pass
 * them to the backend through writeDirty, which forgets the marks only once the write is done. A
 * busy backend starts a wait in pendingSince_, which a later retry, flush or clear ends with a
 * success or failure event.
 */
#include "platform/store/SharedObject.hpp"

#include "platform/store/SharedObjectBackend.hpp"

namespace platform::store {

std::string_view flushStatusText(FlushStatus status) {
    switch (status) {
        case FlushStatus::Flushed:
            return "flushed";
        case FlushStatus::Pending:
            return "pending";
    }
    return "pending";
}

std::shared_ptr<events::Event> NetStatusEvent::clone() const {
    auto copy = std::make_shared<NetStatusEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

SharedObject::SharedObject(std::string name, std::optional<std::string> localPath,
                           std::map<std::string, StoreValue> values, std::shared_ptr<SharedObjectBackend> backend)
    : name_(std::move(name)),
      localPath_(std::move(localPath)),
      values_(std::make_move_iterator(values.begin()), std::make_move_iterator(values.end())),
      backend_(std::move(backend)) {
    if (!backend_) throw StoreError("SharedObject \"" + name_ + "\": no backend");
}

SharedObject::~SharedObject() {
    // A flush was asked for and is still waiting: give it one last chance before the values go.
    if (pendingSince_) {
        try {
            (void)writeDirty(LockWait::Wait);
        } catch (...) {  // NOLINT(bugprone-empty-catch): nobody is left to tell
        }
    }
}

const StoreValue* SharedObject::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SharedObject::set(std::string_view key, StoreValue value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // Marked even when the new value equals the old one, so such a set still causes a write.
    dirty_.emplace(key);
}

bool SharedObject::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    // The key is now dirty but absent from values_, which writeDirty reads as a removal.
    dirty_.emplace(key);
    return true;
}

std::vector<std::string> SharedObject::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

bool SharedObject::writeDirty(LockWait wait) {
    StoreChanges changes;
    changes.clearFirst = clearPending_;
    // Values are looked up at write time, so several sets of one key send just the last. With a
    // set and b removed, a goes into upserts and b into removed.
    for (const auto& key : dirty_) {
        auto it = values_.find(key);
        if (it == values_.end())
            changes.removed.push_back(key);
        else
            changes.upserts.emplace(key, it->second);
    }
    // Busy or a throw leaves the marks in place, so the next attempt covers these changes and
    // newer ones.
    if (backend_->write(name_, localPath_, changes, wait) == WriteResult::Busy) return false;
    dirty_.clear();
    clearPending_ = false;
    return true;
}

void SharedObject::finishPending(std::string_view code, std::string_view level) {
    // The wait is cleared before the dispatch, so a listener that calls flush or clear can't end
    // the same wait twice.
    pendingSince_.reset();
    pendingAttempts_ = 0;
    NetStatusEvent event{std::string(code), std::string(level)};
    dispatchEvent(event);
}

FlushStatus SharedObject::flush() {
    if (!isDirty()) {
        // A pending flush always has something dirty, so nothing waits here.
        return FlushStatus::Flushed;
    }
    bool done = false;
    try {
        done = writeDirty(LockWait::Wait);
    } catch (const StoreError&) {
        // An earlier flush said "pending"; its listeners still get their answer.
        if (pendingSince_) finishPending(NetStatusEvent::FLUSH_FAILED, "error");
        throw;
    }
    if (done) {
        if (pendingSince_) finishPending(NetStatusEvent::FLUSH_SUCCESS, "status");
        return FlushStatus::Flushed;
    }
    // A second busy flush keeps the first start time, so repeated calls don't push back the
    // give-up limit.
    if (!pendingSince_) pendingSince_ = backend_->clock().nowMs();
    ++pendingAttempts_;
    return FlushStatus::Pending;
}

void SharedObject::clear() {
    // Kept aside until the backend has answered, since a failed clear has to put everything back.
    auto savedValues = std::move(values_);
    auto savedDirty = std::move(dirty_);
    const bool savedClear = clearPending_;
    values_.clear();
    dirty_.clear();
    // This flag alone makes isDirty true, so clearing an empty object still reaches the device.
    // Keys set while the clear waits go out in the same write, after the wipe.
    clearPending_ = true;
    bool done = false;
    try {
        done = writeDirty(LockWait::Wait);
    } catch (...) {
        // Nothing happened: memory stays as it was.
        values_ = std::move(savedValues);
        dirty_ = std::move(savedDirty);
        clearPending_ = savedClear;
        if (pendingSince_) finishPending(NetStatusEvent::FLUSH_FAILED, "error");
        throw;
    }
    if (done) {
        if (pendingSince_) finishPending(NetStatusEvent::FLUSH_SUCCESS, "status");
    } else if (!pendingSince_) {
        pendingSince_ = backend_->clock().nowMs();
    }
}

void SharedObject::retryPending() {
    if (!pendingSince_) return;
    ++pendingAttempts_;
    bool done = false;
    try {
        done = writeDirty(LockWait::NoWait);  // once per frame: never holds the frame up
    } catch (const StoreError&) {
        // The values stay in memory and dirty; the next flush tries again.
        finishPending(NetStatusEvent::FLUSH_FAILED, "error");
        return;
    }
    if (done) {
        finishPending(NetStatusEvent::FLUSH_SUCCESS, "status");
    } else if (backend_->clock().nowMs() - *pendingSince_ >= SharedObjectBackend::kPendingGiveUpMs) {
        finishPending(NetStatusEvent::FLUSH_FAILED, "error");
    }
}

}  // namespace platform::store
