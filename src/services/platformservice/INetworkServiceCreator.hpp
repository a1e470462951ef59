// What makes the platform services by caller key; served by the network-service module.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/IDestroyable.hpp"
#include "platform/events/EventDispatcher.hpp"
#include "services/platformservice/IAssetService.hpp"
#include "services/platformservice/IAuthService.hpp"
#include "services/platformservice/ICommonService.hpp"
#include "services/platformservice/platform7/IAuth7Service.hpp"

namespace services::platformservice {

/// A caller's key; none is a key like any other (the game's).
using ServiceKey = std::optional<std::string>;

/// Shared by the module with whoever asks the context for it. Each registry holds its services until they are
/// removed or the creator is destroyed; callers share them.
class INetworkServiceCreator : public platform::events::EventDispatcher, public core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::INetworkServiceCreator";

    /// Whether the creator can make services (false once destroyed).
    [[nodiscard]] virtual bool isReady() const = 0;
    /// The service under the key, made first when there is none; none once the creator is destroyed.
    [[nodiscard]] virtual std::shared_ptr<ICommonService> getCommonService(const ServiceKey& key) = 0;
    [[nodiscard]] virtual std::shared_ptr<IAuthService> getAuthService(const ServiceKey& key) = 0;
    [[nodiscard]] virtual std::shared_ptr<IAssetService> getAssetService(const ServiceKey& key) = 0;
    /// Destroys the service under the key when there is one; forgets the key either way.
    virtual void removeCommonService(const ServiceKey& key) = 0;
    virtual void removeAuthService(const ServiceKey& key) = 0;
    virtual void removeAssetService(const ServiceKey& key) = 0;
    [[nodiscard]] virtual std::shared_ptr<platform7::IAuth7Service> getAuth7Service(const ServiceKey& key) = 0;
    virtual void removeAuth7Service(const ServiceKey& key) = 0;
};

}  // namespace services::platformservice
