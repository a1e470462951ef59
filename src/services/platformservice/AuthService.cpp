/*
 * Sends the platform login and turns its reply into one of two events on the service. The reply
 * may arrive as a typed platform result or as plain JSON; outcomeOf reduces both to a code and an
 * optional Result, and onLogin judges only that. A successful login also stores the user token in
 * the service's parameter bag.
 */
#include "services/platformservice/AuthService.hpp"

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ValueText.hpp"
#include "services/platformservice/catalogue/UserAuthenticateNetworkCall.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice {

using calls::ServiceParams;
using service::NetworkManagerEvent;
using Json = nlohmann::ordered_json;

namespace {

/// The reply's code as the event carries it, and the Result when there is one.
struct LoginOutcome {
    Json code = nullptr;
    std::optional<Json> result;
};

// Null data, or a reply of neither kind, matches no cast and yields a null code with no Result,
// which onLogin treats as a failure.
LoginOutcome outcomeOf(const calls::ResultData& data) {
    LoginOutcome outcome;
    if (const auto* platform = dynamic_cast<const calls::PlatformCallResult*>(data.get())) {
        outcome.code = platform->ErrorCode;
        outcome.result = platform->Result;
    } else if (const auto* reply = dynamic_cast<const calls::JsonReply*>(data.get()); reply && reply->value.is_object()) {
        if (const auto code = reply->value.find("ErrorCode"); code != reply->value.end()) outcome.code = *code;
        if (const auto result = reply->value.find("Result"); result != reply->value.end()) outcome.result = *result;
    }
    return outcome;
}

// The code may be a number or text: 0, 0.0 and "0" pass, while null, false and "00" do not.
bool isSuccessCode(const Json& code) {
    return (code.is_number() && code.get<double>() == 0) || (code.is_string() && code.get<std::string>() == "0");
}

}  // namespace

AuthService::AuthService(std::string defaultPingUrl) : BaseNetworkService(std::move(defaultPingUrl)) {}

void AuthService::authentiticate(std::optional<std::string> IP, std::optional<std::string> location,
                                 std::optional<std::string> rs) {
    // The call's callback holds the service weakly, so a waiting call does not keep it alive and a
    // reply that comes after its end is dropped. The downcast holds because the pointer was taken
    // from this very object.
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    auto call = std::make_shared<catalogue::UserAuthenticateNetworkCall>(
        std::move(IP), std::move(location), std::move(rs),
        [weak](const calls::ResultData& result) {
            if (const auto self = weak.lock()) static_cast<AuthService&>(*self).onLogin(result);
        },
        true);
    executeCall(std::move(call));
}

void AuthService::onLogin(const calls::ResultData& data) {
    const LoginOutcome outcome = outcomeOf(data);
    Json event = Json::object();
    // Without data the event carries an empty object; with data "errorCode" is present even when
    // it is null.
    if (data) {
        event["errorCode"] = outcome.code;
        if (outcome.result) event["Result"] = *outcome.result;
    }
    if (data && isSuccessCode(outcome.code) && outcome.result) {
        // The object check comes first because value() throws on other JSON types. A missing
        // AuthToken reads as null: the bag keeps its old token, yet the login still counts as
        // complete.
        const Json& token = outcome.result->is_object() ? outcome.result->value("AuthToken", Json()) : Json();
        if (!token.is_null() && serviceParams())
            serviceParams()->setData(ServiceParams::USER_AUTH_TOKEN, calls::valueText(token));
        // Sent after the token is stored, so listeners already find it in the bag.
        NetworkManagerEvent complete{std::string(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE), std::move(event)};
        dispatchEvent(complete);
        return;
    }
    NetworkManagerEvent failed{std::string(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED), std::move(event)};
    dispatchEvent(failed);
}

}  // namespace services::platformservice
