/*
 * Wraps one service's serve() in the rules of the protocol: who may call, what shape a body has,
 * and how a failure is told. A sign-in that serve() answers with 200 puts a fresh token in
 * tokens_, and later requests must carry it until it expires on the service clock. Exceptions
 * become replies, and answered() sees the finished reply last.
 */
#include "platform/ext/standin/StandInService.hpp"

#include <array>
#include <exception>
#include <random>

namespace platform::ext::standin {

namespace {

StandInReply refusal(int status, std::string_view error) {
    StandInReply reply;
    reply.status = status;
    reply.body["error"] = std::string(error);
    return reply;
}

}  // namespace

StandInService::StandInService(std::string name, const time::IClock& clock) : name_(std::move(name)), clock_(clock) {}

std::string StandInService::newToken() {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::random_device device;
    std::string token;
    token.reserve(32);
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        // Low nibble first: 0x1234ABCD adds "dcba4321". Four words make 32 digits.
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4U) token.push_back(kHex[bits & 0xFU]);
    }
    return token;
}

bool StandInService::liveToken(std::string_view token) {
    const double now = clock_.nowMs();
    // Sweeps out every expired token, so the map keeps no dead ones; an expiry equal to now is
    // already dead.
    std::erase_if(tokens_, [now](const auto& entry) { return entry.second <= now; });
    return !token.empty() && tokens_.find(token) != tokens_.end();
}

StandInReply StandInService::handle(std::string_view op, std::string_view token, const nlohmann::ordered_json& body) {
    StandInReply reply = answer(op, token, body);
    try {
        answered(op, body, reply);
    } catch (...) {
        // A request list that cannot grow changes no answer.
    }
    return reply;
}

StandInReply StandInService::answer(std::string_view op, std::string_view token, const nlohmann::ordered_json& body) {
    try {
        const bool signIn = op == SIGN_IN;
        // Checked before the body, so a caller without a token gets 401 even for a malformed body.
        if (!signIn && !liveToken(token)) return refusal(401, "missing, expired or unknown token");
        if (!body.is_object()) return refusal(400, "the body is not a JSON object");
        StandInReply reply = serve(op, body);
        if (signIn && reply.status == 200) {
            // Indexing an array or string by key would throw and turn a good sign-in into a 400.
            if (!reply.body.is_object()) reply.body = nlohmann::ordered_json::object();
            std::string issued = newToken();
            tokens_[issued] = clock_.nowMs() + kTokenLifetimeMs;
            reply.body["token"] = std::move(issued);
            reply.body["expiresInSeconds"] = static_cast<int>(kTokenLifetimeMs / 1000.0);
        }
        return reply;
    } catch (const nlohmann::json::exception& e) {
        // Must precede std::exception, its base, or bad fields would answer 500.
        return refusal(400, std::string("bad request: ") + e.what());
    } catch (const std::exception& e) {
        return refusal(500, e.what());
    } catch (...) {
        return refusal(500, "internal error");
    }
}

StandInReply StandInService::unknownOp(std::string_view op) {
    return refusal(404, "unknown op \"" + std::string(op.substr(0, 64)) + "\"");
}

StandInReply StandInService::badRequest(std::string_view error) {
    return refusal(400, error);
}

}  // namespace platform::ext::standin
