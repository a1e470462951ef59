// One mobile web-analytics hit as the outbox keeps it and the collector receives it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform::ext::analytics {

struct MobileHit {
    /// Given by the outbox when it takes the hit; unique across runs of one outbox file.
    std::string id;
    std::string trackingId;
    /// "event", "screenview", "item" or "transaction".
    std::string type;
    /// The call's arguments by name.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    /// The runtime clock's time when it was tracked (ms).
    double trackedAtMs = 0;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// Null fields of the wrong kind give false.
    [[nodiscard]] static bool fromJson(const nlohmann::ordered_json& json, MobileHit& out);
};

}  // namespace platform::ext::analytics
