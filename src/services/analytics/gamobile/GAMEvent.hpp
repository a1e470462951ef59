// The mobile web-analytics provider's event record, written as JSON into the payload under "gamEvent"; the web
// record plus named parameters; immutable value.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/ga/GAEvent.hpp"

namespace services::analytics::gamobile {

class GAMEvent : public ga::GAEvent {
public:
    /// params: an object, or null for none.
    GAMEvent(std::string action, std::string category, std::int32_t importance, Text label = std::nullopt,
             double value = std::numeric_limits<double>::quiet_NaN(), nlohmann::ordered_json params = nullptr);

    [[nodiscard]] const nlohmann::ordered_json& params() const { return params_; }

    /// The web record's members and "params" (an object or null).
    [[nodiscard]] nlohmann::ordered_json toJson() const override;

    /// As GAEvent::fromJson; "params" must be an object, null or missing.
    [[nodiscard]] static std::optional<GAMEvent> fromJson(std::string_view text);

private:
    nlohmann::ordered_json params_;
};

}  // namespace services::analytics::gamobile
