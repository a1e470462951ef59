// What the SDK's timed components call on the tracking manager; the manager realises it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace services::analytics::sdk {

class IComponentTarget {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IComponentTarget";

    virtual ~IComponentTarget() = default;
    /// Hands the queued events to the queue worker unless it is waiting.
    virtual void flushEvents() = 0;
    /// Reports a custom event with the payload.
    virtual void customEvent(const std::string& eventName, const nlohmann::ordered_json& payload, bool important) = 0;
    /// When the last event was made (or activity noted), in ms since 1970-01-01 UTC.
    [[nodiscard]] virtual double lastEventTime() const = 0;
};

}  // namespace services::analytics::sdk
