// The platform services by caller key: one registry per kind; passes on the common services' connection events.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Subscription.hpp"
#include "services/platformservice/AssetService.hpp"
#include "services/platformservice/AuthService.hpp"
#include "services/platformservice/CommonService.hpp"
#include "services/platformservice/INetworkServiceCreator.hpp"
#include "services/platformservice/platform7/Auth7Service.hpp"

namespace services::platformservice {

/// Sends on itself "connectionLost" and "connectionRetrieved" without data and "networkError" with {"callId"},
/// for each event of that type of a common service it made.
class NetworkServiceCreator final : public INetworkServiceCreator {
public:
    /// `defaultPingUrl`: what the services' connection watch pings when the settings name no ping address.
    explicit NetworkServiceCreator(std::string defaultPingUrl = {});
    ~NetworkServiceCreator() override;

    [[nodiscard]] bool isReady() const override { return !destroyed_; }
    [[nodiscard]] std::shared_ptr<ICommonService> getCommonService(const ServiceKey& key) override;
    [[nodiscard]] std::shared_ptr<IAuthService> getAuthService(const ServiceKey& key) override;
    [[nodiscard]] std::shared_ptr<IAssetService> getAssetService(const ServiceKey& key) override;
    void removeCommonService(const ServiceKey& key) override;
    void removeAuthService(const ServiceKey& key) override;
    void removeAssetService(const ServiceKey& key) override;
    [[nodiscard]] std::shared_ptr<platform7::IAuth7Service> getAuth7Service(const ServiceKey& key) override;
    void removeAuth7Service(const ServiceKey& key) override;
    /// Removes every service of every kind; the creator makes none afterwards.
    void destroy() override;

private:
    struct Common {
        std::shared_ptr<CommonService> service;
        std::vector<platform::events::Subscription> listeners;
    };

    void listenTo(Common& entry);

    std::string defaultPingUrl_;
    bool destroyed_ = false;
    std::map<ServiceKey, Common> common_;
    std::map<ServiceKey, std::shared_ptr<AuthService>> auth_;
    std::map<ServiceKey, std::shared_ptr<AssetService>> asset_;
    std::map<ServiceKey, std::shared_ptr<platform7::Auth7Service>> auth7_;
};

}  // namespace services::platformservice
