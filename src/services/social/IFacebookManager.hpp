// The social network: login, friends and graph requests; served by the social-network module.
#pragma once

#include <string>
#include <string_view>

#include "core/common/IDestroyable.hpp"

namespace services::social {

/// Shared by the module with whoever asks the context for it.
class IFacebookManager : public core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "core.social::IFacebookManager";
    virtual void initialize() = 0;
    /// False while no social-network application id is set: the service stays off.
    [[nodiscard]] virtual bool isEnabled() const = 0;
    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    [[nodiscard]] virtual const std::string& apiVersion() const = 0;
};

}  // namespace services::social
