/*
 * Builds the call straight on the platform call base with an empty parameter list, so no catalogue
 * row is looked up and no row's send-time values are added.
 */
#include "services/platformservice/catalogue/MiscGetServerTimeNetworkCall.hpp"

#include <utility>

namespace services::platformservice::catalogue {

MiscGetServerTimeNetworkCall::MiscGetServerTimeNetworkCall(calls::CallCallback callback, bool useCachedData,
                                                           bool preventDuplicateSends)
    : AbstractPlatformNetworkCall("Misc/GetServerTime", {}, std::move(callback), useCachedData, preventDuplicateSends) {
}

}  // namespace services::platformservice::catalogue
