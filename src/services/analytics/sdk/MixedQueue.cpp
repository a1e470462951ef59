/*
 * Presents two queues as one and holds no messages itself: reading, removing and counting cover
 * both, while enqueue reaches only the second.
 */
#include "services/analytics/sdk/MixedQueue.hpp"

#include <stdexcept>
#include <string>

namespace services::analytics::sdk {

MixedQueue::MixedQueue(std::shared_ptr<IPersistentQueue> important, std::shared_ptr<IPersistentQueue> notImportant)
    : important_(std::move(important)), notImportant_(std::move(notImportant)) {}

void MixedQueue::enqueue(EventMessagePtr message) {
    notImportant_->enqueue(std::move(message));
}

EventMessagePtr MixedQueue::dequeue() {
    // An important message added late still leaves before the not-important ones already waiting.
    if (important_->count() > 0) return important_->dequeue();
    return notImportant_->dequeue();
}

std::pair<IPersistentQueue*, std::int32_t> MixedQueue::locate(std::int32_t index) const {
    const std::int32_t importantCount = important_->count();
    if (index >= 0 && index < importantCount) return {important_.get(), index};
    // With 3 important messages, position 4 becomes 4 - 3 = 1 in the other queue. The subtraction
    // comes before the sign is checked again, and 64 bits keep a very negative index from
    // overflowing.
    const std::int64_t inner = std::int64_t{index} - importantCount;
    if (index >= 0 && inner < notImportant_->count()) return {notImportant_.get(), static_cast<std::int32_t>(inner)};
    throw std::out_of_range(std::string(kRangeError));
}

EventMessagePtr MixedQueue::take(std::int32_t index) {
    auto [queue, position] = locate(index);
    return queue->take(position);
}

void MixedQueue::removeAt(std::int32_t index) {
    // A removal moves the later positions down by one, so an index obtained before it may then
    // name another message.
    auto [queue, position] = locate(index);
    queue->removeAt(position);
}

std::int32_t MixedQueue::count() const {
    return important_->count() + notImportant_->count();
}

}  // namespace services::analytics::sdk
