// Makes the SDK's parts for its assembly; what it returns is shared with the SDK.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "services/analytics/sdk/IDispatcher.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"
#include "services/analytics/sdk/IEventSender.hpp"
#include "services/analytics/sdk/IFileSystem.hpp"

namespace services::analytics::sdk {

class ITrackingFactory {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::ITrackingFactory";

    virtual ~ITrackingFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<IEventSender> createEventSender() = 0;
    [[nodiscard]] virtual std::shared_ptr<IEnvironment> createEnvironment() = 0;
    [[nodiscard]] virtual std::shared_ptr<IFileSystem> createFileSystem() = 0;
    /// `beforeTick`, when given, runs at the start of every background tick (the event store's write retry).
    [[nodiscard]] virtual std::shared_ptr<IDispatcher> createDispatcher(std::function<void()> beforeTick = {}) = 0;
};

}  // namespace services::analytics::sdk
