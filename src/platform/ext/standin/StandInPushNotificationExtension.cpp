#include "platform/ext/standin/StandInPushNotificationExtension.hpp"

#include <vector>

#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPollKey = "pushNotifications.messages";

// "local" picks a service in process on the runtime's clock; anything else is passed on as the
// address, together with the service's name.
std::unique_ptr<StandInClient> clientFor(runtime::Runtime& runtime, std::string standIn) {
    if (standIn == "local")
        return std::make_unique<StandInClient>(runtime,
                                               std::make_shared<PushNotificationStandInService>(runtime.clock()), true);
    return std::make_unique<StandInClient>(runtime, std::string(PushNotificationStandInService::NAME),
                                           std::move(standIn));
}

/// The error id of a failed registration: the HTTP status, or what kind of failure it was.
std::string errorIdOf(const StandInResult& result) {
    // A status of 503 gives "503"; a status of 0 means there is none to report.
    if (result.status != 0) return std::to_string(result.status);
    return "unreachable";
}

}  // namespace

StandInPushNotificationExtension::StandInPushNotificationExtension(runtime::Runtime& runtime, std::string standIn)
    : delays_(runtime.timers()), client_(clientFor(runtime, std::move(standIn))) {}

StandInPushNotificationExtension::StandInPushNotificationExtension(
    runtime::Runtime& runtime, std::shared_ptr<PushNotificationStandInService> service)
    : delays_(runtime.timers()), client_(std::make_unique<StandInClient>(runtime, service, false)) {}

StandInPushNotificationExtension::~StandInPushNotificationExtension() {
    delays_.cancelAll();
}

void StandInPushNotificationExtension::initOneSignal(const std::string& appId, const std::string& projectNumber,
                                                     bool /*flag: the real service's own; nothing here*/) {
    // A poll still waiting from an earlier registration is dropped, so it does not fire while the
    // new one is pending.
    delays_.cancel(kPollKey);
    Json body = Json::object();
    body["appId"] = appId;
    body["projectNumber"] = projectNumber;
    // Copied before the body is moved away, as both arguments carry the same two fields.
    Json again = body;
    client_->signIn(std::move(body), std::move(again), [this](const StandInResult& result) {
        const std::weak_ptr<bool> alive = alive_;
        PushNotificationExtensionEvent::Data data;
        if (result.ok) {
            data.token = result.body["token"].get<std::string>();
        } else {
            data.errorId = errorIdOf(result);
            data.errorMessage = result.error;
        }
        PushNotificationExtensionEvent event(std::string(result.ok ? TOKEN_REGISTERED : TOKEN_REGISTRATION_FAILED),
                                             std::move(data));
        dispatchEvent(event);
        // A failed registration starts no fetch; that takes another call of this method.
        if (alive.expired() || !result.ok) return;
        poll();
    });
}

void StandInPushNotificationExtension::setTags(const Json& tags) {
    Json body = Json::object();
    body["tags"] = tags;
    client_->call("setTags", std::move(body), [](const StandInResult& r) {
        if (!r.ok) trace::Trace::write("PushNotifications: setting tags failed: " + r.error);
    });
}

void StandInPushNotificationExtension::poll() {
    client_->call("messages", Json::object(), [this](const StandInResult& result) {
        // Armed before the result is looked at, so a failed fetch does not end the polling. The 60
        // s thus run from the answer, not from the request.
        armPoll();
        if (!result.ok) {
            trace::Trace::write("PushNotifications: fetching messages failed: " + result.error);
            return;
        }
        // Taken out of the reply before the first dispatch, so the loop runs on a local list whose
        // fields can be moved into the events.
        std::vector<PushNotificationStandInService::Message> messages;
        for (const auto& value : result.body["messages"])
            if (auto m = PushNotificationStandInService::fromJson(value)) messages.push_back(std::move(*m));
        const std::weak_ptr<bool> alive = alive_;
        for (auto& m : messages) {
            PushNotificationExtensionEvent::Data data;
            data.notificationType = std::move(m.notificationType);
            data.payload = std::move(m.payload);
            data.badge = m.badge;
            data.title = std::move(m.title);
            PushNotificationExtensionEvent event(std::string(NOTIFICATION_RECEIVED), std::move(data));
            dispatchEvent(event);
            if (alive.expired()) return;  // a listener let the extension go
        }
    });
}

void StandInPushNotificationExtension::armPoll() {
    delays_.call(std::string(kPollKey), kPollMs, alive_, [this] { poll(); });
}

}  // namespace platform::ext::standin
