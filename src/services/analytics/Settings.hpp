// The analytics SDK's settings: queue sizes, flush time, validation and the fixed limits; a plain value.
#pragma once

#include <cstdint>

#include "services/analytics/ValidationOptions.hpp"

namespace services::analytics {

class Settings {
public:
    Settings(std::int32_t offlineMessagesCount, std::int32_t batchMessagesCount, double flushTime,
             ValidationOptions validationOptions)
        : offlineMessagesCount(offlineMessagesCount),
          batchMessagesCount(batchMessagesCount),
          flushTime(flushTime),
          validationOptions(validationOptions) {}

    /// What a record without settings uses.
    [[nodiscard]] static Settings defaults() { return {1000, 100, 10, ValidationOptions::Silent}; }

    std::int32_t offlineMessagesCount;
    std::int32_t batchMessagesCount;
    /// Seconds.
    double flushTime;
    ValidationOptions validationOptions;
    std::int32_t maxEventNameLength = 50;
    std::int32_t maxPayloadKeyLength = 50;
    std::int32_t maxPayloadValueLength = 255;
    /// Milliseconds.
    std::int32_t environmentCheckTimeout = 1000;
    bool persistentStorage = true;
    std::int32_t idleTimeout = 0;
};

}  // namespace services::analytics
