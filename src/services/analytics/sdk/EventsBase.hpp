// The SDK's process-wide entry: initialises the one TrackingSubsystem and reaches its manager and environment.
// Owns the subsystem and the factory it was made with until resetForTests().
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/IComponent.hpp"
#include "services/analytics/sdk/ITrackingFactory.hpp"
#include "services/analytics/sdk/TrackingSubsystem.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::sdk {

class EventsBase {
public:
    static constexpr std::string_view ALREADY_INITIALIZED = "Analytics is already initialized.";
    static constexpr std::string_view NOT_INITIALIZED =
        "Analytics is not initialized. Call Events.initialize at first.";

    /// Once per process: throws AnalyticsException when called before. The SDK counts as initialised even when
    /// the assembly fails. The runtime must outlive the SDK.
    static void initialize(platform::runtime::Runtime& runtime, std::shared_ptr<ITrackingFactory> factory,
                           std::optional<Settings> settings = std::nullopt,
                           std::vector<std::shared_ptr<IComponent>> components = {});
    /// Throw AnalyticsException before initialize.
    [[nodiscard]] static const std::shared_ptr<IEnvironment>& environment();
    [[nodiscard]] static TrackingManager& trackBase();
    [[nodiscard]] static bool initialized() { return instance().subsystem != nullptr; }

    /// Drops the SDK so that a test can initialise another; nothing of the old one runs afterwards.
    static void resetForTests();
    /// Before the runtime it borrows goes: hands the waiting reports to the queues and the store, gives the
    /// sender one try without waiting, then drops the SDK as resetForTests.
    static void shutdown();

    /// Does nothing.
    void destroy() {}

protected:
    struct Instance {
        std::shared_ptr<ITrackingFactory> factory;
        std::unique_ptr<TrackingSubsystem> subsystem;
    };
    [[nodiscard]] static Instance& instance();
    [[nodiscard]] static TrackingSubsystem& subsystem();
};

}  // namespace services::analytics::sdk
