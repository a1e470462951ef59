// The base of the second-generation services: every call goes out at once with the shared settings; no cache,
// batch, queue or connection watch. Made with std::make_shared; it holds its calls until they answer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/common/IDestroyable.hpp"
#include "services/platformservice/service/IService.hpp"

namespace services::platformservice::platform7 {

class AbstractPlatform7Service : public virtual service::IService,
                                 public virtual core::common::IDestroyable,
                                 public std::enable_shared_from_this<AbstractPlatform7Service> {
public:
    ~AbstractPlatform7Service() override;

    /// Keeps the bag and enables the service (a null bag leaves it as it was).
    void setServiceParams(calls::ServiceParamsPtr params) override;
    /// Disabled: the call answers none at once. Else the call gets the settings and is sent.
    void executeCall(std::shared_ptr<calls::AbstractNetworkCall> call) override;
    /// Sends "connectionLost" without data.
    void invalidateSession() override;
    /// Disables the service; calls in flight are dropped without an answer.
    void destroy() override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] const calls::ServiceParamsPtr& serviceParams() const { return params_; }
    [[nodiscard]] std::size_t activeCallCount() const { return activeCalls_.size(); }

private:
    calls::ServiceParamsPtr params_;
    bool enabled_ = false;
    std::map<std::int32_t, std::shared_ptr<calls::AbstractNetworkCall>> activeCalls_;
};

}  // namespace services::platformservice::platform7
