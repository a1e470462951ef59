// The social network: login, friends and graph requests; served by the social-network module. Its failures are
// events on the manager itself.
#pragma once

#include <string>
#include <string_view>

#include "core/common/IDestroyable.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace services::social {

/// Shared by the module with whoever asks the context for it.
class IFacebookManager : public platform::events::EventDispatcher, public core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "core.social::IFacebookManager";
    /// The login dialog was cancelled or failed.
    static constexpr std::string_view FB_DIALOG_FAILED = "facebookmanagerevent.fbDialogFailed";
    /// The social login failed.
    static constexpr std::string_view LOGGED_IN_FB_FAILED = "facebookmanagerevent.loggedInFbFailed";

    virtual void initialize() = 0;
    /// False while no social-network application id is set: the service stays off.
    [[nodiscard]] virtual bool isEnabled() const = 0;
    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    [[nodiscard]] virtual const std::string& apiVersion() const = 0;
};

}  // namespace services::social
