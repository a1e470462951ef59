/*
 * Decides logins by a preset outcome and tracks the access tokens it hands out. serve answers a
 * login from outcome_, which setLoginOutcome replaces, and on success stores a random token with
 * its expiry; acceptsAccessToken then reads the same map, so another instance does not know the
 * token. wrongReplyField keeps no state and checks a reply body against the fields serve writes,
 * so the two must change together.
 */
#include "platform/ext/standin/SocialNetworkStandInService.hpp"

#include <cmath>
#include <random>

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxTokenChars = 512;

std::string accessToken() {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string token = "EAA";
    for (int i = 0; i < 40; ++i) token.push_back(kAlphabet[device() % kAlphabet.size()]);
    return token;
}

bool isText(const Json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string();
}

}  // namespace

SocialNetworkStandInService::SocialNetworkStandInService(const time::IClock& clock)
    : StandInService(std::string(NAME), clock) {}

bool SocialNetworkStandInService::acceptsAccessToken(std::string_view token) {
    const double now = clock().nowMs();
    // Expired entries go first, so whatever is still found is alive; an expiry equal to the
    // present counts as expired.
    std::erase_if(accessTokens_, [now](const auto& entry) { return entry.second <= now; });
    return !token.empty() && accessTokens_.find(token) != accessTokens_.end();
}

StandInReply SocialNetworkStandInService::serve(std::string_view op, const Json& body) {
    if (op == SIGN_IN) return {};
    if (op != LOGIN) return unknownOp(op);
    if (!isText(body, "permissions")) return badRequest("\"permissions\" must be a text");
    // Counted after the permissions check, so cancelled and failed logins count but a malformed
    // request does not.
    ++logins_;
    StandInReply reply;
    reply.body["outcome"] = outcome_.outcome;
    if (outcome_.outcome == SUCCESS) {
        std::string token = accessToken();
        const double expiry = clock().nowMs() + kAccessTokenLifetimeMs;
        accessTokens_[token] = expiry;
        reply.body["accessToken"] = std::move(token);
        // Whole seconds, rounded down so the caller is not told a later expiry than the map holds:
        // 7200999 ms gives 7200.
        reply.body["expiresAt"] = static_cast<long long>(std::floor(expiry / 1000.0));
    } else if (outcome_.outcome == FAILURE) {
        reply.body["errorMessage"] = outcome_.errorMessage;
        reply.body["userErrorMessage"] = outcome_.userErrorMessage;
        reply.body["shouldNotify"] = outcome_.shouldNotify;
    }
    return reply;
}

std::string SocialNetworkStandInService::wrongReplyField(std::string_view op, const Json& body) {
    if (op != LOGIN) return {};
    if (!isText(body, "outcome")) return "outcome";
    const auto& outcome = body["outcome"].get_ref<const std::string&>();
    if (outcome == SUCCESS) {
        // isText has to come first: reading a const body by name needs the key to exist, and
        // get_ref throws on a value that is not a string.
        if (!isText(body, "accessToken") || body["accessToken"].get_ref<const std::string&>().empty() ||
            body["accessToken"].get_ref<const std::string&>().size() > kMaxTokenChars)
            return "accessToken";
        if (!body.contains("expiresAt") || !body["expiresAt"].is_number_integer()) return "expiresAt";
        return {};
    }
    if (outcome == CANCEL) return {};
    if (outcome != FAILURE) return "outcome";
    if (!isText(body, "errorMessage")) return "errorMessage";
    if (!isText(body, "userErrorMessage")) return "userErrorMessage";
    if (!body.contains("shouldNotify") || !body["shouldNotify"].is_boolean()) return "shouldNotify";
    return {};
}

}  // namespace platform::ext::standin
