// What the game-services provider sends on itself: one event per result of the device's game service.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/events/Event.hpp"
#include "services/gameservices/GameServiceRecords.hpp"

namespace services::gameservices {

/// The event's data object: named fields in the order they were put.
class GameServiceEventData {
public:
    using Field = std::variant<std::string, double, std::shared_ptr<const AchievementList>,
                               std::shared_ptr<const LeaderboardList>, std::shared_ptr<const ScoreList>>;

    // Adds the field, or replaces the value when the key is already there. Returns this object so
    // that calls can be chained.
    GameServiceEventData& set(std::string key, Field value);
    // True for a field of any kind, even one holding a null list, so it can be true where text(),
    // number() and list() all give nothing.
    [[nodiscard]] bool has(std::string_view key) const { return find(key) != nullptr; }
    // Null when the key is missing. The pointer leads into the field vector, so a later set() that
    // adds a field may leave it dangling; use it before changing the data.
    [[nodiscard]] const Field* find(std::string_view key) const;
    /// The field when it holds that kind, else none.
    [[nodiscard]] std::optional<std::string> text(std::string_view key) const;
    // Does not parse text: a field holding the string "5" gives none here, and one holding the
    // double 5 gives none from text().
    [[nodiscard]] std::optional<double> number(std::string_view key) const;
    // List must be AchievementList, LeaderboardList or ScoreList, since std::get_if does not
    // compile for a type outside the variant. Null can mean a missing key, a field of another kind
    // or a stored null pointer; has() tells the first case from the others.
    template <class List>
    [[nodiscard]] std::shared_ptr<const List> list(std::string_view key) const {
        const Field* field = find(key);
        if (field == nullptr) return nullptr;
        const auto* held = std::get_if<std::shared_ptr<const List>>(field);
        return held != nullptr ? *held : nullptr;
    }
    [[nodiscard]] const std::vector<std::pair<std::string, Field>>& fields() const { return fields_; }

private:
    // A vector and not a map, so that fields() keeps insertion order; each lookup is a linear
    // scan.
    std::vector<std::pair<std::string, Field>> fields_;
};

// Carries a result as a type word, optional data and a message. After construction the data and
// message can only be read through const accessors, so listeners receiving the same event cannot
// alter them for one another.
class GameServiceEvent : public platform::events::Event {
public:
    // These words are the event types that listeners match, so sender and listener should both use
    // the constants. The constructor takes a std::string, so a constant has to be wrapped, as in
    // std::string(AUTH_FAILED).
    static constexpr std::string_view AUTH_SUCCEEDED = "auth_succeeded";
    static constexpr std::string_view AUTH_FAILED = "auth_failed";
    static constexpr std::string_view ACHIEVEMENT_REPORT_SUCCEEDED = "achievement_report_succeeded";
    static constexpr std::string_view ACHIEVEMENT_RESET_SUCCEEDED = "achievement_reset_succeeded";
    static constexpr std::string_view ACHIEVEMENT_REPORT_FAILED = "achievement_report_failed";
    static constexpr std::string_view ACHIEVEMENT_RESET_FAILED = "achievement_reset_failed";
    // Achievement data and achievement progress have separate loaded and failed words; a listener
    // for one pair does not hear the other.
    static constexpr std::string_view ACHIEVEMENT_DATA_LOADED = "achievement_data_loaded";
    static constexpr std::string_view ACHIEVEMENT_PROGRESS_LOADED = "achievement_progress_loaded";
    static constexpr std::string_view ACHIEVEMENT_DATA_FAILED = "achievement_data_failed";
    static constexpr std::string_view ACHIEVEMENT_PROGRESS_FAILED = "achievement_progress_failed";
    static constexpr std::string_view ACHIEVEMENT_REVEAL_SUCCEEDED = "achievement_reveal_succeeded";
    static constexpr std::string_view ACHIEVEMENT_REVEAL_FAILED = "achievement_reveal_failed";
    // The text has the plural "achievements", unlike the singular "achievement" in the words
    // above.
    static constexpr std::string_view ACHIEVEMENTS_VIEW_OPENED = "achievements_view_opened";
    static constexpr std::string_view ACHIEVEMENTS_VIEW_CLOSED = "achievements_view_closed";
    // Reporting a score and loading scores are separate results: "score_report_failed" concerns
    // the first, "scores_failed" the second.
    static constexpr std::string_view SCORE_REPORT_SUCCEEDED = "score_report_succeeded";
    static constexpr std::string_view SCORE_REPORT_FAILED = "score_report_failed";
    static constexpr std::string_view SCORES_FAILED = "scores_failed";
    static constexpr std::string_view SCORES_LOADED = "scores_loaded";
    static constexpr std::string_view FRIEND_REQUEST_VIEW_OPENED = "friend_request_view_opened";
    static constexpr std::string_view FRIEND_REQUEST_VIEW_CLOSED = "friend_request_view_closed";
    static constexpr std::string_view FRIENDS_LOADED = "friends_loaded";
    static constexpr std::string_view FRIENDS_FAILED = "friends_failed";
    static constexpr std::string_view CHALLENGE_VIEW_OPENED = "challenge_view_opened";
    static constexpr std::string_view CHALLENGE_VIEW_CLOSED = "challenge_view_closed";
    static constexpr std::string_view CHALLENGE_RECEIVED = "challenge_received";
    static constexpr std::string_view CHALLENGE_SELECTED = "challenge_selected";
    // Local and remote completion are distinct types, so a listener interested in both has to
    // register for each.
    static constexpr std::string_view LOCAL_CHALLENGE_COMPLETED = "local_challenge_completed";
    static constexpr std::string_view REMOTE_CHALLENGE_COMPLETED = "remote_challenge_completed";
    static constexpr std::string_view LEADERBOARD_DATA_LOADED = "leaderboard_data_loaded";
    static constexpr std::string_view LEADERBOARD_DATA_FAILED = "leaderboard_data_failed";
    static constexpr std::string_view LEADERBOARD_VIEW_OPENED = "leaderboard_view_opened";
    static constexpr std::string_view LEADERBOARD_VIEW_CLOSED = "leaderboard_view_closed";
    static constexpr std::string_view PLAYER_DATA_LOADED = "player_data_loaded";
    static constexpr std::string_view PLAYER_DATA_FAILED = "player_data_failed";
    // Unlike player data, the photo has no failed word here, so a listener cannot wait for one.
    static constexpr std::string_view PLAYER_PHOTO_LOADED = "player_photo_loaded";

    /// `data` none stands for a null data object.
    explicit GameServiceEvent(std::string type, std::optional<GameServiceEventData> data = std::nullopt,
                              std::string message = {}, bool bubbles = false, bool cancelable = false);
    // None differs from a present object without fields, so check the optional before reading a
    // key.
    [[nodiscard]] const std::optional<GameServiceEventData>& data() const { return data_; }
    [[nodiscard]] const std::string& message() const { return message_; }
    // Keeps the type, data, message and both flags.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;

private:
    std::optional<GameServiceEventData> data_;
    std::string message_;
};

/// Time-scope words of loadScoreData and showLeaderboard.
struct GSTimeSpan {
    // Plain text, compared as written: "alltime" has no separator.
    static constexpr std::string_view ALL_TIME = "alltime";
    static constexpr std::string_view TODAY = "today";
    static constexpr std::string_view WEEK = "week";
};

}  // namespace services::gameservices
