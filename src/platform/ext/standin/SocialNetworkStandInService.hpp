// The social network's login service of the desktop stand-in: it decides how a login ends and issues the access
// tokens the fake graph then checks, in memory only. Owned by whoever serves it (the loopback kit,
// tools/fake-services, a test in process).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ext/standin/StandInService.hpp"

namespace platform::ext::standin {

/// Ops: signIn (the protocol's), login {"permissions": text} ->
/// {"outcome": "success", "accessToken", "expiresAt"} | {"outcome": "cancel"} |
/// {"outcome": "failure", "errorMessage", "userErrorMessage", "shouldNotify"}.
class SocialNetworkStandInService final : public StandInService {
public:
    static constexpr std::string_view NAME = "socialNetwork";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view SUCCESS = "success";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view FAILURE = "failure";
    /// How long an access token lives, on the service clock.
    static constexpr double kAccessTokenLifetimeMs = 2.0 * 3600 * 1000;

    /// How the next logins end.
    struct LoginOutcome {
        std::string outcome = std::string(SUCCESS);
        std::string errorMessage;
        std::string userErrorMessage;
        bool shouldNotify = false;
    };

    explicit SocialNetworkStandInService(const time::IClock& clock);
    SocialNetworkStandInService(const time::IClock&&) = delete;

    void setLoginOutcome(LoginOutcome outcome) { outcome_ = std::move(outcome); }
    /// Whether `token` is an access token this service issued that has not expired.
    [[nodiscard]] bool acceptsAccessToken(std::string_view token);
    /// Every issued access token expires now (the graph then answers 190).
    void expireAccessTokens() { accessTokens_.clear(); }
    [[nodiscard]] int loginCount() const { return logins_; }

    /// Empty when a 200 reply of `op` has the fields the op answers with, else the first one that is wrong.
    [[nodiscard]] static std::string wrongReplyField(std::string_view op, const nlohmann::ordered_json& body);

    /// Nothing is kept: the tokens live in memory only.
    [[nodiscard]] nlohmann::ordered_json state() const override { return nlohmann::ordered_json::object(); }
    void restore(const nlohmann::ordered_json&) override {}

protected:
    StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) override;

private:
    LoginOutcome outcome_;
    std::map<std::string, double, std::less<>> accessTokens_;  ///< token -> expiry (service clock, ms)
    int logins_ = 0;
};

}  // namespace platform::ext::standin
