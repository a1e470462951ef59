/*
 * Turns a raw HTTP response into a result that is either ok with a checked body or carries an
 * error text. The checks run from cheap to specific: transport outcome, size, JSON object, status,
 * then the fields the op must answer with. The field rules for sign-in, local notifications and
 * push notifications are written out here, while three other services supply their own. A rule
 * reports the name of the first wrong field, and an empty name means the body passed.
 */
#include "platform/ext/standin/StandInReplyDecoder.hpp"

#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/ext/standin/LocalNotificationStandInService.hpp"
#include "platform/ext/standin/PushNotificationStandInService.hpp"
#include "platform/ext/standin/SocialNetworkStandInService.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxTokenChars = 512;
constexpr std::size_t kMaxErrorChars = 200;

bool has(const Json& body, const char* name, bool (Json::*kind)() const noexcept) {
    const auto it = body.find(name);
    return it != body.end() && ((*it).*kind)();
}

// An empty array passes; a missing field or a single wrong item fails the whole array.
bool arrayOf(const Json& body, const char* name, bool (*item)(const Json&)) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_array()) return false;
    for (const auto& value : *it)
        if (!item(value)) return false;
    return true;
}

/// Empty when the body has the fields `op` answers with, else the first one that is wrong.
std::string wrongField(std::string_view service, std::string_view op, const Json& body) {
    // Tested before the service is looked at, because the token rule is the same whichever service
    // answers.
    if (op == StandInService::SIGN_IN) {
        // The order of the tests matters: get_ref throws on a value that is not a string, so the
        // type is tested first. Tokens of 1 to 512 bytes pass.
        const auto token = body.find("token");
        if (token == body.end() || !token->is_string() || token->get_ref<const std::string&>().empty() ||
            token->get_ref<const std::string&>().size() > kMaxTokenChars)
            return "token";
        // May be left out, but a null counts as present and is refused.
        if (body.contains("expiresInSeconds") && !has(body, "expiresInSeconds", &Json::is_number))
            return "expiresInSeconds";
        if (service == LocalNotificationStandInService::NAME &&
            !arrayOf(body, "dropped", [](const Json& v) { return v.is_number_integer(); }))
            return "dropped";
        if (service == GameServicesStandInService::NAME) return GameServicesStandInService::wrongReplyField(op, body);
        return {};
    }
    if (service == GameServicesStandInService::NAME) return GameServicesStandInService::wrongReplyField(op, body);
    if (service == SocialNetworkStandInService::NAME) return SocialNetworkStandInService::wrongReplyField(op, body);
    if (service == AdMediationStandInService::NAME) return AdMediationStandInService::wrongReplyField(op, body);
    if (service == LocalNotificationStandInService::NAME) {
        if (op == "schedule") {
            if (!has(body, "id", &Json::is_number_integer)) return "id";
            if (!has(body, "fireAtMs", &Json::is_number_integer)) return "fireAtMs";
        } else if (op == "cancel") {
            if (!has(body, "cancelled", &Json::is_boolean)) return "cancelled";
        } else if (op == "badge") {
            if (!has(body, "badge", &Json::is_number_integer)) return "badge";
        } else if (op == "due") {
            if (!arrayOf(body, "notifications",
                         [](const Json& v) { return LocalNotificationStandInService::fromJson(v).has_value(); }))
                return "notifications";
            // The key must be there even when nothing is due next, as null. A value such as 1500.0
            // is refused, since it parses as a float.
            const auto next = body.find("nextDueMs");
            if (next == body.end() || !(next->is_null() || next->is_number_integer())) return "nextDueMs";
        }
    } else if (service == PushNotificationStandInService::NAME) {
        if (op == "setTags") {
            if (!has(body, "tags", &Json::is_object)) return "tags";
        } else if (op == "messages") {
            if (!arrayOf(body, "messages",
                         [](const Json& v) { return PushNotificationStandInService::fromJson(v).has_value(); }))
                return "messages";
        }
    }
    // Also reached by an op that has no rule above, which therefore passes with any fields.
    return {};
}

/// Outside text, cut for the trace.
std::string cut(std::string_view text) {
    return std::string(text.substr(0, kMaxErrorChars));
}

}  // namespace

StandInResult decodeStandInReply(std::string_view service, std::string_view op,
                                 const net::HttpResponse& response) noexcept {
    StandInResult result;
    try {
        result.status = response.status;
        if (response.outcome != net::HttpOutcome::Completed) {
            result.error = response.errorText.empty() ? std::string("no reply") : cut(response.errorText);
            return result;
        }
        // Measured before parsing, so an oversized body is never parsed; exactly 262144 bytes
        // still pass.
        if (response.body.size() > kMaxStandInReplyBytes) {
            result.error = "the reply is larger than 256 KiB";
            return result;
        }
        // With exceptions off, bad JSON yields a discarded value. A valid array or bare number is
        // refused as well, since the lookups below need an object.
        Json body = Json::parse(response.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            result.error = "status " + std::to_string(response.status) + ", the reply is not a JSON object";
            return result;
        }
        if (response.status != 200) {
            const auto error = body.find("error");
            // A 401 with {"error":"expired"} gives "status 401: expired"; without a string there,
            // just "status 401". The text is built before the body is moved away, because the
            // iterator points into it.
            result.error = "status " + std::to_string(response.status) +
                           (error != body.end() && error->is_string() ? ": " + cut(error->get_ref<const std::string&>())
                                                                      : std::string());
            result.body = std::move(body);
            return result;
        }
        // On a wrong field the body is not handed over: the result keeps its empty object.
        if (const std::string field = wrongField(service, op, body); !field.empty()) {
            result.error = "the reply's \"" + field + "\" is missing or of the wrong kind";
            return result;
        }
        result.body = std::move(body);
        result.ok = true;
        return result;
    } catch (...) {
        // Starts from a new result so that nothing half filled gets out; only the status is
        // carried over.
        StandInResult failed;
        failed.status = response.status;
        failed.error = "the reply could not be read";
        return failed;
    }
}

}  // namespace platform::ext::standin
