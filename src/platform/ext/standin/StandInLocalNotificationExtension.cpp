#include "platform/ext/standin/StandInLocalNotificationExtension.hpp"

#include <algorithm>
#include <vector>

#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::standin {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kCheckKey = "localNotifications.due";

// Only the exact word "local" makes a service in process, timed by the runtime's clock; every
// other string is handed to the client as the address.
std::unique_ptr<StandInClient> clientFor(runtime::Runtime& runtime, std::string standIn) {
    if (standIn == "local")
        return std::make_unique<StandInClient>(
            runtime, std::make_shared<LocalNotificationStandInService>(runtime.clock()), true);
    return std::make_unique<StandInClient>(runtime, std::string(LocalNotificationStandInService::NAME),
                                           std::move(standIn));
}

void traceFailure(std::string_view what, const StandInResult& result) {
    if (!result.ok) trace::Trace::write("LocalNotifications: " + std::string(what) + " failed: " + result.error);
}

}  // namespace

StandInLocalNotificationExtension::StandInLocalNotificationExtension(runtime::Runtime& runtime, std::string standIn)
    : runtime_(runtime), delays_(runtime.timers()), client_(clientFor(runtime, std::move(standIn))) {}

StandInLocalNotificationExtension::StandInLocalNotificationExtension(
    runtime::Runtime& runtime, std::shared_ptr<LocalNotificationStandInService> service)
    : runtime_(runtime), delays_(runtime.timers()), client_(std::make_unique<StandInClient>(runtime, service, false)) {}

StandInLocalNotificationExtension::~StandInLocalNotificationExtension() {
    delays_.cancelAll();
}

void StandInLocalNotificationExtension::registerForNotifications() {
    registered_ = true;
    Json body = Json::object();
    body["dropOverdue"] = true;
    client_->signIn(std::move(body), Json::object(), [this](const StandInResult& result) {
        if (!result.ok) {
            traceFailure("signing in", result);
            return;
        }
        for (const auto& id : result.body["dropped"])
            trace::Trace::write("LocalNotifications: notification " + id.dump() +
                                " fell due while the game was closed and is dropped");
        // The first check goes out with no delay; a failed sign-in arms none.
        armCheck(0);
    });
}

void StandInLocalNotificationExtension::setBadgeNumber(int number) {
    Json body = Json::object();
    body["number"] = number;
    client_->call("badge", std::move(body), [](const StandInResult& r) { traceFailure("setting the badge", r); });
}

void StandInLocalNotificationExtension::scheduleNotification(int id, double secondsFromNow, const std::string& title,
                                                             const std::string& message, const std::string& fifth,
                                                             const Json& extra) {
    Json body = Json::object();
    body["id"] = id;
    body["secondsFromNow"] = secondsFromNow;
    body["title"] = title;
    body["message"] = message;
    body["fifth"] = fifth;
    body["extra"] = extra;
    client_->call("schedule", std::move(body), [this, id](const StandInResult& r) {
        traceFailure("scheduling " + std::to_string(id), r);
        // A sooner notification than the one the check waits for.
        if (r.ok && registered_ && !checking_) armCheck(delayUntil(r.body["fireAtMs"].get<std::int64_t>()));
    });
}

void StandInLocalNotificationExtension::cancelNotification(int id) {
    Json body = Json::object();
    body["id"] = id;
    client_->call("cancel", std::move(body),
                  [id](const StandInResult& r) { traceFailure("cancelling " + std::to_string(id), r); });
}

double StandInLocalNotificationExtension::delayUntil(std::int64_t wallMs) const {
    // Service times are wall-clock while the timer runs on the runtime clock, so only the
    // difference is carried over. A notification 400 ms ahead gives 400, one 5000 ms ahead gives
    // 1000 and one already past gives 0.
    const auto ahead = static_cast<double>(wallMs - runtime_.clock().wallClockMs());
    return std::clamp(ahead, 0.0, kCheckMs);
}

void StandInLocalNotificationExtension::armCheck(double delayMs) {
    const double dueAt = runtime_.clock().nowMs() + delayMs;
    // A waiting check only ever moves to an earlier time. With one due at 5000 and the clock at
    // 4800, a delay of 100 gives 4900 and rearms; a delay of 1000 gives 5800 and is ignored.
    if (delays_.isWaiting(kCheckKey) && dueAt >= checkDueAtMs_) return;
    checkDueAtMs_ = dueAt;
    delays_.call(std::string(kCheckKey), delayMs, alive_, [this] { check(); });
}

void StandInLocalNotificationExtension::check() {
    // Held until the answer comes; meanwhile scheduling leaves the timer alone, as the answer arms
    // it anyway.
    checking_ = true;
    client_->call("due", Json::object(), [this](const StandInResult& result) { deliver(result); });
}

void StandInLocalNotificationExtension::deliver(const StandInResult& result) {
    // Cleared before dispatching, so that a notification scheduled by a listener can arm a check.
    checking_ = false;
    if (!result.ok) {
        // Said once while the service stays away; asked again every second.
        if (!checkFailing_) traceFailure("checking for due notifications", result);
        checkFailing_ = true;
        armCheck(kCheckMs);
        return;
    }
    checkFailing_ = false;
    std::vector<LocalNotificationStandInService::Notification> due;
    for (const auto& value : result.body["notifications"])
        if (auto n = LocalNotificationStandInService::fromJson(value)) due.push_back(std::move(*n));
    // Kept on the stack because a listener may destroy this object, after which no member can be
    // read.
    const std::weak_ptr<bool> alive = alive_;
    for (const auto& n : due) {
        LocalNotificationEvent event(std::string(ARRIVED_WHILE_RUNNING), n.title, n.message, n.extra);
        dispatchEvent(event);
        if (alive.expired()) return;  // a listener let the extension go
    }
    const auto& next = result.body["nextDueMs"];
    // A null next due time still leads to a check after the full 1000 ms. This comes last, and a
    // sooner check armed during the dispatch wins over it.
    armCheck(next.is_number_integer() ? delayUntil(next.get<std::int64_t>()) : kCheckMs);
}

}  // namespace platform::ext::standin
