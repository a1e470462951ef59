// The second-generation login service: one login call, its token, expiry and user id.
#pragma once

#include <optional>
#include <string>

#include "services/platformservice/calls/BaseEntity.hpp"
#include "services/platformservice/platform7/AbstractPlatform7Service.hpp"
#include "services/platformservice/platform7/IAuth7Service.hpp"

namespace services::platformservice::platform7 {

/// Made by the service creator without arguments; the values are those of the last successful login.
class Auth7Service final : public AbstractPlatform7Service, public IAuth7Service {
public:
    /// No settings: one debug line, nothing else. Else sends the login to "authModuleUrl".
    void authentiticate() override;

    [[nodiscard]] const std::optional<std::string>& accessToken() const { return accessToken_; }
    [[nodiscard]] const std::optional<std::string>& expiresIn() const { return expiresIn_; }
    [[nodiscard]] const std::optional<std::string>& userId() const { return userId_; }

private:
    void onLogin(const calls::ResultData& result);

    std::optional<std::string> accessToken_;
    std::optional<std::string> expiresIn_;
    std::optional<std::string> userId_;
};

}  // namespace services::platformservice::platform7
