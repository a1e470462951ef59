// Reports the device facts as "EnvironmentChanged": all five at start, then each change per check period. Owns
// its timer; shares the environment and the manager.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "services/analytics/sdk/IComponent.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"
#include "services/analytics/sdk/ITimer.hpp"

namespace services::analytics::sdk {

/// "Locale" carries the environment's language.
class EnvironmentWatcher final : public IComponent {
public:
    static constexpr std::string_view EVENT_NAME = "EnvironmentChanged";
    static constexpr std::array<std::string_view, 5> kWatched = {"windowState", "inputState", "screenResolution",
                                                                 "screenOrientation", "locale"};

    /// Reads and remembers every watched value at once.
    EnvironmentWatcher(std::shared_ptr<IEnvironment> environment, std::unique_ptr<ITimer> timer, TimeSpan checkPeriod);

    /// Starts the checks, then reports every watched value; a failed report reaches the caller.
    void initialize(std::shared_ptr<IComponentTarget> trackingManager) override;
    void dispose();

private:
    [[nodiscard]] std::string read(std::string_view property) const;
    [[nodiscard]] static std::string reportingName(std::string_view property);
    void tick();

    std::shared_ptr<IEnvironment> environment_;
    std::unique_ptr<ITimer> timer_;
    TimeSpan checkPeriod_;
    std::shared_ptr<IComponentTarget> manager_;
    std::array<std::string, kWatched.size()> seen_;
};

}  // namespace services::analytics::sdk
