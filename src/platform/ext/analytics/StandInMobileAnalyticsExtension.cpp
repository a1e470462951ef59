/*
 * Carries hits from the trackers through a pending list into the durable outbox, and from there in
 * batches through a client to the collector. All of it lives in one shared State, which the
 * extension owns; trackers and open spans hold it weakly and do nothing once it has gone. A
 * tracked hit moves on to the outbox at once when no span is open, otherwise when the last open
 * span ends or the extension is destroyed. The collector's answer goes back to the outbox, which
 * keeps the hits until it is a success.
 */
#include "platform/ext/analytics/StandInMobileAnalyticsExtension.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace platform::ext::analytics {

namespace {

using Json = nlohmann::ordered_json;

// An absent text becomes null while an empty one stays a text, so the two remain distinct for the
// collector.
Json optionalText(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

/// NaN and infinities have no JSON form: they travel as null.
Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

}  // namespace

struct StandInMobileAnalyticsExtension::State {
    // The outbox's callback can hold a bare this because the outbox is a member of the same State,
    // which stays where make_shared put it.
    State(runtime::Runtime& runtime, std::unique_ptr<standin::StandInClient> clientIn, std::string outboxPath)
        : runtime(runtime),
          client(std::move(clientIn)),
          outbox(runtime, std::move(outboxPath),
                 [this](const std::vector<MobileHit>& batch, std::function<void(bool)> answered) {
                     deliver(batch, std::move(answered));
                 }) {}

    runtime::Runtime& runtime;
    std::unique_ptr<standin::StandInClient> client;
    // Declared after client, so it is built later and destroyed earlier: deliver, which the outbox
    // calls, needs the client.
    HitOutbox outbox;
    std::map<std::string, std::shared_ptr<IMobileAnalyticsTracker>, std::less<>> trackers;
    // Spans now open, nested ones included; above 0, tracked hits wait in pending.
    int spans = 0;
    std::vector<MobileHit> pending;

    // answered has to be called on failure as well as success, as the outbox learns only from it
    // that the delivery has ended. The outbox's kBatchSize of 20 is under the collector's limit of
    // 100 hits per request; a batch above that limit would be refused at each attempt.
    void deliver(const std::vector<MobileHit>& batch, std::function<void(bool)> answered) {
        Json hits = Json::array();
        for (const auto& hit : batch) hits.push_back(hit.toJson());
        client->call(std::string(MobileAnalyticsStandInService::COLLECT), {{"hits", std::move(hits)}},
                     [answered = std::move(answered)](const standin::StandInResult& result) {
                         if (!result.ok)
                             trace::Trace::write("MobileAnalytics: delivery failed (" + result.error +
                                                 "); the hits wait in the outbox");
                         answered(result.ok);
                     });
    }

    // The hit's id stays empty here, since the outbox gives it in take.
    void track(const std::string& trackingId, std::string type, Json fields) {
        MobileHit hit;
        hit.trackingId = trackingId;
        hit.type = std::move(type);
        hit.fields = std::move(fields);
        hit.trackedAtMs = runtime.clock().nowMs();
        pending.push_back(std::move(hit));
        if (spans == 0) keepPending();
    }

    void keepPending() {
        if (pending.empty()) return;
        // pending is emptied before take runs, so a hit tracked meanwhile starts a new list and is
        // not mixed into this one.
        auto hits = std::exchange(pending, {});
        // Hits tracked as A, B, C are kept as C, B, A. Without a span the list holds a single hit
        // and the reversal changes nothing.
        std::reverse(hits.begin(), hits.end());
        outbox.take(std::move(hits));
    }
};

class StandInMobileAnalyticsExtension::Tracker final : public IMobileAnalyticsTracker {
public:
    Tracker(std::weak_ptr<State> state, std::string trackingId)
        : state_(std::move(state)), trackingId_(std::move(trackingId)) {}

