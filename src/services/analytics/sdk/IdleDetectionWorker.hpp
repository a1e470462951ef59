// Reports "Idle" when no event was made for longer than the idle timeout. Owns its timer; shares the manager.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "services/analytics/sdk/IComponent.hpp"
#include "services/analytics/sdk/IDisposable.hpp"
#include "services/analytics/sdk/ITimer.hpp"

namespace services::analytics::sdk {

/// Checks every 5 s; an idle timeout of 0 starts nothing.
class IdleDetectionWorker final : public IComponent, public IDisposable {
public:
    static constexpr double kCheckPeriodMs = 5000;

    /// `nowEpochMs` gives the current time in ms since 1970-01-01 UTC.
    IdleDetectionWorker(std::int32_t idleTimeoutMs, std::unique_ptr<ITimer> timer, std::function<double()> nowEpochMs);

    void initialize(std::shared_ptr<IComponentTarget> trackingManager) override;
    void dispose() override;

private:
    void beat();

    TimeSpan idleTimeout_;
    std::unique_ptr<ITimer> timer_;
    std::function<double()> nowEpochMs_;
    std::shared_ptr<IComponentTarget> manager_;
};

}  // namespace services::analytics::sdk
