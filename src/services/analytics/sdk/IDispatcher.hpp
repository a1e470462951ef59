// Where the tracking operations hand their work; the returned action is shared with the caller.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "services/analytics/sdk/IAsyncAction.hpp"

namespace services::analytics::sdk {

class IDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IDispatcher";

    virtual ~IDispatcher() = default;
    /// Takes the work to run later (or at once, or never) and returns its action.
    [[nodiscard]] virtual std::shared_ptr<IAsyncAction> invoke(std::function<void()> function) = 0;
};

}  // namespace services::analytics::sdk
