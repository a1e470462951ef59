// A unit of work over one delivery attempt: reads messages without removing them, then commits or rolls back.
#pragma once

#include <memory>
#include <vector>

#include "services/analytics/sdk/IPersistentQueue.hpp"

namespace services::analytics::sdk {

/// Shares the wrapped queue. `commit` removes exactly the messages this transaction read, found by their event
/// id (by identity when they have none), wherever they stand in the wrapped queue by then: messages queued
/// ahead of them while the transaction was open stay.
class TransactionalQueue final : public IPersistentQueue {
public:
    explicit TransactionalQueue(std::shared_ptr<IPersistentQueue> queue) : queue_(std::move(queue)) {}

    /// The next message, from the head, that this transaction has not read yet; null when there is none. The
    /// wrapped queue is not changed.
    [[nodiscard]] EventMessagePtr dequeue() override;
    /// Held back until the commit.
    void enqueue(EventMessagePtr message) override;
    [[nodiscard]] EventMessagePtr take(std::int32_t index) override { return queue_->take(index); }
    void removeAt(std::int32_t index) override { queue_->removeAt(index); }
    /// Wrapped count + pending count - read count.
    [[nodiscard]] std::int32_t count() const override;

    /// Appends the pending messages to the wrapped queue, then removes the messages read.
    void commit();
    /// Forgets what was read and drops the pending messages; the wrapped queue is not changed.
    void rollback();

    [[nodiscard]] std::int32_t readCount() const { return static_cast<std::int32_t>(read_.size()); }

private:
    [[nodiscard]] bool wasRead(const EventMessagePtr& message) const;

    std::shared_ptr<IPersistentQueue> queue_;
    std::vector<EventMessagePtr> read_;
    std::vector<EventMessagePtr> pending_;
};

}  // namespace services::analytics::sdk
