// The SDK's error for a corrupted or empty message, with the message's place in its queue (0 by default).
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/sdk/AnalyticsException.hpp"

namespace services::analytics::sdk {

class EventCorruptedException : public AnalyticsException {
public:
    explicit EventCorruptedException(const std::string& message = {}, std::int32_t index = 0)
        : AnalyticsException(message), index(index) {}

    std::int32_t index;
};

}  // namespace services::analytics::sdk
