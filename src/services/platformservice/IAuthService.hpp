// The platform login service: "User/Authenticate" after the social login, answered from its cache when it may.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/platformservice/service/IBaseNetworkService.hpp"

namespace services::platformservice {

class IAuthService : public virtual service::IBaseNetworkService {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::IAuthService";

    /// Ends with "socialNetworkAuthComplete" or "socialNetworkAuthFailed" on the service.
    virtual void authentiticate(std::optional<std::string> IP = std::nullopt,
                                std::optional<std::string> location = std::nullopt,
                                std::optional<std::string> rs = std::nullopt) = 0;
};

}  // namespace services::platformservice
