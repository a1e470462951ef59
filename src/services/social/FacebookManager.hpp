// The social-network manager until the social-network client is built: it keeps its settings, never logs in, and
// makes the clusters when asked.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/social/IFacebookManager.hpp"

namespace services::social {

/// Test fakes derive from it.
class FacebookManager : public IFacebookManager {
public:
    /// The application id, the platform's authentication location and resource, and the graph API version.
    FacebookManager(std::string appId, std::string authenticateLocation, std::string authenticateResource,
                    std::string apiVersion);

    /// Marks the manager initialised and sends "managerInitiated".
    void initialize() override;
    /// The network cannot be used: sends the login failure.
    void logInToFB() override;
    /// Asked before any social login: sends the platform failure.
    void loginToPlatform(std::shared_ptr<platformservice::IAuthService> authService,
                         platformservice::calls::ServiceParamsPtr params) override;
    void initializeClusters(std::shared_ptr<platformservice::ICommonService> commonService,
                            platformservice::calls::ServiceParamsPtr params) override;
    /// No app-request sender exists: the callback gets none at once.
    void sendInvite(std::optional<Texts> toFriends = std::nullopt, std::optional<std::string> title = std::nullopt,
                    std::optional<std::string> message = std::nullopt, Callback callBack = {}) override;
    [[nodiscard]] bool isLoginInProgress() const override { return false; }
    [[nodiscard]] bool isPossibleToUse() const override { return false; }
    [[nodiscard]] std::optional<std::string> platformAuthToken() const override { return std::nullopt; }
    [[nodiscard]] bool isPlatformLogged() const override { return false; }
    [[nodiscard]] bool isFBLogged() const override { return false; }
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    [[nodiscard]] std::optional<std::string> userId() const override { return std::nullopt; }
    [[nodiscard]] std::optional<std::string> accessToken() const override { return std::nullopt; }
    [[nodiscard]] bool isAuthenticated() const override { return false; }
    [[nodiscard]] std::shared_ptr<clusters::IAchievementCluster> achievementCluster() const override { return {}; }
    [[nodiscard]] std::shared_ptr<clusters::IUserCluster> userCluster() const override { return userCluster_; }
    [[nodiscard]] std::shared_ptr<clusters::IRequestCluster> requestCluster() const override { return requestCluster_; }
    [[nodiscard]] bool isEnabled() const override { return !appId_.empty() && !destroyed_; }
    [[nodiscard]] bool isLoggedIn() const override { return false; }
    [[nodiscard]] const std::string& apiVersion() const override { return apiVersion_; }
    /// Drops the clusters; nothing is sent afterwards.
    void destroy() override;

    [[nodiscard]] bool initialized() const { return initialized_; }
    [[nodiscard]] const std::string& authenticateLocation() const { return authenticateLocation_; }
    [[nodiscard]] const std::string& authenticateResource() const { return authenticateResource_; }

private:
    std::string appId_;
    std::string authenticateLocation_;
    std::string authenticateResource_;
    std::string apiVersion_;
    std::shared_ptr<clusters::IUserCluster> userCluster_;
    std::shared_ptr<clusters::IRequestCluster> requestCluster_;
    bool initialized_ = false;
    bool destroyed_ = false;
};

}  // namespace services::social
