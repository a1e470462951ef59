// The mobile web analytics' collector on a kit server: the stand-in collector service behind POST
// /mobileAnalytics/<op>, a record of every hit it took with its id, and the kit's faults on its route. The fake
// and the handlers it mounts share the service; it lives while either does.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ext/analytics/MobileAnalyticsStandInService.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace kit {

class MobileCollectorFake {
public:
    /// `clock` (borrowed) is the service's wall clock (token lifetimes).
    explicit MobileCollectorFake(const platform::time::IClock& clock);
    explicit MobileCollectorFake(const platform::time::IClock&&) = delete;

    void mountOn(KitServer& server) const;
    /// The route's key for fault plans ("/mobileAnalytics/"); collectPath() only the hits' op.
    [[nodiscard]] std::string routeKey() const;
    [[nodiscard]] std::string collectPath() const;

    /// The ids of the hits taken, in order of arrival; a hit sent again appears again.
    [[nodiscard]] std::vector<std::string> hitIds() const;
    /// The hits taken (the last MobileAnalyticsStandInService::kKeptHits of them).
    [[nodiscard]] std::vector<platform::ext::analytics::MobileHit> hits() const;
    /// `taken` hears each batch the collector took, on the server thread.
    void onHits(std::function<void(const std::vector<platform::ext::analytics::MobileHit>&)> taken) const;
    /// How many hits it took in all.
    [[nodiscard]] std::size_t hitCount() const;

private:
    std::shared_ptr<platform::ext::analytics::MobileAnalyticsStandInService> service_;
    StandInRoute route_;
};

}  // namespace kit
