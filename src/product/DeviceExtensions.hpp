// The device extensions of a desktop run, chosen by the settings: a stand-in for each section that names one, the
// unsupported form for the others. The caller owns the set it returns.
#pragma once

#include <memory>
#include <string>

#include "platform/ext/Extensions.hpp"
#include "product/Settings.hpp"

namespace product {

class DeviceExtensions {
public:
    /// Local notifications when localNotifications.standIn is set; push notifications when pushNotifications has
    /// its standIn, appId and projectNumber; game services when gameServices.standIn is set, with the board ids
    /// that are set as the local service's boards; the social network when socialNetwork.standIn is set, with
    /// socialNetwork.graphUrl as its graph (else the stand-in's address + "/graph"); the mobile web analytics when
    /// analytics.mobileStandIn and analytics.trackingId are set, its outbox in `dataDir` (in memory when empty).
    [[nodiscard]] static std::shared_ptr<platform::ext::Extensions> make(const Settings& settings,
                                                                         const std::string& dataDir = {});
};

}  // namespace product
