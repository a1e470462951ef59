/*
 * Tracks which messages of a shared queue one transaction has read, leaving them in place until
 * commit. dequeue records each message in read_, enqueue collects in pending_, and commit applies
 * both to the wrapped queue, while rollback just empties them.
 */
#include "services/analytics/sdk/TransactionalQueue.hpp"

#include <algorithm>

namespace services::analytics::sdk {

namespace {

bool sameMessage(const EventMessagePtr& a, const EventMessagePtr& b) {
    if (a == b) return true;
    return a && b && a->eventId && b->eventId && *a->eventId == *b->eventId;
}

}  // namespace

bool TransactionalQueue::wasRead(const EventMessagePtr& message) const {
    return std::any_of(read_.begin(), read_.end(), [&](const EventMessagePtr& r) { return sameMessage(r, message); });
}

EventMessagePtr TransactionalQueue::dequeue() {
    const std::int32_t total = queue_->count();
    // Usually the message at the read count; a message queued ahead of the ones read moves them back.
    for (std::int32_t i = 0; i < total; ++i) {
        // With A read from A, B, C the search starts at 1 and finds B. If X was put in front,
        // position 1 is A, which is skipped for B; X is reached later by wrapping round.
        const std::int32_t position = (readCount() + i) % total;
        EventMessagePtr message = queue_->take(position);
        if (!wasRead(message)) {
            read_.push_back(message);
            return message;
        }
    }
    return nullptr;
}

void TransactionalQueue::enqueue(EventMessagePtr message) {
    pending_.push_back(std::move(message));
}

std::int32_t TransactionalQueue::count() const {
    return queue_->count() + static_cast<std::int32_t>(pending_.size()) - readCount();
}

void TransactionalQueue::commit() {
    std::vector<EventMessagePtr> pending;
    pending.swap(pending_);
    for (auto& message : pending) queue_->enqueue(std::move(message));

    std::vector<EventMessagePtr> read;
    read.swap(read_);
    for (const auto& message : read) {
        for (std::int32_t i = 0; i < queue_->count(); ++i) {
            if (sameMessage(queue_->take(i), message)) {
                queue_->removeAt(i);
                // One read removes one message, and a message already gone is passed over.
                break;
            }
        }
    }
}

void TransactionalQueue::rollback() {
    read_.clear();
    pending_.clear();
}

}  // namespace services::analytics::sdk
