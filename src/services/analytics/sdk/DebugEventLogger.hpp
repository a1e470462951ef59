// A sender for debug builds: forwards to the wrapped sender, then appends every sent message to the store's log.
// Shares the wrapped sender and the file system.
#pragma once

#include <memory>
#include <string>

#include "services/analytics/sdk/IEventSender.hpp"
#include "services/analytics/sdk/IFileSystem.hpp"

namespace services::analytics::sdk {

/// The log grows by one message per message sent and is never cleared.
class DebugEventLogger final : public IEventSender {
public:
    DebugEventLogger(std::shared_ptr<IFileSystem> fileSystem, std::string logName,
                     std::shared_ptr<IEventSender> sender);

    void send(const EventMessage& eventMessage, Callback callback = {}) override;
    void sendBatch(const EventMessageBatch& eventMessageBatch, Callback callback = {}) override;
    void sendPing(Callback callback = {}) override;

private:
    void append(const EventMessage& message);

    std::shared_ptr<IFileSystem> fileSystem_;
    std::string logName_;
    std::shared_ptr<IEventSender> sender_;
};

}  // namespace services::analytics::sdk
