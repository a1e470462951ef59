// A timed part of the SDK started once the tracking manager exists; it shares the manager.
#pragma once

#include <memory>
#include <string_view>

#include "services/analytics/sdk/IComponentTarget.hpp"

namespace services::analytics::sdk {

class IComponent {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IComponent";

    virtual ~IComponent() = default;
    virtual void initialize(std::shared_ptr<IComponentTarget> trackingManager) = 0;
};

}  // namespace services::analytics::sdk
