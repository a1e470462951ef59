// A batch of event messages handed to a sender at once, with its sending time; a plain value.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/sdk/EventMessage.hpp"

namespace services::analytics::sdk {

struct EventMessageBatch {
    /// In queue order.
    std::vector<EventMessage> eventMessages;
    std::optional<std::string> sentTime;

    /// {"eventMessages": [each message's form, in order], "sentTime": ...}.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
};

}  // namespace services::analytics::sdk
