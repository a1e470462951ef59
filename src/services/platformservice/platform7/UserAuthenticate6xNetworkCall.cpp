/*
 * Exchanges a stored login token for a new login and brings the reply into one shape. The
 * constructor creates the token parameter empty; setServiceParams fills it when the service hands
 * over its settings, which happens before the call is executed. processData then makes sure that
 * the result is an object with an "ErrorCode", so that later code can judge success by that member
 * alone.
 */
#include "services/platformservice/platform7/UserAuthenticate6xNetworkCall.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "services/platformservice/calls/JsonReply.hpp"
#include "services/platformservice/calls/ServiceErrorCodes.hpp"

namespace services::platformservice::platform7 {

using calls::ServiceErrorCodes;
using calls::ServiceParams;
using Json = nlohmann::ordered_json;

namespace {

// The constructor creates the parameter under this name and setServiceParams sets it by the same
// name, so both have to use this constant.
constexpr std::string_view kTokenParam = "userAuthToken6x";

/// A whole number, or the text of one, within the 32-bit range; anything else is no code.
std::optional<std::int32_t> codeOf(const Json& value) {
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number()) {
        // 2.0 gives 2, while 2.5 and 3000000000 give none. The range is tested before the cast
        // because converting a double that does not fit is undefined; a double holds both 32-bit
        // limits exactly.
        const double v = value.get<double>();
        if (std::isfinite(v) && v == std::trunc(v) && v >= kMin && v <= kMax) return static_cast<std::int32_t>(v);
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int32_t parsed = 0;
        // The end test refuses trailing characters, and from_chars itself takes no leading space
        // or plus sign: "-5" gives -5, "12a" and " 12" give none.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return parsed;
    }
    return std::nullopt;
}

}  // namespace

UserAuthenticate6xNetworkCall::UserAuthenticate6xNetworkCall(std::optional<std::string> moduleUrl,
                                                             calls::CallCallback callback, bool useCachedData)
    : AbstractPlatformNetworkCall(std::move(moduleUrl), std::string(METHOD),
                                  {calls::KeyValuePair(std::string(kTokenParam), "")}, std::move(callback),
                                  useCachedData) {}

void UserAuthenticate6xNetworkCall::setServiceParams(const calls::ServiceParamsPtr& params) {
    AbstractPlatformNetworkCall::setServiceParams(params);
    // Read at handover and not at construction, so the call carries the token that is in the
    // settings when it is sent.
    const auto token = params ? params->getData(ServiceParams::USER_AUTH_TOKEN) : std::nullopt;
    setParamValue(kTokenParam, token.value_or(""));
}

calls::ResultData UserAuthenticate6xNetworkCall::processData(const std::optional<std::string>& reply) {
    const Json bad{{"ErrorCode", ServiceErrorCodes::BAD_RESULT}};
    // An empty or non-object reply is no login answer, whatever its code would read as.
    if (!reply || reply->empty()) return std::make_shared<calls::JsonReply>(bad);
    Json value = parseReply(reply);
    if (!value.is_object()) return std::make_shared<calls::JsonReply>(bad);
    // "Code" wins over an "ErrorCode" already in the reply: {"Code":"7","ErrorCode":0} ends with
    // 7. A "Code" that cannot be read, such as "abc", becomes the default error and never counts
    // as success.
    if (const auto code = value.find("Code"); code != value.end())
        value["ErrorCode"] = codeOf(*code).value_or(ServiceErrorCodes::DEFAULT_ERROR);
    else if (!value.contains("ErrorCode"))
        value["ErrorCode"] = ServiceErrorCodes::SUCCESS;
    return std::make_shared<calls::JsonReply>(std::move(value));
}

}  // namespace services::platformservice::platform7
