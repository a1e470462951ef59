// The contract of a platform service: it takes calls, holds the shared settings and sends its events on itself.
#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "services/platformservice/calls/AbstractNetworkCall.hpp"
#include "services/platformservice/calls/ServiceParams.hpp"

namespace services::platformservice::service {

class IService : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "services.platformservice.service::IService";

    /// Replaces the shared settings.
    virtual void setServiceParams(calls::ServiceParamsPtr params) = 0;
    /// Sends a call now (or answers it at once); the service holds it until it completes.
    virtual void executeCall(std::shared_ptr<calls::AbstractNetworkCall> call) = 0;
    /// Sends "connectionLost" without data.
    virtual void invalidateSession() = 0;
};

}  // namespace services::platformservice::service
