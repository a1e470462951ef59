// What makes the platform service's connections; served by the network-service module.
#pragma once

#include <string_view>

#include "core/common/IDestroyable.hpp"

namespace services::platformservice {

/// Shared by the module with whoever asks the context for it.
class INetworkServiceCreator : public core::common::IDestroyable {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::INetworkServiceCreator";
    /// Whether the creator can make services yet.
    [[nodiscard]] virtual bool isReady() const = 0;
};

}  // namespace services::platformservice
