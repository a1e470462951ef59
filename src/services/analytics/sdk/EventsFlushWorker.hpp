// Asks the tracking manager every flush period to hand its queued events to the queue worker. Borrows the
// timer scheduler, which must outlive it; shares the manager.
#pragma once

#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AnalyticsTimer.hpp"
#include "services/analytics/sdk/IComponent.hpp"
#include "services/analytics/sdk/IDisposable.hpp"

namespace services::analytics::sdk {

/// A flush error is logged "Events => autoFlushEvents :: <error>" and the ticks go on.
class EventsFlushWorker final : public IComponent, public IDisposable {
public:
    EventsFlushWorker(platform::runtime::TimerScheduler& timers, const Settings& settings);

    void initialize(std::shared_ptr<IComponentTarget> trackingManager) override;
    void dispose() override;

private:
    void tick();

    AnalyticsTimer timer_;
    std::uint32_t flushTimeMs_;
    std::shared_ptr<IComponentTarget> manager_;
};

}  // namespace services::analytics::sdk
