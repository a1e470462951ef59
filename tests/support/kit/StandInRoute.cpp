#include "support/kit/StandInRoute.hpp"

#include <nlohmann/json.hpp>

namespace kit {

namespace {

Reply jsonReply(int status, const nlohmann::ordered_json& body) {
    return Reply{.status = status, .body = body.dump(), .contentType = "application/json"};
}

Reply refusal(int status, const char* error) {
    return jsonReply(status, nlohmann::ordered_json{{"error", error}});
}

}  // namespace

StandInRoute::StandInRoute(std::shared_ptr<platform::ext::standin::StandInService> service)
    : shared_(std::make_shared<Shared>()) {
    shared_->service = std::move(service);
}

std::string StandInRoute::key() const {
    return "/" + shared_->service->name() + "/";
}

void StandInRoute::mountOn(KitServer& server) const {
    server.routePrefix(key(), [shared = shared_](const Recorded& request) { return answer(*shared, request); });
}

std::string StandInRoute::bearerToken(std::string_view authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (!authorization.starts_with(scheme)) return {};
    authorization.remove_prefix(scheme.size());
    // The scheme match is case-sensitive, and "Bearer a b" yields no token rather than "a".
    if (authorization.find_first_of(" \t") != std::string_view::npos) return {};
    return std::string(authorization);
}

Reply StandInRoute::answer(Shared& shared, const Recorded& request) {
    const std::string prefix = "/" + shared.service->name() + "/";
    // Relies on routing by key(), as substr throws on a path shorter than the prefix. With the
    // name "x", "/x/send" gives "send", while "/x/" and "/x/a/b" get 404.
    const std::string_view op = std::string_view(request.path).substr(prefix.size());
    if (op.empty() || op.find('/') != std::string_view::npos) return refusal(404, "unknown operation");
    if (request.method != "POST") return refusal(405, "only POST is served");
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (!request.body.empty()) {
        // With exceptions off, malformed JSON returns a discarded value.
        body = nlohmann::ordered_json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) return refusal(400, "the body is not a JSON object");
    }
    const std::string token = bearerToken(request.header("Authorization"));
    // Shared with withService(), so a callback there that waits for this reply would deadlock.
    const std::lock_guard lock(shared.mutex);
    const platform::ext::standin::StandInReply reply = shared.service->handle(op, token, body);
    return jsonReply(reply.status, reply.body);
}

}  // namespace kit
