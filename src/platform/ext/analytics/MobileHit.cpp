/*
 * Turns a hit into a JSON object and back under the same five names, so a field renamed in one
 * method must be renamed in the other.
 */
#include "platform/ext/analytics/MobileHit.hpp"

namespace platform::ext::analytics {

nlohmann::ordered_json MobileHit::toJson() const {
    return {{"id", id}, {"trackingId", trackingId}, {"type", type}, {"fields", fields}, {"trackedAtMs", trackedAtMs}};
}

bool MobileHit::fromJson(const nlohmann::ordered_json& json, MobileHit& out) {
    if (!json.is_object()) return false;
    const auto text = [&](const char* name, std::string& into) {
        const auto it = json.find(name);
        if (it == json.end() || !it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    // Filled apart and moved to out only at the end, so a refused object leaves the caller's hit
    // as it was.
    MobileHit hit;
    if (!text("id", hit.id) || !text("trackingId", hit.trackingId) || !text("type", hit.type)) return false;
    const auto fields = json.find("fields");
    if (fields == json.end() || !fields->is_object()) return false;
    hit.fields = *fields;
    const auto at = json.find("trackedAtMs");
    if (at == json.end() || !at->is_number()) return false;
    hit.trackedAtMs = at->get<double>();
    out = std::move(hit);
    return true;
}

}  // namespace platform::ext::analytics
