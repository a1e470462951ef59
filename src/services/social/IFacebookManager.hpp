// The game's one gateway to the social network: login, the platform login, the clusters and invitations; served by
// the social-network module. Its events (FacebookManagerEvent) are sent on the manager itself, never on the bus.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/IDestroyable.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/FacebookManagerEvent.hpp"

namespace services::platformservice {
class IAuthService;
class ICommonService;
}  // namespace services::platformservice

namespace services::social::clusters {
class IAchievementCluster;
class IUserCluster;
class IRequestCluster;
}  // namespace services::social::clusters

namespace services::social {

/// Shared by the module with whoever asks the context for it; the clusters it hands out are shared too.
class IFacebookManager : public platform::events::EventDispatcher, public core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "core.social::IFacebookManager";
    static constexpr std::string_view FB_DIALOG_FAILED = FacebookManagerEvent::FB_DIALOG_FAILED;
    static constexpr std::string_view LOGGED_IN_FB_FAILED = FacebookManagerEvent::LOGGED_IN_FB_FAILED;

    using Texts = std::vector<std::string>;
    using Callback = platformservice::calls::CallCallback;

    /// Starts the social-network extension; ends with "managerInitiated".
    virtual void initialize() = 0;
    /// Ends with the login success, the login failure or, for a cancelled login, the dialog failure.
    virtual void logInToFB() = 0;
    /// Ends with one of the two platform events.
    virtual void loginToPlatform(std::shared_ptr<platformservice::IAuthService> authService,
                                 platformservice::calls::ServiceParamsPtr params) = 0;
    /// Sets "fbApiVersion" in the bag and makes the user and request clusters.
    virtual void initializeClusters(std::shared_ptr<platformservice::ICommonService> commonService,
                                    platformservice::calls::ServiceParamsPtr params) = 0;
    /// Hands the invitation on; with no app-request sender yet, the callback gets none at once.
    virtual void sendInvite(std::optional<Texts> toFriends = std::nullopt,
                            std::optional<std::string> title = std::nullopt,
                            std::optional<std::string> message = std::nullopt, Callback callBack = {}) = 0;

    [[nodiscard]] virtual bool isLoginInProgress() const = 0;
    [[nodiscard]] virtual bool isPossibleToUse() const = 0;
    /// None before the platform login.
    [[nodiscard]] virtual std::optional<std::string> platformAuthToken() const = 0;
    [[nodiscard]] virtual bool isPlatformLogged() const = 0;
    [[nodiscard]] virtual bool isFBLogged() const = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    /// The profile's id while logged in, else none.
    [[nodiscard]] virtual std::optional<std::string> userId() const = 0;
    /// The extension's token while logged in, else none.
    [[nodiscard]] virtual std::optional<std::string> accessToken() const = 0;
    [[nodiscard]] virtual bool isAuthenticated() const = 0;
    /// Always none.
    [[nodiscard]] virtual std::shared_ptr<clusters::IAchievementCluster> achievementCluster() const = 0;
    /// None until initializeClusters.
    [[nodiscard]] virtual std::shared_ptr<clusters::IUserCluster> userCluster() const = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::IRequestCluster> requestCluster() const = 0;

    /// False while no social-network application id is set: the service stays off.
    [[nodiscard]] virtual bool isEnabled() const = 0;
    [[nodiscard]] virtual bool isLoggedIn() const = 0;
    [[nodiscard]] virtual const std::string& apiVersion() const = 0;
};

}  // namespace services::social
