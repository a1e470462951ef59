// The synchroniser's status of itself, of a configuration or of a widget; a plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace services::crosspromo::manifest {

/// Keeps exactly what it is given; a text not given is null.
class SyncStatus {
public:
    // The id alone leaves every text null without moving empty optionals (gcc 12 warns on that at -O2).
    explicit SyncStatus(std::int32_t statusId) : statusId_(statusId) {}
    explicit SyncStatus(std::int32_t statusId, std::optional<std::string> configurationId,
                        std::optional<std::string> widgetId = std::nullopt,
                        std::optional<std::string> description = std::nullopt)
        : statusId_(statusId),
          configurationId_(std::move(configurationId)),
          widgetId_(std::move(widgetId)),
          description_(std::move(description)) {}

    [[nodiscard]] std::int32_t statusId() const { return statusId_; }
    [[nodiscard]] const std::optional<std::string>& configurationId() const { return configurationId_; }
    [[nodiscard]] const std::optional<std::string>& widgetId() const { return widgetId_; }
    [[nodiscard]] const std::optional<std::string>& description() const { return description_; }

    friend bool operator==(const SyncStatus&, const SyncStatus&) = default;

private:
    std::int32_t statusId_;
    std::optional<std::string> configurationId_;
    std::optional<std::string> widgetId_;
    std::optional<std::string> description_;
};

}  // namespace services::crosspromo::manifest
