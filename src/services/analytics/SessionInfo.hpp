// The analytics session: application version, application id, host id and the run's session id; a plain value.
#pragma once

#include <string>

namespace services::analytics {

class SessionInfo {
public:
    SessionInfo(std::string appVersion, std::string appId, std::string hostId, std::string sessionId)
        : appVersion_(std::move(appVersion)),
          appId_(std::move(appId)),
          hostId_(std::move(hostId)),
          sessionId_(std::move(sessionId)) {}

    [[nodiscard]] const std::string& appVersion() const { return appVersion_; }
    [[nodiscard]] const std::string& appId() const { return appId_; }
    [[nodiscard]] const std::string& hostId() const { return hostId_; }
    [[nodiscard]] const std::string& sessionId() const { return sessionId_; }

private:
    std::string appVersion_;
    std::string appId_;
    std::string hostId_;
    std::string sessionId_;
};

}  // namespace services::analytics
