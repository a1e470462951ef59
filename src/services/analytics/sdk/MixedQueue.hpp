// One view over the important and the not-important queue, important messages first.
#pragma once

#include <memory>

#include "services/analytics/sdk/IPersistentQueue.hpp"

namespace services::analytics::sdk {

/// Shares both queues. Positions count the important queue's messages first; one outside both fails with
/// std::out_of_range "Index out of the range of queue" in take and removeAt.
class MixedQueue final : public IPersistentQueue {
public:
    MixedQueue(std::shared_ptr<IPersistentQueue> important, std::shared_ptr<IPersistentQueue> notImportant);

    /// Appends to the not-important queue.
    void enqueue(EventMessagePtr message) override;
    [[nodiscard]] EventMessagePtr dequeue() override;
    [[nodiscard]] EventMessagePtr take(std::int32_t index) override;
    void removeAt(std::int32_t index) override;
    [[nodiscard]] std::int32_t count() const override;

private:
    /// The queue holding the position and the position within it.
    [[nodiscard]] std::pair<IPersistentQueue*, std::int32_t> locate(std::int32_t index) const;

    std::shared_ptr<IPersistentQueue> important_;
    std::shared_ptr<IPersistentQueue> notImportant_;
};

}  // namespace services::analytics::sdk
