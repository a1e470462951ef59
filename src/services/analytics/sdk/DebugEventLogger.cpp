/*
 * Passes each call on to the wrapped sender and then writes the messages to a log; pings are
 * passed on but not logged.
 */
#include "services/analytics/sdk/DebugEventLogger.hpp"

#include "services/analytics/sdk/EventMessageAmf.hpp"

namespace services::analytics::sdk {

DebugEventLogger::DebugEventLogger(std::shared_ptr<IFileSystem> fileSystem, std::string logName,
                                   std::shared_ptr<IEventSender> sender)
    : fileSystem_(std::move(fileSystem)), logName_(std::move(logName)), sender_(std::move(sender)) {}

void DebugEventLogger::send(const EventMessage& eventMessage, Callback callback) {
    // The sender goes first: if it throws, nothing is logged. The log entry does not wait for the
    // callback, so it shows that the message was handed over, not that it arrived.
    sender_->send(eventMessage, std::move(callback));
    append(eventMessage);
}

void DebugEventLogger::sendBatch(const EventMessageBatch& eventMessageBatch, Callback callback) {
    sender_->sendBatch(eventMessageBatch, std::move(callback));
    for (const auto& message : eventMessageBatch.eventMessages) append(message);
}

void DebugEventLogger::sendPing(Callback callback) {
    sender_->sendPing(std::move(callback));
}

void DebugEventLogger::append(const EventMessage& message) {
    // A failed write is logged by the file system; sending goes on.
    (void)fileSystem_->addData(logName_, EventMessageAmf::toValue(message));
}

}  // namespace services::analytics::sdk
