/*
 * Answers an event collector's requests from a mutex-guarded state held by shared pointer. The
 * mounted handlers capture that pointer, not the fake, so they go on working after the fake is
 * gone. A POST to the track or batch endpoint is parsed into event ids, checked against the
 * declined ids, recorded with one status for the whole request, and answered with it. The ping
 * endpoint only counts. Tests read copies taken under the same lock.
 */
#include "support/kit/CollectorFake.hpp"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

namespace kit {

// The mutex guards the three containers below; server threads write them while the test thread
// reads.
struct CollectorFake::State {
    std::mutex mutex;
    std::map<std::string, int> declined;
    std::vector<Received> received;
    std::map<std::string, std::size_t> handled;
};

namespace {

using Json = nlohmann::json;

Reply status(int code, std::string_view why) {
    return Reply{.status = code, .body = Json{{"error", why}}.dump()};
}

/// The ids of a track body (one message) or a batch body; empty when the body is not that shape.
std::vector<std::string> idsOf(std::string_view endpoint, const std::string& body) {
    // With exceptions turned off, broken JSON gives a discarded value, which fails is_object() and
    // so ends as an empty list.
    const Json json = Json::parse(body, nullptr, false);
    std::vector<Json> messages;
    if (endpoint == CollectorFake::kTrack && json.is_object()) {
        messages.push_back(json);
    } else if (endpoint == CollectorFake::kBatch && json.is_object() && json.contains("eventMessages") &&
               json["eventMessages"].is_array()) {
        for (const auto& m : json["eventMessages"]) messages.push_back(m);
    }
    std::vector<std::string> ids;
    for (const auto& m : messages) {
        // One message without a string eventId voids the whole body: a batch of three with one bad
        // entry yields no ids and gets 400, with none recorded.
        if (!m.is_object() || !m.contains("eventId") || !m["eventId"].is_string()) return {};
        ids.push_back(m["eventId"].get<std::string>());
    }
    return ids;
}

}  // namespace

CollectorFake::CollectorFake(std::string basePath)
    : basePath_(std::move(basePath)), state_(std::make_shared<State>()) {}

const std::string& CollectorFake::basePath() const {
    return basePath_;
}

std::string CollectorFake::pathOf(std::string_view endpoint) const {
    // Plain joining, so the base path must bring its closing slash: "/collector/" gives
    // "/collector/api/event/track".
    return basePath_ + std::string(endpoint);
}

std::string CollectorFake::baseUrl(const KitServer& server) const {
    return server.url(basePath_);
}

void CollectorFake::mountOn(KitServer& server) const {
    for (const std::string_view endpoint : {kTrack, kBatch}) {
        // The captured endpoint is a view of a static constexpr literal, so it stays valid as long
        // as the handler.
        server.route(pathOf(endpoint), [state = state_, endpoint](const Recorded& request) {
            if (request.method != "POST") return status(405, "POST only");
            const auto ids = idsOf(endpoint, request.body);
            std::lock_guard lock(state->mutex);
            // Counted after the method check but before the body check: a 405 leaves the count
            // alone, a 400 raises it.
            ++state->handled[std::string(endpoint)];
            if (ids.empty()) return status(400, "no event messages");
            int code = 200;
            // Ids are tried in message order. For a batch a, b, c with b declined as 500 and c as
            // 400, the answer is 500.
            for (const auto& id : ids) {
                const auto it = state->declined.find(id);
                if (it != state->declined.end()) {
                    code = it->second;
                    break;
                }
            }
            // Every id of the request gets the same code, so a declined batch also marks its
            // undeclined ids as not accepted.
            for (const auto& id : ids) state->received.push_back({id, std::string(endpoint), code});
            return code == 200 ? Reply{.body = "{}"} : status(code, "declined");
        });
    }
    server.route(pathOf(kPing), [state = state_](const Recorded& request) {
        if (request.method != "GET") return status(405, "GET only");
        std::lock_guard lock(state->mutex);
        ++state->handled[std::string(kPing)];
        return Reply{.body = "{}"};
    });
}

void CollectorFake::decline(const std::string& eventId, int code) {
    if (code != 400 && code != 500) return;
    std::lock_guard lock(state_->mutex);
    state_->declined[eventId] = code;
}

void CollectorFake::clearDeclines() {
    std::lock_guard lock(state_->mutex);
    state_->declined.clear();
}

std::vector<CollectorFake::Received> CollectorFake::received() const {
    std::lock_guard lock(state_->mutex);
    return state_->received;
}

std::vector<std::string> CollectorFake::accepted() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> ids;
    for (const auto& r : state_->received)
        if (r.status == 200) ids.push_back(r.eventId);
    return ids;
}

std::size_t CollectorFake::handled(std::string_view endpoint) const {
    std::lock_guard lock(state_->mutex);
    const auto it = state_->handled.find(std::string(endpoint));
    return it == state_->handled.end() ? 0 : it->second;
}

}  // namespace kit
