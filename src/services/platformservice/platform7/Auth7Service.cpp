/*
 * Sends one login call to the module address found in the shared settings and turns its answer
 * into an event. A successful answer is kept in the fields here, and its token and user id are
 * also written to the settings, where other holders of the same object can read them.
 * setServiceParams has to run before authentiticate. onLogin stores first and dispatches last, so
 * listeners already see the new values.
 */
#include "services/platformservice/platform7/Auth7Service.hpp"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/common/Logger.hpp"
#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/PlatformCallResult.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"
#include "services/platformservice/calls/ValueText.hpp"
#include "services/platformservice/platform7/UserAuthenticate6xNetworkCall.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice::platform7 {

using calls::ServiceParams;
using service::NetworkManagerEvent;
using Json = nlohmann::ordered_json;

namespace {

/// A text member as text; none when absent or null.
std::optional<std::string> textOf(const Json& reply, const char* name) {
    const auto it = reply.find(name);
    if (it == reply.end() || it->is_null()) return std::nullopt;
    return calls::valueText(*it);
}

}  // namespace

void Auth7Service::authentiticate() {
    const auto& params = serviceParams();
    if (!params) {
        core::common::Logger::log("AuthService is not initialized!");
        return;
    }
    std::weak_ptr<AbstractPlatform7Service> weak = weak_from_this();
    // The callback holds the service weakly: an answer that arrives after the service is gone
    // changes nothing and sends no event.
    executeCall(std::make_shared<UserAuthenticate6xNetworkCall>(
        params->getData(ServiceParams::AUTH_MODULE_URL), [weak](const calls::ResultData& result) {
            if (const auto self = weak.lock()) static_cast<Auth7Service&>(*self).onLogin(result);
        }));
}

void Auth7Service::onLogin(const calls::ResultData& result) {
    const auto code = calls::errorCodeOf(result);
    const auto* reply = dynamic_cast<const calls::JsonReply*>(result.get());
    // The success code is not enough: the reply must also be a JSON object, since the fields are
    // looked up by name. A plain text reply goes to the failure event.
    if (code && *code == calls::ServiceErrorCodes::SUCCESS && reply != nullptr && reply->value.is_object()) {
        // The three fields are replaced even when a member is absent, so a login without
        // "ExpiresIn" clears the earlier expiry. The settings, in contrast, are written only for
        // values that came.
        accessToken_ = textOf(reply->value, "AccessToken");
        expiresIn_ = textOf(reply->value, "ExpiresIn");
        userId_ = textOf(reply->value, "UserId");
        if (const auto& params = serviceParams()) {
            if (accessToken_) params->setData(ServiceParams::USER7_AUTH_TOKEN, *accessToken_);
            if (userId_) params->setData(ServiceParams::PLATFORM_USER_ID, *userId_);
        }
        NetworkManagerEvent complete{std::string(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE)};
        dispatchEvent(complete);
        return;
    }
    Json data = Json::object();
    // A result without a code leaves the object empty, so a listener has to check that "errorCode"
    // is there.
    if (code) data["errorCode"] = *code;
    NetworkManagerEvent failed{std::string(NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED), std::move(data)};
    dispatchEvent(failed);
}

}  // namespace services::platformservice::platform7
