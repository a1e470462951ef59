// The SDK's queue of event messages; the queues share the messages they hold with whoever took them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "services/analytics/sdk/EventMessage.hpp"

namespace services::analytics::sdk {

using EventMessagePtr = std::shared_ptr<EventMessage>;

class IPersistentQueue {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IPersistentQueue";
    /// The range error's message of every queue.
    static constexpr std::string_view kRangeError = "Index out of the range of queue";

    virtual ~IPersistentQueue() = default;
    /// Appends at the tail.
    virtual void enqueue(EventMessagePtr message) = 0;
    /// Removes and returns the head; null when empty.
    [[nodiscard]] virtual EventMessagePtr dequeue() = 0;
    /// The message at the position (0 is the head) without removing it; std::out_of_range outside the queue.
    [[nodiscard]] virtual EventMessagePtr take(std::int32_t index) = 0;
    /// Removes the message at the position.
    virtual void removeAt(std::int32_t index) = 0;
    [[nodiscard]] virtual std::int32_t count() const = 0;
};

}  // namespace services::analytics::sdk
