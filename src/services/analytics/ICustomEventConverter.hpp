// A host's renaming of custom events per provider; the converters hold it shared.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "services/analytics/CustomEventConversion.hpp"

namespace services::analytics {

class ICustomEventConverter {
public:
    virtual ~ICustomEventConverter() = default;

    /// The payload as it stands when the provider's converter asks; none asks for the plain mapping.
    [[nodiscard]] virtual std::optional<CustomEventConversion> convertCustomEvent(std::string_view eventName,
                                                                                  std::string_view eventCategory,
                                                                                  const nlohmann::ordered_json& payload,
                                                                                  std::string_view providerId) = 0;
};

}  // namespace services::analytics
