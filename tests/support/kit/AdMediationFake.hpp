// The ad mediation's service on a kit server: the stand-in ad service behind POST /adMediation/<op>, a record of
// the starts, fetches and shows it took, and the kit's faults on its route. The fake and the handlers it mounts
// share the service; it lives while either does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/time/Clock.hpp"
#include "support/kit/KitServer.hpp"
#include "support/kit/StandInRoute.hpp"

namespace kit {

class AdMediationFake {
public:
    using Service = platform::ext::standin::AdMediationStandInService;

    /// `clock` (borrowed) is the service's wall clock (token lifetimes).
    explicit AdMediationFake(const platform::time::IClock& clock);
    explicit AdMediationFake(const platform::time::IClock&&) = delete;

    void mountOn(KitServer& server) const;
    /// The route's key for fault plans ("/adMediation/"); plan key() + op for one op.
    [[nodiscard]] std::string routeKey() const;

    /// Scripts the fetches of a type and placement (none: every placement of the type).
    void setFill(const std::string& adType, const std::optional<std::string>& tag, Service::Fill fill) const;
    /// The start flags taken, in order.
    [[nodiscard]] std::vector<int> starts() const;
    [[nodiscard]] std::vector<Service::Request> fetches() const;
    [[nodiscard]] std::vector<Service::Request> shows() const;

private:
    std::shared_ptr<Service> service_;
    StandInRoute route_;
};

}  // namespace kit
