// What the outside providers' senders share: checks messages and batches, picks the provider's event out of each
// payload (JSON text under the provider's key), skips it at or above the provider's importance threshold and hands
// the rest to the sender's tracking. Shares the configuration; answers "complete" before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace services::analytics {

class ProviderEventReader {
public:
    using Callback = sdk::IEventSender::Callback;
    /// Tracks one provider event (an object) of the message, whose importance is below the threshold.
    using Track = std::function<void(const nlohmann::ordered_json& event, const sdk::EventMessage& message)>;

    /// `name` shows in the traces; `threshold` names the configuration's skip threshold for this provider.
    ProviderEventReader(std::string name, std::string key, std::shared_ptr<const AnalyticConfiguration> configuration,
                        std::int32_t AnalyticConfiguration::*threshold, Track track);

    /// Throws EventCorruptedException for a message without id or name.
    void send(const sdk::EventMessage& eventMessage, const Callback& callback) const;
    /// Walks the batch from its last message to its first; one "complete" for the whole batch.
    void sendBatch(const sdk::EventMessageBatch& eventMessageBatch, const Callback& callback) const;

    /// Whether the payload holds `key` with a value other than null.
    [[nodiscard]] static bool has(const sdk::EventMessage& message, std::string_view key);
    /// A number as it is, a text by the ECMAScript rules (NaN when it is no number), null as 0.
    [[nodiscard]] static double toNumber(const nlohmann::ordered_json& value);
    /// A text as it is, null or missing as none, any other value as its JSON text.
    [[nodiscard]] static std::optional<std::string> toText(const nlohmann::ordered_json& value);
    /// The member `name` of an object, or null.
    [[nodiscard]] static const nlohmann::ordered_json& member(const nlohmann::ordered_json& object,
                                                              std::string_view name);

    [[nodiscard]] const AnalyticConfiguration& configuration() const { return *configuration_; }
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    /// True when the message's provider event was tracked.
    bool handle(const sdk::EventMessage& message) const;

    std::string name_;
    std::string key_;
    std::shared_ptr<const AnalyticConfiguration> configuration_;
    std::int32_t AnalyticConfiguration::*threshold_;
    Track track_;
};

}  // namespace services::analytics
