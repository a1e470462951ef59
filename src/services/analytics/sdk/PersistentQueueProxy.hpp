// A queue that forwards every operation to the queue it wraps; the base of the limiting and validating queues.
#pragma once

#include <memory>
#include <utility>

#include "services/analytics/sdk/IPersistentQueue.hpp"

namespace services::analytics::sdk {

/// Shares the wrapped queue.
class PersistentQueueProxy : public IPersistentQueue {
public:
    explicit PersistentQueueProxy(std::shared_ptr<IPersistentQueue> queue) : queue_(std::move(queue)) {}

    void enqueue(EventMessagePtr message) override { queue_->enqueue(std::move(message)); }
    [[nodiscard]] EventMessagePtr dequeue() override { return queue_->dequeue(); }
    [[nodiscard]] EventMessagePtr take(std::int32_t index) override { return queue_->take(index); }
    void removeAt(std::int32_t index) override { queue_->removeAt(index); }
    [[nodiscard]] std::int32_t count() const override { return queue_->count(); }

protected:
    [[nodiscard]] IPersistentQueue& wrapped() const { return *queue_; }

private:
    std::shared_ptr<IPersistentQueue> queue_;
};

}  // namespace services::analytics::sdk
