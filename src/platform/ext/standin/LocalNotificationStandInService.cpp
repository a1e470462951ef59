/*
 * Keeps scheduled notifications in a map and lets serve() add, remove and hand them over on
 * request. Nothing here fires by itself: an entry whose time has come stays until a "due" request
 * collects it, a sign-in with dropOverdue discards it, or it is cancelled, replaced or cleared by
 * a restore. state() and restore() carry the map and the badge through JSON, using the same
 * toJson() form that the "due" reply sends. Request fields are checked before the map or badge
 * changes, so a refused request leaves both as they were.
 */
#include "platform/ext/standin/LocalNotificationStandInService.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

// Further out than this is a mistake of the caller (and would overflow the fire time).
constexpr double kMaxSecondsFromNow = 100.0 * 366 * 24 * 3600;

// Gives a value only for a JSON integer that fits an int; a missing field, a text or a fraction
// such as 2.0 gives none.
std::optional<int> intField(const Json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    // The library counts unsigned numbers as integers too, and one above the signed 64-bit range
    // would turn negative if read as signed, so it is compared while still unsigned. 3000000000
    // ends here with no value.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(value);
    }
    const auto value = it->get<std::int64_t>();
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Null means either absent or not a text; callers that must tell the two apart check for the key
// themselves. The pointer leads into the body, so it holds only while that JSON lives unchanged.
const std::string* textField(const Json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::optional<LocalNotificationStandInService::Notification> LocalNotificationStandInService::fromJson(
    const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = intField(value, "id");
    const auto fireAt = value.find("fireAtMs");
    const auto* title = textField(value, "title");
    const auto* message = textField(value, "message");
    const auto* fifth = textField(value, "fifth");
    const auto extra = value.find("extra");
    // Stricter than "schedule": every field must be present, including fifth and extra, which
    // schedule fills with defaults before storing.
    if (!id || fireAt == value.end() || !fireAt->is_number_integer() || title == nullptr || message == nullptr ||
        fifth == nullptr || extra == value.end() || !extra->is_object())
        return std::nullopt;
    Notification n;
    n.id = *id;
    n.fireAtMs = fireAt->get<std::int64_t>();
    n.title = *title;
    n.message = *message;
    n.fifth = *fifth;
    n.extra = *extra;
    return n;
}

LocalNotificationStandInService::LocalNotificationStandInService(const time::IClock& clock)
    : StandInService(std::string(NAME), clock) {}

// The map is ordered by id, not by time, so the earliest fire time takes a scan of all entries. It
// may already be in the past if overdue entries are still kept.
std::optional<std::int64_t> LocalNotificationStandInService::nextDueMs() const {
    std::optional<std::int64_t> next;
    for (const auto& [id, n] : notifications_)
        if (!next || n.fireAtMs < *next) next = n.fireAtMs;
    return next;
}

Json LocalNotificationStandInService::toJson(const Notification& n) {
    Json out = Json::object();
    out["id"] = n.id;
    out["fireAtMs"] = n.fireAtMs;
    out["title"] = n.title;
    out["message"] = n.message;
    out["fifth"] = n.fifth;
    out["extra"] = n.extra;
    return out;
}

Json LocalNotificationStandInService::state() const {
    Json out = Json::object();
    out["badge"] = badge_;
    Json list = Json::array();
    for (const auto& [id, n] : notifications_) list.push_back(toJson(n));
    out["notifications"] = std::move(list);
    return out;
}

// All or nothing: the old content goes first, and the new one is built aside and moved in only
// when every part has been read. One malformed notification or a bad badge leaves the service
// empty with badge 0.
void LocalNotificationStandInService::restore(const Json& state) {
    notifications_.clear();
    badge_ = 0;
    if (!state.is_object()) return;
    const auto badge = intField(state, "badge");
    const auto list = state.find("notifications");
    if (!badge || list == state.end() || !list->is_array()) return;
    std::map<int, Notification> kept;
    for (const auto& value : *list) {
        auto n = fromJson(value);
        if (!n) return;
        // If an id appears twice in the list, the later entry wins.
        kept[n->id] = std::move(*n);
    }
    notifications_ = std::move(kept);
    badge_ = *badge;
}

StandInReply LocalNotificationStandInService::serve(std::string_view op, const Json& body) {
    // Read once, so that every entry in a request is compared with the same moment.
    const std::int64_t now = clock().wallClockMs();
    StandInReply reply;
    if (op == SIGN_IN) {
        const auto drop = body.find("dropOverdue");
        if (drop != body.end() && !drop->is_boolean()) return badRequest("dropOverdue must be true or false");
        Json dropped = Json::array();
        if (drop != body.end() && drop->get<bool>()) {
            for (auto it = notifications_.begin(); it != notifications_.end();) {
                // An entry due exactly now counts as overdue, the same test "due" uses.
                if (it->second.fireAtMs <= now) {
                    dropped.push_back(it->first);
                    // Erasing invalidates the iterator, so the loop goes on from the one erase
                    // returns and advances by itself only when the entry stays.
                    it = notifications_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        reply.body["dropped"] = std::move(dropped);
        return reply;
    }
    if (op == "schedule") {
        const auto id = intField(body, "id");
        const auto seconds = body.find("secondsFromNow");
        const auto* title = textField(body, "title");
        const auto* message = textField(body, "message");
        const auto* fifth = textField(body, "fifth");
        const auto extra = body.find("extra");
        if (!id) return badRequest("id must be an integer");
        // The type test must come first, since reading a non-number as a double throws. The upper
        // limit keeps the product with 1000 and the later sum within 64 bits.
        if (seconds == body.end() || !seconds->is_number() || !std::isfinite(seconds->get<double>()) ||
            seconds->get<double>() < 0 || seconds->get<double>() > kMaxSecondsFromNow)
            return badRequest("secondsFromNow must be a number of seconds, 0 or more");
        if (title == nullptr || message == nullptr) return badRequest("title and message must be texts");
        // An absent fifth is allowed and becomes an empty text, but one that is present with
        // another type, null included, is refused.
        if (body.contains("fifth") && fifth == nullptr) return badRequest("fifth must be a text");
        if (extra != body.end() && !extra->is_object()) return badRequest("extra must be an object");
        Notification n;
        n.id = *id;
        // Seconds become milliseconds rounded to the nearest: with now at 10000, 1.5 gives 11500,
        // and 0.0004 gives 10000, which is due at once.
        n.fireAtMs = now + std::llround(seconds->get<double>() * 1000.0);
        n.title = *title;
        n.message = *message;
        n.fifth = fifth != nullptr ? *fifth : std::string();
        n.extra = extra != body.end() ? *extra : Json::object();
        reply.body["id"] = n.id;
        reply.body["fireAtMs"] = n.fireAtMs;
        // Scheduling an id that is already kept replaces the whole earlier notification. The reply
        // is filled before this because the texts of n are moved away.
        notifications_[n.id] = std::move(n);
        return reply;
    }
    if (op == "cancel") {
        const auto id = intField(body, "id");
        if (!id) return badRequest("id must be an integer");
        // An unknown id is no error; the reply then says false.
        reply.body["cancelled"] = notifications_.erase(*id) > 0;
        return reply;
    }
    if (op == "badge") {
        const auto number = intField(body, "number");
        if (!number) return badRequest("number must be an integer");
        badge_ = *number;
        reply.body["badge"] = badge_;
        return reply;
    }
    // Collecting is destructive: a notification is delivered by one "due" reply and is gone from
    // the map afterwards.
    if (op == "due") {
        std::vector<Notification> due;
        for (auto it = notifications_.begin(); it != notifications_.end();) {
            if (it->second.fireAtMs <= now) {
                due.push_back(std::move(it->second));
                it = notifications_.erase(it);
            } else {
                ++it;
            }
        }
        // The entries were gathered in id order and a stable sort keeps that order for equal
        // times: ids 1, 2 and 3 firing at 500, 300 and 500 are sent as 2, 1, 3.
        std::stable_sort(due.begin(), due.end(),
                         [](const Notification& a, const Notification& b) { return a.fireAtMs < b.fireAtMs; });
        Json list = Json::array();
        for (const auto& n : due) list.push_back(toJson(n));
        reply.body["notifications"] = std::move(list);
        // Asked after the due entries were removed, so it names a time later than now, or null
        // when nothing is left.
        const auto next = nextDueMs();
        reply.body["nextDueMs"] = next ? Json(*next) : Json(nullptr);
        return reply;
    }
    return unknownOp(op);
}

}  // namespace platform::ext::standin