    void event(const std::string& category, const std::string& action, const std::optional<std::string>& label,
               std::optional<double> value, const Json& params) override {
        // An absent value and a NaN both travel as null, while 0 stays 0. params of any other kind
        // than an object, null included, become an empty object.
        track("event", {{"category", category},
                        {"action", action},
                        {"label", optionalText(label)},
                        {"value", value ? number(*value) : Json(nullptr)},
                        {"params", params.is_object() ? params : Json::object()}});
    }
    void screenView(const std::string& screenName) override { track("screenview", {{"screenName", screenName}}); }
    void item(const std::string& transactionId, const std::string& name, const std::string& sku, double price,
              const std::optional<std::string>& category, std::int64_t quantity,
              const std::optional<std::string>& currencyCode) override {
        track("item", {{"transactionId", transactionId},
                       {"name", name},
                       {"sku", sku},
                       {"price", number(price)},
                       {"category", optionalText(category)},
                       {"quantity", quantity},
                       {"currencyCode", optionalText(currencyCode)}});
    }
    void transaction(const std::string& transactionId, const std::string& affiliation, double revenue, double tax,
                     double shipping, const std::optional<std::string>& currencyCode) override {
        // A NaN tax or shipping, meaning not known, becomes null through number, so it can't be
        // taken for a real 0.
        track("transaction", {{"transactionId", transactionId},
                              {"affiliation", affiliation},
                              {"revenue", number(revenue)},
                              {"tax", number(tax)},
                              {"shipping", number(shipping)},
                              {"currencyCode", optionalText(currencyCode)}});
    }

private:
    void track(std::string type, Json fields) {
        // The lock also keeps State alive until the call is done.
        if (const auto state = state_.lock()) state->track(trackingId_, std::move(type), std::move(fields));
    }
    // Weak because State owns the trackers: a shared pointer here would close a cycle, and neither
    // State nor its outbox would ever be destroyed.
    std::weak_ptr<State> state_;
    std::string trackingId_;
};

namespace {

// Only the exact text "local" makes a collector in process; any other text goes to the client as
// the address. The true here, against the false in the second constructor, has the in-process
// collector's state stored.
std::unique_ptr<standin::StandInClient> clientFor(runtime::Runtime& runtime, std::string standIn) {
    if (standIn == "local")
        return std::make_unique<standin::StandInClient>(
            runtime, std::make_shared<MobileAnalyticsStandInService>(runtime.clock()), true);
    return std::make_unique<standin::StandInClient>(runtime, std::string(MobileAnalyticsStandInService::NAME),
                                                    std::move(standIn));
}

}  // namespace

StandInMobileAnalyticsExtension::StandInMobileAnalyticsExtension(runtime::Runtime& runtime, std::string standIn,
                                                                 std::string outboxPath)
    : state_(std::make_shared<State>(runtime, clientFor(runtime, std::move(standIn)), std::move(outboxPath))) {}

StandInMobileAnalyticsExtension::StandInMobileAnalyticsExtension(runtime::Runtime& runtime,
                                                                 std::shared_ptr<MobileAnalyticsStandInService> service,
                                                                 std::string outboxPath)
    : state_(std::make_shared<State>(runtime,
                                     std::make_unique<standin::StandInClient>(runtime, std::move(service), false),
                                     std::move(outboxPath))) {}

// keepPending doesn't look at the span count, so it works with spans still open. A span that ends
// after State has gone finds its weak pointer empty and does nothing.
StandInMobileAnalyticsExtension::~StandInMobileAnalyticsExtension() {
    // Hits of a span still open are kept before the outbox closes.
    state_->keepPending();
}

void StandInMobileAnalyticsExtension::createService(const std::string& trackingId) {
    // The first tracker stays, so those who already hold it share it with later callers.
    if (state_->trackers.contains(trackingId)) return;
    state_->trackers.emplace(trackingId, std::make_shared<Tracker>(state_, trackingId));
    trace::Trace::write("MobileAnalytics: service created for " + trackingId);
}

std::shared_ptr<IMobileAnalyticsTracker> StandInMobileAnalyticsExtension::tracker(const std::string& trackingId) {
    createService(trackingId);
    // createService has just made sure of the entry, so at can't throw.
    return state_->trackers.at(trackingId);
}

HitHandOver StandInMobileAnalyticsExtension::handOver() {
    ++state_->spans;
    return HitHandOver([weak = std::weak_ptr<State>(state_)] {
        const auto state = weak.lock();
        if (!state) return;
        // With two nested spans the count goes 1, 2, 1, 0, and only the last step keeps the hits.
        // This relies on the callback running once for each increment above.
        if (--state->spans == 0) state->keepPending();
    });
}

const HitOutbox& StandInMobileAnalyticsExtension::outbox() const {
    return state_->outbox;
}

}  // namespace platform::ext::analytics
