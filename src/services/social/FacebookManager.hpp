// The social-network manager until the social-network client is built: it keeps its settings and never logs in.
#pragma once

#include <string>

#include "services/social/IFacebookManager.hpp"

namespace services::social {

class FacebookManager final : public IFacebookManager {
public:
    /// The application id, the platform's authentication location and resource, and the graph API version.
    FacebookManager(std::string appId, std::string authenticateLocation, std::string authenticateResource,
                    std::string apiVersion);

    void initialize() override { initialized_ = true; }
    [[nodiscard]] bool isEnabled() const override { return !appId_.empty() && !destroyed_; }
    [[nodiscard]] bool isLoggedIn() const override { return false; }
    [[nodiscard]] const std::string& apiVersion() const override { return apiVersion_; }
    void destroy() override { destroyed_ = true; }

    [[nodiscard]] bool initialized() const { return initialized_; }
    [[nodiscard]] const std::string& authenticateLocation() const { return authenticateLocation_; }
    [[nodiscard]] const std::string& authenticateResource() const { return authenticateResource_; }

private:
    std::string appId_;
    std::string authenticateLocation_;
    std::string authenticateResource_;
    std::string apiVersion_;
    bool initialized_ = false;
    bool destroyed_ = false;
};

}  // namespace services::social
