/*
 * Builds the JSON form of a batch from the form each message gives of itself, with the messages in
 * vector order.
 */
#include "services/analytics/sdk/EventMessageBatch.hpp"

namespace services::analytics::sdk {

nlohmann::ordered_json EventMessageBatch::toJson() const {
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    for (const auto& message : eventMessages) messages.push_back(message.toJson());
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["eventMessages"] = std::move(messages);
    // An unset time is written as null, so the key is still present.
    json["sentTime"] = sentTime ? nlohmann::ordered_json(*sentTime) : nlohmann::ordered_json(nullptr);
    return json;
}

}  // namespace services::analytics::sdk
