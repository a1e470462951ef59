// The social-network manager: runs the login over the device's social-network extension, fetches the player's
// profile, logs in to the platform with the social token, makes the clusters and owns the app-request manager.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Subscription.hpp"
#include "platform/ext/ISocialNetworkExtension.hpp"
#include "services/social/IFacebookManager.hpp"

namespace services::social::requests {
class RequestsManager;
class IRequestsManager;
}  // namespace services::social::requests

namespace services::social {

/// Test fakes derive from it. Holds the extension it is given (the runtime's extension set owns it).
class FacebookManager : public IFacebookManager {
public:
    static constexpr std::string_view DEFAULT_LOCATION = "Android";
    static constexpr std::string_view DEFAULT_RS = "Android_store";
    static constexpr std::string_view DEFAULT_API_VERSION = "2.1";
    static constexpr std::string_view READ_PERMISSIONS = "public_profile,user_friends";

    /// `extension` none: the social network is not supported here.
    explicit FacebookManager(std::string facebookAppId, std::string location = std::string(DEFAULT_LOCATION),
                             std::string rs = std::string(DEFAULT_RS),
                             std::string facebooAPIVersion = std::string(DEFAULT_API_VERSION),
                             std::shared_ptr<platform::ext::ISocialNetworkExtension> extension = nullptr);
    ~FacebookManager() override;

    /// Starts the extension once; every call ends with "managerInitiated".
    void initialize() override;
    void logInToFB() override;
    /// Without the social login (or without a service or bag) sends the platform failure and calls nothing.
    void loginToPlatform(std::shared_ptr<platformservice::IAuthService> authService,
                         platformservice::calls::ServiceParamsPtr params) override;
    /// Writes "fbApiVersion" into `params` (the bag kept by loginToPlatform when none) and makes both clusters.
    void initializeClusters(std::shared_ptr<platformservice::ICommonService> commonService,
                            platformservice::calls::ServiceParamsPtr params) override;
    /// Through the app-request manager; before the first login the callback gets none at once.
    void sendInvite(std::optional<Texts> toFriends = std::nullopt, std::optional<std::string> title = std::nullopt,
                    std::optional<std::string> message = std::nullopt, Callback callBack = {}) override;

    [[nodiscard]] bool isLoginInProgress() const override { return _isLoginInProgress; }
    [[nodiscard]] bool isPossibleToUse() const override { return _isPossibleToUse; }
    [[nodiscard]] std::optional<std::string> platformAuthToken() const override { return _platformAuthToken; }
    [[nodiscard]] bool isPlatformLogged() const override { return _platformLogged; }
    [[nodiscard]] bool isFBLogged() const override { return _isLogged; }
    [[nodiscard]] bool isInitialized() const override { return _isInitialized; }
    [[nodiscard]] std::optional<std::string> userId() const override;
    [[nodiscard]] std::optional<std::string> accessToken() const override;
    [[nodiscard]] bool isAuthenticated() const override;
    [[nodiscard]] std::shared_ptr<clusters::IAchievementCluster> achievementCluster() const override { return {}; }
    [[nodiscard]] std::shared_ptr<clusters::IUserCluster> userCluster() const override { return _userCluster; }
    [[nodiscard]] std::shared_ptr<clusters::IRequestCluster> requestCluster() const override { return _requestCluster; }
    /// False while no application id is set, and after destroy().
    [[nodiscard]] bool isEnabled() const override { return !_facebookAppId.empty() && !destroyed_; }
    /// The social login's flag.
    [[nodiscard]] bool isLoggedIn() const override { return _isLogged; }
    /// The graph API version number ("2.1" unless given).
    [[nodiscard]] const std::string& apiVersion() const override { return _facebooAPIVersion; }
    /// Stops listening and drops the clusters and the app-request manager; nothing is sent afterwards.
    void destroy() override;

    [[nodiscard]] bool initialized() const { return _isInitialized; }
    [[nodiscard]] const std::string& authenticateLocation() const { return _location; }
    [[nodiscard]] const std::string& authenticateResource() const { return _rs; }
    /// The app-request manager made at the last successful login, owned by this manager; null before it.
    [[nodiscard]] requests::IRequestsManager* socialRequests() const;

private:
    void send(std::string_view type, bool withData = true);
    void requestProfile();
    void onProfile(const platform::events::Event& event);
    void onExtensionEvent(const platform::events::Event& event);
    void onAuth(const platform::events::Event& event);
    void watch(std::string_view type, platform::events::Subscription& into);
    void dropRequests();

    std::string _facebookAppId;
    std::shared_ptr<clusters::IUserCluster> _userCluster;
    std::shared_ptr<clusters::IRequestCluster> _requestCluster;
    platformservice::calls::ServiceParamsPtr _params;
    bool _isLogged = false;
    bool _isLoginInProgress = false;
    bool _platformLogged = false;
    nlohmann::ordered_json _userInfo;
    std::optional<std::string> _platformAuthToken;
    bool _isInitialized = false;
    bool _isPossibleToUse = true;
    std::string _facebooAPIVersion;
    std::shared_ptr<requests::RequestsManager> _socialRequests;
    std::string _location;
    std::string _rs;

    std::shared_ptr<platform::ext::ISocialNetworkExtension> extension_;
    /// App-request managers replaced by a later login; kept until destroy().
    std::vector<std::shared_ptr<requests::RequestsManager>> retiredRequests_;
    bool destroyed_ = false;
    platform::events::Subscription dialogCancelled_, dialogFailed_, dialogFinished_, loggedIn_, loggedOut_,
        loginCancelled_, loginFailed_, rawResponse_, requestFailed_;
    platform::events::Subscription profileResponse_, profileFailed_;
    std::shared_ptr<platformservice::IAuthService> authService_;
    platform::events::Subscription authComplete_, authFailed_;
};

}  // namespace services::social
