// A repeating timer of the SDK's timed parts; the timer owns the action it was given until dispose().
#pragma once

#include <functional>
#include <string_view>

#include "services/analytics/sdk/TimeSpan.hpp"

namespace services::analytics::sdk {

class ITimer {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::ITimer";

    virtual ~ITimer() = default;
    /// Runs the action every period, from now on.
    virtual void init(std::function<void()> action, TimeSpan period) = 0;
    /// Stops the timer and drops the action.
    virtual void dispose() = 0;
};

}  // namespace services::analytics::sdk
