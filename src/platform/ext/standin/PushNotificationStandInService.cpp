/*
 * Holds one device registration, a set of tags and a queue of push messages, and answers requests
 * on them through serve(). queueMessage() is the way in for new messages, and a "messages" request
 * hands over the whole queue and empties it. A sign-in replaces the registration and raises a
 * count, while tags build up over requests. state() writes all four to JSON, and restore() takes
 * them back together or leaves the service empty.
 */
#include "platform/ext/standin/PushNotificationStandInService.hpp"

#include <climits>

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

// Null covers both a missing field and one of another type. The pointer refers into the given JSON
// and must not outlive it.
const std::string* textField(const Json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

/// Tags are an object of texts.
bool tagsObject(const Json& tags) {
    // An empty object passes; a single number, null or nested value makes the whole set fail.
    if (!tags.is_object()) return false;
    for (const auto& [name, value] : tags.items())
        if (!value.is_string()) return false;
    return true;
}

}  // namespace

Json PushNotificationStandInService::toJson(const Message& m) {
    Json out = Json::object();
    out["notificationType"] = m.notificationType;
    out["payload"] = m.payload;
    out["badge"] = m.badge;
    out["title"] = m.title;
    return out;
}

std::optional<PushNotificationStandInService::Message> PushNotificationStandInService::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto* type = textField(value, "notificationType");
    const auto* payload = textField(value, "payload");
    const auto* title = textField(value, "title");
    const auto badge = value.find("badge");
    if (type == nullptr || payload == nullptr || title == nullptr || badge == value.end() ||
        !badge->is_number_integer())
        return std::nullopt;
    const auto number = badge->get<std::int64_t>();
    // The number is read wide and checked before narrowing, so 3000000000 refuses the message
    // instead of being cut to another value.
    if (number < INT_MIN || number > INT_MAX) return std::nullopt;
    return Message{*type, *payload, static_cast<int>(number), *title};
}

PushNotificationStandInService::PushNotificationStandInService(const time::IClock& clock)
    : StandInService(std::string(NAME), clock) {}

void PushNotificationStandInService::queueMessage(Message message) {
    queued_.push_back(std::move(message));
}

Json PushNotificationStandInService::state() const {
    Json out = Json::object();
    if (registration_) {
        // Each inner pair starts with a text, so the library builds an object from this list, not
        // an array of arrays.
        out["registration"] = {{"appId", registration_->appId}, {"projectNumber", registration_->projectNumber}};
    } else {
        // The key is written even without a registration, because restore() refuses a state that
        // lacks it.
        out["registration"] = nullptr;
    }
    out["registrationCount"] = registrationCount_;
    out["tags"] = tags_;
    Json list = Json::array();
    for (const auto& m : queued_) list.push_back(toJson(m));
    out["messages"] = std::move(list);
    return out;
}

// Everything is reset first and the members are set only after the last check, so a state with any
// wrong part leaves no registration, a count of 0, no tags and no messages.
void PushNotificationStandInService::restore(const Json& state) {
    registration_.reset();
    registrationCount_ = 0;
    tags_ = Json::object();
    queued_.clear();
    if (!state.is_object()) return;
    const auto registration = state.find("registration");
    const auto count = state.find("registrationCount");
    const auto tags = state.find("tags");
    const auto messages = state.find("messages");
    if (registration == state.end() || count == state.end() || !count->is_number_integer() || tags == state.end() ||
        !tagsObject(*tags) || messages == state.end() || !messages->is_array())
        return;
    std::optional<Registration> device;
    // Null is a valid state meaning no device has registered; any other non-object is refused.
    if (!registration->is_null()) {
        if (!registration->is_object()) return;
        const auto* appId = textField(*registration, "appId");
        const auto* projectNumber = textField(*registration, "projectNumber");
        if (appId == nullptr || projectNumber == nullptr) return;
        device = Registration{*appId, *projectNumber};
    }
    std::deque<Message> queued;
    for (const auto& value : *messages) {
        auto m = fromJson(value);
        if (!m) return;
        queued.push_back(std::move(*m));
    }
    // The last check before the members are set; a negative count or one beyond an int drops the
    // whole state.
    const auto registrations = count->get<std::int64_t>();
    if (registrations < 0 || registrations > INT_MAX) return;
    registration_ = std::move(device);
    registrationCount_ = static_cast<int>(registrations);
    tags_ = *tags;
    queued_ = std::move(queued);
}

StandInReply PushNotificationStandInService::serve(std::string_view op, const Json& body) {
    StandInReply reply;
    if (op == SIGN_IN) {
        const auto* appId = textField(body, "appId");
        const auto* projectNumber = textField(body, "projectNumber");
        // An empty text is refused as well as a missing one, and both fields are checked before
        // the old registration is touched.
        if (appId == nullptr || appId->empty()) return badRequest("appId must be a text");
        if (projectNumber == nullptr || projectNumber->empty()) return badRequest("projectNumber must be a text");
        registration_ = Registration{*appId, *projectNumber};
        // Counts every accepted sign-in, also one that repeats the same appId and projectNumber.
        ++registrationCount_;
        return reply;
    }
    if (op == "setTags") {
        const auto tags = body.find("tags");
        if (tags == body.end() || !tagsObject(*tags)) return badRequest("tags must be an object of texts");
        // Merges into the kept tags: with a=1 and b=2 kept, sending b=3 gives a=1 and b=3. A tag
        // left out of the request stays, and the reply carries the merged set.
        for (const auto& [name, value] : tags->items()) tags_[name] = value;
        reply.body["tags"] = tags_;
        return reply;
    }
    if (op == "messages") {
        Json list = Json::array();
        for (const auto& m : queued_) list.push_back(toJson(m));
        // Cleared once the list is built, so a second request gets an empty array until more
        // messages are queued. They go out in the order they were queued.
        queued_.clear();
        reply.body["messages"] = std::move(list);
        return reply;
    }
    return unknownOp(op);
}

}  // namespace platform::ext::standin
