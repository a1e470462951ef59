/*
 * Keeps the queued messages in a list whose entries remember whether their file was written. The
 * constructor fills the list from the store, enqueue writes a file before appending, and dequeue
 * and removeAt take the entry out before deleting its file. These three operations also carry the
 * retry of failed writes, so nothing is retried while the queue is left alone.
 */
#include "services/analytics/sdk/PersistentQueue.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/common/Logger.hpp"
#include "services/analytics/sdk/EventMessageAmf.hpp"

namespace services::analytics::sdk {

using core::common::Logger;

PersistentQueue::PersistentQueue(std::shared_ptr<IFileSystem> fileSystem) : fileSystem_(std::move(fileSystem)) {
    // A store that cannot be listed is logged and leaves the queue empty but usable.
    try {
        auto loaded = fileSystem_->loadStorage();
        // The stable sort keeps messages with equal creation times in the order they were loaded.
        std::stable_sort(loaded.begin(), loaded.end(), [](const EventMessagePtr& a, const EventMessagePtr& b) {
            return EventMessage::compareByCreateTime(*a, *b) < 0;
        });
        for (auto& message : loaded) entries_.push_back({std::move(message), true});
    } catch (const std::exception& e) {
        Logger::log(std::string("PersistentQueue => initialization error:: ") + e.what());
    }
}

bool PersistentQueue::store(const EventMessage& message) {
    // The eventId is the name the file is stored under. A message without one is held in memory
    // only and counts as unwritten.
    if (!message.eventId) {
        Logger::log("PersistentQueue => enqueue:: ERROR = a message without an eventId cannot be stored");
        return false;
    }
    return fileSystem_->saveData(*message.eventId, EventMessageAmf::toValue(message));
}

void PersistentQueue::retryUnwritten() {
    // If storing A fails in enqueue, the flag closes: the next enqueue stores only its own
    // message, and A is tried again at the first change after tick().
    if (!retryAllowed_) return;
    bool tried = false;
    for (auto& entry : entries_) {
        if (entry.written) continue;
        tried = true;
        entry.written = store(*entry.message);
    }
    if (tried) retryAllowed_ = false;
}

void PersistentQueue::enqueue(EventMessagePtr message) {
    if (!message) throw std::invalid_argument("EventMessage must be not empty.");
    retryUnwritten();
    const bool written = store(*message);
    if (!written) retryAllowed_ = false;  // this tick's attempt at the store was made
    entries_.push_back({std::move(message), written});
}

void PersistentQueue::forget(const Entry& entry) {
    if (entry.message->eventId) (void)fileSystem_->clearData(*entry.message->eventId);
}

EventMessagePtr PersistentQueue::dequeue() {
    if (entries_.empty()) return nullptr;
    Entry head = std::move(entries_.front());
    entries_.pop_front();
    // The entry has left the list by now; otherwise the retry below could write the file of an
    // unwritten head again after its deletion.
    forget(head);
    retryUnwritten();
    return head.message;
}

EventMessagePtr PersistentQueue::take(std::int32_t index) {
    if (index < 0 || index >= count()) throw std::out_of_range(std::string(kRangeError));
    return entries_[static_cast<std::size_t>(index)].message;
}

void PersistentQueue::removeAt(std::int32_t index) {
    if (index < 0 || index >= count()) return;
    const Entry entry = std::move(entries_[static_cast<std::size_t>(index)]);
    entries_.erase(entries_.begin() + index);
    forget(entry);
    retryUnwritten();
}

std::int32_t PersistentQueue::unwrittenCount() const {
    return static_cast<std::int32_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.written; }));
}

}  // namespace services::analytics::sdk
