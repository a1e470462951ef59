// The far side of a desktop stand-in: one service's behaviour, written once and without I/O. The stand-in
// calls it in process ("local"), and the loopback kit and tools/fake-services serve it over https. Not thread
// safe: a server thread locks around handle().
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/time/Clock.hpp"

namespace platform::ext::standin {

/// A reply of the protocol: an HTTP status and a JSON object ({"error": "..."} for a refusal).
struct StandInReply {
    int status = 200;
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
};

class StandInService {
public:
    /// The sign-in operation, the one that needs no token; it hands one out.
    static constexpr std::string_view SIGN_IN = "signIn";

    /// `clock` (borrowed) gives the service's wall-clock time.
    StandInService(std::string name, const time::IClock& clock);
    virtual ~StandInService() = default;
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    /// The service's name in addresses and in the store ("pushNotifications").
    [[nodiscard]] const std::string& name() const { return name_; }
    /// One request: SIGN_IN hands out a token; every other operation must carry a live one (else 401).
    [[nodiscard]] StandInReply handle(std::string_view op, std::string_view token, const nlohmann::ordered_json& body);
    /// The service's own state for the store, without tokens; restore() takes it back (bad state: a fresh one).
    [[nodiscard]] virtual nlohmann::ordered_json state() const = 0;
    virtual void restore(const nlohmann::ordered_json& state) = 0;

protected:
    virtual StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) = 0;
    /// Told of every request handle() answered, refusals included (a service that keeps a request list).
    virtual void answered(std::string_view /*op*/, const nlohmann::ordered_json& /*body*/,
                          const StandInReply& /*reply*/) {}
    [[nodiscard]] const time::IClock& clock() const { return clock_; }
    /// The replies every service gives: 404 for an op it does not know, 400 for a body it cannot take.
    [[nodiscard]] static StandInReply unknownOp(std::string_view op);
    [[nodiscard]] static StandInReply badRequest(std::string_view error);

private:
    std::string name_;
    const time::IClock& clock_;
    /// How long a token lives, on the service clock.
    static constexpr double kTokenLifetimeMs = 3600.0 * 1000.0;
    [[nodiscard]] StandInReply answer(std::string_view op, std::string_view token, const nlohmann::ordered_json& body);
    [[nodiscard]] std::string newToken();
    [[nodiscard]] bool liveToken(std::string_view token);

    std::map<std::string, double, std::less<>> tokens_;  ///< token -> expiry (service clock, ms)
};

}  // namespace platform::ext::standin
