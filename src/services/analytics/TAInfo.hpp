// What the maker's analytics provider needs: the session, its server, validation and settings; a plain value.
#pragma once

#include <optional>
#include <string>

#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/ValidationOptions.hpp"

namespace platform::native {
class NativeStage;
}

namespace services::analytics {

class TAInfo {
public:
    /// Absent validation options are Silent, absent settings Settings::Default(), an absent input state
    /// "undefined". The stage is borrowed.
    TAInfo(SessionInfo sessionInfo, std::string telvoServerUrl,
           std::optional<ValidationOptions> validationOptions = std::nullopt,
           std::optional<Settings> settings = std::nullopt, platform::native::NativeStage* stage = nullptr,
           std::optional<std::string> inputState = std::nullopt)
        : sessionInfo_(std::move(sessionInfo)),
          telvoServerUrl_(std::move(telvoServerUrl)),
          validationOptions_(validationOptions.value_or(ValidationOptions::Silent())),
          settings_(settings.value_or(Settings::Default())),
          stage_(stage),
          inputState_(inputState.value_or("undefined")) {}

    [[nodiscard]] const SessionInfo& sessionInfo() const { return sessionInfo_; }
    [[nodiscard]] const std::string& telvoServerUrl() const { return telvoServerUrl_; }
    [[nodiscard]] const ValidationOptions& validationOptions() const { return validationOptions_; }
    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] platform::native::NativeStage* stage() const { return stage_; }
    [[nodiscard]] const std::string& inputState() const { return inputState_; }

private:
    SessionInfo sessionInfo_;
    std::string telvoServerUrl_;
    ValidationOptions validationOptions_;
    Settings settings_;
    platform::native::NativeStage* stage_;
    std::string inputState_;
};

}  // namespace services::analytics
