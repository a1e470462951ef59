// The local-notification service of the desktop stand-in: notifications by id with their wall-clock fire time,
// texts and extra data, and the badge. Owned by whoever serves it (the stand-in extension, the loopback kit).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/ext/standin/StandInService.hpp"

namespace platform::ext::standin {

/// Ops: signIn {dropOverdue?} -> {token, expiresInSeconds, dropped: [id]}; schedule {id, secondsFromNow, title,
/// message, fifth, extra} -> {id, fireAtMs}; cancel {id} -> {cancelled}; badge {number} -> {badge};
/// due {} -> {notifications: [...], nextDueMs: number|null}, the due ones taken out.
class LocalNotificationStandInService final : public StandInService {
public:
    static constexpr std::string_view NAME = "localNotifications";

    struct Notification {
        int id = 0;
        std::int64_t fireAtMs = 0;  ///< on the service clock's wall clock
        std::string title;
        std::string message;
        std::string fifth;
        nlohmann::ordered_json extra = nlohmann::ordered_json::object();
    };

    explicit LocalNotificationStandInService(const time::IClock& clock);
    explicit LocalNotificationStandInService(const time::IClock&&) = delete;

    /// The kept notifications, by id.
    [[nodiscard]] const std::map<int, Notification>& notifications() const { return notifications_; }
    [[nodiscard]] int badge() const { return badge_; }
    /// The earliest fire time kept, if any.
    [[nodiscard]] std::optional<std::int64_t> nextDueMs() const;

    [[nodiscard]] nlohmann::ordered_json state() const override;
    void restore(const nlohmann::ordered_json& state) override;

    /// A notification's JSON form, in the store and in the "due" reply; fromJson gives none for a wrong one.
    [[nodiscard]] static nlohmann::ordered_json toJson(const Notification& notification);
    [[nodiscard]] static std::optional<Notification> fromJson(const nlohmann::ordered_json& value);

protected:
    StandInReply serve(std::string_view op, const nlohmann::ordered_json& body) override;

private:
    std::map<int, Notification> notifications_;
    int badge_ = 0;
};

}  // namespace platform::ext::standin
