// The SDK's one source of device facts and keeper of the run's identities, counters, game-play contexts and
// flags. Shared by the SDK's parts for the whole run; contexts it hands out are shared with their filer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/sdk/GamePlayContext.hpp"
#include "services/analytics/sdk/InputState.hpp"
#include "services/analytics/sdk/ScreenOrientation.hpp"
#include "services/analytics/sdk/WindowState.hpp"

namespace services::analytics::sdk {

class IEnvironment {
public:
    static constexpr std::string_view kQualifiedName = "analytics.sdk::IEnvironment";

    virtual ~IEnvironment() = default;

    /// Derived on each read; none before the first known window state.
    [[nodiscard]] virtual std::optional<WindowState> windowState() const = 0;
    [[nodiscard]] virtual InputState inputState() const = 0;
    /// Derived on each read.
    [[nodiscard]] virtual const ScreenOrientation& screenOrientation() const = 0;
    [[nodiscard]] virtual const std::string& os() const = 0;
    /// "<width>x<height>".
    [[nodiscard]] virtual const std::string& screenResolution() const = 0;
    [[nodiscard]] virtual const std::string& language() const = 0;
    [[nodiscard]] virtual const std::string& userId() const = 0;
    /// "<player type> version=<version>".
    [[nodiscard]] virtual const std::string& player() const = 0;
    /// Starts false; only the queue worker writes it.
    [[nodiscard]] virtual bool isOffline() const = 0;
    virtual void setOffline(bool offline) = 0;
    [[nodiscard]] virtual const std::string& appVersion() const = 0;
    /// "Air.Analytics.SDK v." and the version.
    [[nodiscard]] virtual const std::string& SDK() const = 0;
    [[nodiscard]] virtual const std::string& deviceId() const = 0;
    /// The current game-play id: empty at the start, none after the current context was cleared.
    [[nodiscard]] virtual const std::optional<std::string>& gamePlayId() const = 0;
    /// Files the context under its id and makes that id the current one.
    virtual void setGamePlayContext(std::shared_ptr<GamePlayContext> context) = 0;
    /// The context filed under the id, or under the current id when none is given; null when nothing is filed.
    [[nodiscard]] virtual std::shared_ptr<GamePlayContext> getGamePlayContext(
        const std::optional<std::string>& id = std::nullopt) const = 0;
    /// Clears the current id when it is this one; the filed context stays.
    virtual void clearGamePlayContext(const std::string& id) = 0;
    [[nodiscard]] virtual std::int32_t eventNumber() const = 0;
    virtual void setEventNumber(std::int32_t value) = 0;
    [[nodiscard]] virtual const std::string& appId() const = 0;
    [[nodiscard]] virtual std::int32_t stepNumber() const = 0;
    virtual void setStepNumber(std::int32_t value) = 0;
    [[nodiscard]] virtual const std::string& hostId() const = 0;
    /// New on every run.
    [[nodiscard]] virtual const std::string& appInstanceId() const = 0;
    [[nodiscard]] virtual const std::string& sessionId() const = 0;
    virtual void setSessionId(std::string value) = 0;
    /// Starts false.
    [[nodiscard]] virtual bool silentMode() const = 0;
    virtual void setSilentMode(bool value) = 0;
};

}  // namespace services::analytics::sdk
