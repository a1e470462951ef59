// The near side of a stand-in: sends the protocol's requests to a service in process or over https, keeps the
// token, and answers on a later loop turn. Owned by a stand-in extension; borrows the runtime, which must
// outlive it. Nothing it was asked runs after it has gone.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/ext/standin/StandInReplyDecoder.hpp"
#include "platform/ext/standin/StandInService.hpp"
#include "platform/net/Http.hpp"

namespace platform::runtime {
class Runtime;
}

namespace platform::ext::standin {

class StandInClient {
public:
    using Done = std::function<void(const StandInResult&)>;
    /// The name of the shared object that keeps the in-process services' state, one key per service.
    static constexpr std::string_view STORE_NAME = "SolivaStandIns";

    /// Over https: `address` is the stand-in's base address ("https://127.0.0.1:4431").
    StandInClient(runtime::Runtime& runtime, std::string serviceName, std::string address);
    /// In process: `service` answers; with `persist`, its state is restored from the store now and saved there
    /// after each request.
    StandInClient(runtime::Runtime& runtime, std::shared_ptr<StandInService> service, bool persist);
    ~StandInClient();
    StandInClient(const StandInClient&) = delete;
    StandInClient& operator=(const StandInClient&) = delete;

    /// Signs in with `body`; later calls carry the token. `againBody` signs in again when the token is refused
    /// or when a call comes before any sign-in.
    void signIn(nlohmann::ordered_json body, nlohmann::ordered_json againBody, Done done);
    /// One op; waits for a sign-in under way, signs in first when there is no token, and signs in again once
    /// when the token is refused.
    void call(std::string op, nlohmann::ordered_json body, Done done);
    [[nodiscard]] bool signedIn() const { return !token_.empty(); }
    [[nodiscard]] const std::string& serviceName() const { return serviceName_; }

private:
    struct Queued {
        std::string op;
        nlohmann::ordered_json body;
        Done done;
    };
    void send(std::string op, nlohmann::ordered_json body, std::function<void(const StandInResult&)> then);
    void startSignIn(nlohmann::ordered_json body, Done done);
    void sendWithToken(std::string op, nlohmann::ordered_json body, Done done, bool retried);
    void flushQueue(const StandInResult* failure);
    void save();

    runtime::Runtime& runtime_;
    std::string serviceName_;
    std::string address_;
    std::shared_ptr<StandInService> service_;
    bool persist_ = false;
    std::string token_;
    bool signingIn_ = false;
    nlohmann::ordered_json againBody_ = nlohmann::ordered_json::object();
    std::deque<Queued> queued_;
    std::set<net::IHttpTransport::RequestId> inFlight_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin
