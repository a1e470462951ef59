// What stops and releases a part's timer.
#pragma once

#include <string_view>

namespace services::analytics::sdk {

class IDisposable {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IDisposable";

    virtual ~IDisposable() = default;
    /// Stops the timer and releases it; the part is inert afterwards.
    virtual void dispose() = 0;
};

}  // namespace services::analytics::sdk
