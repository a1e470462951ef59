// The record the SDK starts from and the maker's own analytics service's address: the session, the server, the
// validation, the settings, the stage and the input state; a plain value.
#pragma once

#include <optional>
#include <string>

#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/ValidationOptions.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/InputState.hpp"

namespace services::analytics {

class TAInfo {
public:
    using Stage = sdk::AirEnvironment::Stage;

    /// Absent validation options are Silent, absent settings Settings::Default(), an absent input state
    /// Undefined; an absent session stays absent (the manager then makes one), an empty address means none. The
    /// stage is borrowed and must outlive the SDK.
    TAInfo(std::optional<SessionInfo> sessionInfo, std::string telvoServerUrl,
           std::optional<ValidationOptions> validationOptions = std::nullopt,
           std::optional<Settings> settings = std::nullopt, const Stage* stage = nullptr,
           std::optional<sdk::InputState> inputState = std::nullopt)
        : sessionInfo_(std::move(sessionInfo)),
          telvoServerUrl_(std::move(telvoServerUrl)),
          validationOptions_(validationOptions.value_or(ValidationOptions::Silent())),
          settings_(settings.value_or(Settings::Default())),
          stage_(stage),
          inputState_(inputState.value_or(sdk::InputState::Undefined())) {}

    [[nodiscard]] const std::optional<SessionInfo>& sessionInfo() const { return sessionInfo_; }
    [[nodiscard]] const std::string& telvoServerUrl() const { return telvoServerUrl_; }
    [[nodiscard]] const ValidationOptions& validationOptions() const { return validationOptions_; }
    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] const Stage* stage() const { return stage_; }
    [[nodiscard]] const sdk::InputState& inputState() const { return inputState_; }

private:
    std::optional<SessionInfo> sessionInfo_;
    std::string telvoServerUrl_;
    ValidationOptions validationOptions_;
    Settings settings_;
    const Stage* stage_;
    sdk::InputState inputState_;
};

}  // namespace services::analytics
