// The plain in-memory queue of event messages.
#pragma once

#include <deque>

#include "services/analytics/sdk/IPersistentQueue.hpp"

namespace services::analytics::sdk {

class MemoryQueue final : public IPersistentQueue {
public:
    /// A null message is refused with std::invalid_argument.
    void enqueue(EventMessagePtr message) override;
    [[nodiscard]] EventMessagePtr dequeue() override;
    [[nodiscard]] EventMessagePtr take(std::int32_t index) override;
    /// A position outside the queue removes nothing.
    void removeAt(std::int32_t index) override;
    [[nodiscard]] std::int32_t count() const override { return static_cast<std::int32_t>(messages_.size()); }

private:
    std::deque<EventMessagePtr> messages_;
};

}  // namespace services::analytics::sdk
