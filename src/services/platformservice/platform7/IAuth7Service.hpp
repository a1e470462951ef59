// The second-generation login service: exchanges the first generation's login token for an access token.
#pragma once

#include <string_view>

#include "core/common/IDestroyable.hpp"
#include "services/platformservice/service/IService.hpp"

namespace services::platformservice::platform7 {

class IAuth7Service : public virtual service::IService, public virtual core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "core.orvena::IAuth7Service";

    /// Starts the login; ends with "socialNetworkAuthComplete" or "socialNetworkAuthFailed" on the service.
    virtual void authentiticate() = 0;
};

}  // namespace services::platformservice::platform7
