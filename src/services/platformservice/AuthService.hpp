// The platform login service: the service engine and "User/Authenticate". Made with std::make_shared.
#pragma once

#include <optional>
#include <string>

#include "services/platformservice/IAuthService.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"

namespace services::platformservice {

class AuthService final : public service::BaseNetworkService, public IAuthService {
public:
    explicit AuthService(std::string defaultPingUrl = {});

    /// Sends the login with the result cache on; a service never initialised answers "socialNetworkAuthFailed"
    /// at once.
    void authentiticate(std::optional<std::string> IP = std::nullopt, std::optional<std::string> location = std::nullopt,
                        std::optional<std::string> rs = std::nullopt) override;

private:
    /// Success (code 0, or the text "0", with a Result): "userAuthToken" takes Result.AuthToken, then
    /// "socialNetworkAuthComplete"; else "socialNetworkAuthFailed".
    void onLogin(const calls::ResultData& result);
};

}  // namespace services::platformservice
