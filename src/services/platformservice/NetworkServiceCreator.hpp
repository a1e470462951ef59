// The network-service creator until the platform service client is built: it makes no service.
#pragma once

#include "services/platformservice/INetworkServiceCreator.hpp"

namespace services::platformservice {

class NetworkServiceCreator final : public INetworkServiceCreator {
public:
    [[nodiscard]] bool isReady() const override { return !destroyed_; }
    void destroy() override { destroyed_ = true; }

private:
    bool destroyed_ = false;
};

}  // namespace services::platformservice
