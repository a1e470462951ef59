// The push-notification service of the desktop stand-in: the registered device, its tags and the queued
// messages. Owned by whoever serves it (the stand-in extension, the loopback kit, tools/fake-services).
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "platform/ext/standin/StandInService.hpp"

namespace platform::ext::standin {

/// Ops: signIn {appId, projectNumber} -> {token, expiresInSeconds}; setTags {tags: {name: text}} -> {tags};
/// messages {} -> {messages: [{notificationType, payload, badge, title}]}, the queued ones taken out.
class PushNotificationStandInService final : public StandInService {
public:
    static constexpr std::string_view NAME = "pushNotifications";

    struct Registration {
        std::string appId;
        std::string projectNumber;
    };
    struct Message {
        std::string notificationType = "notification";
        std::string payload;  ///< raw, as a sender wrote it
        int badge = 0;
        std::string title;
    };

    explicit PushNotificationStandInService(const time::IClock& clock);
    explicit PushNotificationStandInService(const time::IClock&&) = delete;

    /// Queues a message for the next "messages" request (tests, tools).
    void queueMessage(Message message);

    /// The last registration, if a device signed in.
    [[nodiscard]] const std::optional<Registration>& registration() const { return registration_; }
    /// How many sign-ins the service has taken.
    [[nodiscard]] int registrationCount() const { return registrationCount_; }
    [[nodiscard]] const nlohmann::ordered_json& tags() const { return tags_; }
    [[nodiscard]] const std::deque<Message>& queuedMessages() const { return queued_; }

    /// A message's JSON form in the store and in the "messages" reply; fromJson gives none for a wrong one.
    [[nodiscard]] static nlohmann::ordered_json toJson(const Message& message);
    [[nodiscard]] static std::optional<Message> fromJson(const nlohmann::ordered_json& value);

    [[nodiscard]] nlohmann::ordered_json state() const override;
    void restore(const nlohmann::ordered_json& state) override;

protected:
    StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) override;

private:
    std::optional<Registration> registration_;
    int registrationCount_ = 0;
    nlohmann::ordered_json tags_ = nlohmann::ordered_json::object();
    std::deque<Message> queued_;
};

}  // namespace platform::ext::standin
