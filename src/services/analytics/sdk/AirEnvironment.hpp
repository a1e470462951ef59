// The environment of the running game: identities stored in the data folder, device facts given at creation,
// window state and orientation read from a stage. Borrows the files, the id generator and the stage; they must
// outlive it. Contexts it hands out are shared.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/sdk/IEnvironment.hpp"

namespace platform::files {
class IPrivateFiles;
}
namespace platform::runtime {
class IUniqueIdGenerator;
struct DeviceCapabilities;
}  // namespace platform::runtime

namespace services::analytics::sdk {

class AirEnvironment final : public IEnvironment {
public:
    static constexpr std::string_view SDK_PREFIX = "Air.Analytics.SDK v.";
    static constexpr std::string_view SDK_VERSION = "1.4.14.0";
    static constexpr std::string_view FOLDER = "AnalyticsEvents";
    static constexpr std::string_view USER_ID_FILE = "AnalyticsEvents/UserId.txt";
    static constexpr std::string_view DEVICE_ID_FILE = "AnalyticsEvents/DeviceId.txt";

    /// The device's fixed facts.
    struct DeviceFacts {
        std::string os;
        /// "<width>x<height>".
        std::string screenResolution;
        std::string language;
        /// "<player type> version=<version>".
        std::string player;

        [[nodiscard]] static DeviceFacts fromCapabilities(const platform::runtime::DeviceCapabilities& capabilities);
    };

    /// What the environment reads of the display stage, each time it is asked.
    class Stage {
    public:
        virtual ~Stage() = default;
        /// The native window's display state ("maximized", "minimized", "normal", ...); none without a window.
        [[nodiscard]] virtual std::optional<std::string> nativeWindowDisplayState() const = 0;
        /// The device orientation ("default", "rotatedRight", "rotatedLeft", "upsideDown", "unknown", ...).
        [[nodiscard]] virtual std::string deviceOrientation() const = 0;
    };

    /// Reads or makes the user and device ids (making the folder and writing the files as needed). Without a
    /// session id a new one is made; without a stage the window is normal and the device upright.
    AirEnvironment(const SessionInfo& sessionInfo, platform::files::IPrivateFiles& files,
                   platform::runtime::IUniqueIdGenerator& ids, DeviceFacts device, const Stage* stage = nullptr,
                   std::optional<InputState> inputState = std::nullopt);

    [[nodiscard]] std::optional<WindowState> windowState() const override;
    [[nodiscard]] InputState inputState() const override { return inputState_; }
    [[nodiscard]] const ScreenOrientation& screenOrientation() const override;
    [[nodiscard]] const std::string& os() const override { return device_.os; }
    [[nodiscard]] const std::string& screenResolution() const override { return device_.screenResolution; }
    [[nodiscard]] const std::string& language() const override { return device_.language; }
    [[nodiscard]] const std::string& userId() const override { return userId_; }
    [[nodiscard]] const std::string& player() const override { return device_.player; }
    [[nodiscard]] bool isOffline() const override { return offline_; }
    void setOffline(bool offline) override { offline_ = offline; }
    [[nodiscard]] const std::string& appVersion() const override { return appVersion_; }
    void setAppVersion(std::string value) { appVersion_ = std::move(value); }
    [[nodiscard]] const std::string& SDK() const override { return sdk_; }
    void setSDK(std::string value) { sdk_ = std::move(value); }
    [[nodiscard]] const std::string& deviceId() const override { return deviceId_; }
    [[nodiscard]] const std::optional<std::string>& gamePlayId() const override { return gamePlayId_; }
    void setGamePlayContext(std::shared_ptr<GamePlayContext> context) override;
    [[nodiscard]] std::shared_ptr<GamePlayContext> getGamePlayContext(
        const std::optional<std::string>& id = std::nullopt) const override;
    void clearGamePlayContext(const std::string& id) override;
    [[nodiscard]] std::int32_t eventNumber() const override { return eventNumber_; }
    void setEventNumber(std::int32_t value) override { eventNumber_ = value; }
    [[nodiscard]] const std::string& appId() const override { return appId_; }
    [[nodiscard]] std::int32_t stepNumber() const override { return stepNumber_; }
    void setStepNumber(std::int32_t value) override { stepNumber_ = value; }
    [[nodiscard]] const std::string& hostId() const override { return hostId_; }
    [[nodiscard]] const std::string& appInstanceId() const override { return appInstanceId_; }
    [[nodiscard]] const std::string& sessionId() const override { return sessionId_; }
    void setSessionId(std::string value) override { sessionId_ = std::move(value); }
    [[nodiscard]] bool silentMode() const override { return silentMode_; }
    void setSilentMode(bool value) override { silentMode_ = value; }

private:
    [[nodiscard]] std::string newId();
    [[nodiscard]] std::string storedIdentity(std::string_view label, std::string_view file);

    platform::files::IPrivateFiles& files_;
    platform::runtime::IUniqueIdGenerator& ids_;
    DeviceFacts device_;
    const Stage* stage_;
    InputState inputState_;
    std::string sdk_;
    std::string appInstanceId_;
    std::string sessionId_;
    std::string userId_;
    std::string deviceId_;
    std::string appId_;
    std::string hostId_;
    std::string appVersion_;
    bool offline_ = false;
    bool silentMode_ = false;
    std::int32_t eventNumber_ = 0;
    std::int32_t stepNumber_ = 0;
    std::optional<std::string> gamePlayId_ = std::string();
    std::map<std::string, std::shared_ptr<GamePlayContext>> gamePlayContexts_;
    // The answer given last; none before the first known display state.
    mutable std::optional<WindowState> windowState_;
};

}  // namespace services::analytics::sdk
