/*
 * Holds the messages in a deque with the head at the front, so a position is directly an index
 * into it.
 */
#include "services/analytics/sdk/MemoryQueue.hpp"

#include <stdexcept>
#include <string>

namespace services::analytics::sdk {

void MemoryQueue::enqueue(EventMessagePtr message) {
    // Keeping null out means that a null from dequeue can only stand for an empty queue.
    if (!message) throw std::invalid_argument("EventMessage must be not empty.");
    messages_.push_back(std::move(message));
}

EventMessagePtr MemoryQueue::dequeue() {
    if (messages_.empty()) return nullptr;
    EventMessagePtr head = std::move(messages_.front());
    messages_.pop_front();
    return head;
}

EventMessagePtr MemoryQueue::take(std::int32_t index) {
    if (index < 0 || index >= count()) throw std::out_of_range(std::string(kRangeError));
    // The caller gets a shared pointer to the same message, which also stays queued.
    return messages_[static_cast<std::size_t>(index)];
}

void MemoryQueue::removeAt(std::int32_t index) {
    if (index < 0 || index >= count()) return;
    messages_.erase(messages_.begin() + index);
}

}  // namespace services::analytics::sdk
