/*
 * Wires the SDK's parts to one runtime. The environment is settled in the constructor, while
 * sender, file system and dispatcher wait for their first request and are then held here. In debug
 * mode createEventSender() also calls createFileSystem(), so the send log goes through the same
 * store object that other callers receive.
 */
#include "services/analytics/sdk/AirTrackingFactory.hpp"

#include "platform/runtime/Runtime.hpp"
#include "services/analytics/sdk/AirFileSystem.hpp"
#include "services/analytics/sdk/BackgroundWorker.hpp"
#include "services/analytics/sdk/DebugEventLogger.hpp"
#include "services/analytics/sdk/HttpEventSender.hpp"

namespace services::analytics::sdk {

// Only an absent serverUri falls back to the default; a given one is kept whatever it holds.
AirTrackingFactory::AirTrackingFactory(platform::runtime::Runtime& runtime, std::optional<std::string> serverUri,
                                       std::shared_ptr<IEnvironment> environment, const SessionInfo& sessionInfo,
                                       const AirEnvironment::Stage* stage, std::optional<InputState> inputState,
                                       bool isDebug, std::optional<std::string> defaultServerUrl)
    : runtime_(runtime),
      serverUri_(serverUri ? std::move(*serverUri) : defaultServerUrl.value_or("")),
      isDebug_(isDebug),
      environment_(std::move(environment)) {
    // sessionInfo, stage and inputState matter only in this branch; a supplied environment is used
    // unchanged.
    if (!environment_) {
        environment_ = std::make_shared<AirEnvironment>(
            sessionInfo, runtime.privateFiles(), runtime.ids(),
            AirEnvironment::DeviceFacts::fromCapabilities(runtime.capabilities), stage, inputState);
    }
}

std::shared_ptr<IEventSender> AirTrackingFactory::makeEventSender(const std::string& baseAddress) {
    return std::make_shared<HttpEventSender>(runtime_, baseAddress);
}

std::shared_ptr<IEventSender> AirTrackingFactory::createEventSender() {
    if (!sender_) {
        // Called from here and not from the constructor, so that an override in a derived class is
        // reached.
        sender_ = makeEventSender(serverUri_);
    }
    if (isDebug_) {
        sender_ = std::make_shared<DebugEventLogger>(createFileSystem(), std::string(AirFileSystem::kLogName), sender_);
    }
    return sender_;
}

std::shared_ptr<IFileSystem> AirTrackingFactory::createFileSystem() {
    if (!fileSystem_) {
        // The folder is fixed at creation, so a later initialize() on this store has no effect.
        fileSystem_ = std::make_shared<AirFileSystem>(runtime_.privateFiles(), std::string(WORKING_PATH));
    }
    return fileSystem_;
}

std::shared_ptr<IDispatcher> AirTrackingFactory::createDispatcher(std::function<void()> beforeTick) {
    if (!dispatcher_) {
        dispatcher_ = std::make_shared<BackgroundWorker>(runtime_, isDebug_, BackgroundWorker::kDefaultBudgetMs,
                                                         BackgroundWorker::kDefaultTickMs, std::move(beforeTick));
    }
    return dispatcher_;
}

}  // namespace services::analytics::sdk
