// The assembled SDK: environment, queues, sender, dispatcher, tracking manager and components. Borrows the
// runtime, which must outlive it; owns the manager and the components, and shares the factory's parts.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/IComponent.hpp"
#include "services/analytics/sdk/ITrackingFactory.hpp"
#include "services/analytics/sdk/TrackingManager.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::sdk {

class TrackingSubsystem {
public:
    static constexpr std::string_view ALREADY_INITIALIZED = "Analytics is already initialized.";
    static constexpr std::string_view NOT_INITIALIZED =
        "Analytics is not initialized. Call TrackingManager.Initialize at first.";

    explicit TrackingSubsystem(platform::runtime::Runtime& runtime) : runtime_(runtime) {}
    /// Stops the components first, then the manager; nothing of the SDK runs afterwards.
    ~TrackingSubsystem();
    TrackingSubsystem(const TrackingSubsystem&) = delete;
    TrackingSubsystem& operator=(const TrackingSubsystem&) = delete;

    /// Assembles the SDK and starts the components in their order; a component that fails to start is logged
    /// and keeps the later ones from starting. A second call throws AnalyticsException.
    void initialize(ITrackingFactory& factory, std::optional<Settings> settings = std::nullopt,
                    std::vector<std::shared_ptr<IComponent>> components = {});

    /// Runs the background worker's waiting actions, so their messages reach the queues and the store, then
    /// asks the queue worker for one delivery step without waiting for its answer. Errors are logged.
    void shutdown();

    /// Throw AnalyticsException before the manager is made.
    [[nodiscard]] TrackingManager& trackingManager() const;
    [[nodiscard]] const std::shared_ptr<IEnvironment>& environment() const;

private:
    platform::runtime::Runtime& runtime_;
    std::shared_ptr<IEnvironment> environment_;
    /// The factory's dispatcher, stopped at destruction.
    std::shared_ptr<IDispatcher> dispatcher_;
    std::shared_ptr<TrackingManager> manager_;
    std::vector<std::shared_ptr<IComponent>> components_;
};

}  // namespace services::analytics::sdk
