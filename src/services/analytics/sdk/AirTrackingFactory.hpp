// The default factory of the SDK's parts: the HTTP sender, the environment of the running game, the event store's
// file system over the runtime's private files, and the background worker. Borrows the runtime and the stage,
// which must outlive it; makes each part once and shares it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/ITrackingFactory.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::sdk {

class AirTrackingFactory : public ITrackingFactory {
public:
    /// The event store's folder in the private files.
    static constexpr std::string_view WORKING_PATH = "AnalyticsEvents";

    /// Without an environment a new AirEnvironment is made at once. Without a server address the sender uses
    /// `defaultServerUrl` (the setting "analytics.defaultServerUrl"); without that either, it answers "error".
    AirTrackingFactory(platform::runtime::Runtime& runtime, std::optional<std::string> serverUri,
                       std::shared_ptr<IEnvironment> environment, const SessionInfo& sessionInfo,
                       const AirEnvironment::Stage* stage = nullptr,
                       std::optional<InputState> inputState = std::nullopt, bool isDebug = false,
                       std::optional<std::string> defaultServerUrl = std::nullopt);

    /// In debug mode every call wraps the sender once more in a DebugEventLogger on the store's "log".
    [[nodiscard]] std::shared_ptr<IEventSender> createEventSender() override;
    [[nodiscard]] std::shared_ptr<IEnvironment> createEnvironment() override { return environment_; }
    [[nodiscard]] std::shared_ptr<IFileSystem> createFileSystem() override;
    /// A BackgroundWorker with the debug flag; `beforeTick` is used by the first call only.
    [[nodiscard]] std::shared_ptr<IDispatcher> createDispatcher(std::function<void()> beforeTick = {}) override;

protected:
    /// The undecorated sender, made at the first createEventSender.
    [[nodiscard]] virtual std::shared_ptr<IEventSender> makeEventSender(const std::string& baseAddress);
    [[nodiscard]] platform::runtime::Runtime& runtime() const { return runtime_; }

private:
    platform::runtime::Runtime& runtime_;
    std::string serverUri_;
    bool isDebug_;
    std::shared_ptr<IEnvironment> environment_;
    std::shared_ptr<IEventSender> sender_;
    std::shared_ptr<IFileSystem> fileSystem_;
    std::shared_ptr<IDispatcher> dispatcher_;
};

}  // namespace services::analytics::sdk
