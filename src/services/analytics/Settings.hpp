// The analytics SDK's settings: queue sizes, flush period, validation, idle and watcher periods, storage and the
// fixed limits; a plain value.
#pragma once

#include <cstdint>
#include <optional>

#include "services/analytics/ValidationOptions.hpp"

namespace services::analytics {

class Settings {
public:
    /// Idle detection off (idleTimeout 0), the watcher every 1000 ms, the important queue on disk.
    Settings(std::int32_t offlineMessagesCount, std::int32_t batchMessagesCount, std::uint32_t flushTime,
             std::optional<ValidationOptions> validationOptions)
        : flushTime(flushTime),
          validationOptions(std::move(validationOptions)),
          offlineMessagesCount_(offlineMessagesCount),
          batchMessagesCount_(batchMessagesCount) {}

    /// A new record on every call: (100, 20, 1000 ms, Silent) with a five-minute idle timeout.
    [[nodiscard]] static Settings Default() {
        Settings settings(100, 20, 1000, ValidationOptions::Silent());
        settings.idleTimeout = 5 * 60 * 1000;
        return settings;
    }

    /// Most messages a queue accepts while offline.
    [[nodiscard]] std::int32_t offlineMessagesCount() const { return offlineMessagesCount_; }
    /// Most messages in one batch.
    [[nodiscard]] std::int32_t batchMessagesCount() const { return batchMessagesCount_; }

    /// Period of the flush worker, in milliseconds.
    std::uint32_t flushTime;
    /// None: the queues do not validate.
    std::optional<ValidationOptions> validationOptions;
    /// Idle threshold in milliseconds; 0 switches idle detection off.
    std::int32_t idleTimeout = 0;
    /// Period of the environment watcher, in milliseconds.
    std::uint32_t environmentCheckTimeout = 1000;
    /// The important queue lives on disk (true) or in memory.
    bool usePersistentStorage = true;

    static constexpr std::int32_t maxEventNameLength = 50;
    static constexpr std::int32_t maxPayloadKeyLength = 50;
    static constexpr std::int32_t maxPayloadValueLength = 255;

private:
    std::int32_t offlineMessagesCount_;
    std::int32_t batchMessagesCount_;
};

}  // namespace services::analytics
