// The analytics session: application version, application id, host id and the first session's id (none lets the
// environment make one); a plain value.
#pragma once

#include <optional>
#include <string>

namespace services::analytics {

class SessionInfo {
public:
    SessionInfo(std::string appVersion, std::string appId, std::string hostId,
                std::optional<std::string> sessionId = std::nullopt)
        : appVersion_(std::move(appVersion)),
          appId_(std::move(appId)),
          hostId_(std::move(hostId)),
          sessionId_(std::move(sessionId)) {}

    [[nodiscard]] const std::string& appVersion() const { return appVersion_; }
    [[nodiscard]] const std::string& appId() const { return appId_; }
    [[nodiscard]] const std::string& hostId() const { return hostId_; }
    [[nodiscard]] const std::optional<std::string>& sessionId() const { return sessionId_; }

private:
    std::string appVersion_;
    std::string appId_;
    std::string hostId_;
    std::optional<std::string> sessionId_;
};

}  // namespace services::analytics
