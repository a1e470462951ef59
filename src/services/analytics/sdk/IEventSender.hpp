// The SDK's transport contract: delivers single messages and batches, and pings; each request answers once
// with a result word. The caller keeps what it hands over; the sender copies what it needs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "services/analytics/sdk/EventMessage.hpp"
#include "services/analytics/sdk/EventMessageBatch.hpp"

namespace services::analytics::sdk {

/// A sender calls a request's callback exactly once, on a later loop turn, and also dispatches on itself an
/// event whose type is the result word. A callback never runs inside send, sendBatch or sendPing.
class IEventSender : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IEventSender";

    /// The message or batch is finished with, and the service is reachable (any 2xx).
    static constexpr std::string_view COMPLETE = "complete";
    /// The server refused the content (400, 403 or 500): sending it again is useless.
    static constexpr std::string_view SERVER_DECLINE = "server_decline";
    /// The service is out of reach or the request failed otherwise: the messages stay queued.
    static constexpr std::string_view ERROR = "error";

    using Callback = std::function<void(const std::string& result)>;

    /// Throws EventCorruptedException ("EventMessage must be not empty.") for a message without id or name.
    virtual void send(const EventMessage& eventMessage, Callback callback = {}) = 0;
    /// Throws EventCorruptedException ("EventMessageBatch must be not empty.") for a batch without messages.
    virtual void sendBatch(const EventMessageBatch& eventMessageBatch, Callback callback = {}) = 0;
    /// Asks whether the service can be reached.
    virtual void sendPing(Callback callback = {}) = 0;
};

}  // namespace services::analytics::sdk
