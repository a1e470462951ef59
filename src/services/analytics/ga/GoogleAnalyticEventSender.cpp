/*
 * Delivers the web-analytics records found in event messages to a GAVelTracker. Messages and
 * batches go to the reader, which calls back into track() with the "gaEvent" object, and track()
 * turns its members into tracker arguments. The tracker is created once, with the sender, and
 * serves all its messages.
 */
#include "services/analytics/ga/GoogleAnalyticEventSender.hpp"

#include <stdexcept>

#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace services::analytics::ga {
namespace {

const GAInfo& gaInfoOf(const std::shared_ptr<const AnalyticConfiguration>& conf) {
    if (!conf || !conf->gaInfo) throw std::invalid_argument("GoogleAnalyticEventSender needs gaInfo");
    return *conf->gaInfo;
}

}  // namespace

// Member order matters: conf has been moved into conf_ by the time gaInfoOf() reads it, and
// tracker_ exists before the reader that will use it. Each sender draws a new visitor id from the
// runtime. The reader's callback captures this, so the sender must stay at its address.
GoogleAnalyticEventSender::GoogleAnalyticEventSender(platform::runtime::Runtime& runtime,
                                                     std::shared_ptr<const AnalyticConfiguration> conf)
    : conf_(std::move(conf)),
      tracker_(std::make_unique<GAVelTracker>(gaInfoOf(conf_).domain(), gaInfoOf(conf_).account(),
                                              runtime.extensions().webTrackerHitsRef(), runtime.ids().next())),
      reader_("GoogleAnalyticEventSender", "gaEvent", conf_, &AnalyticConfiguration::gaMinEventImportanceToSkip,
              [this](const nlohmann::ordered_json& event, const sdk::EventMessage&) { track(event); }) {}

void GoogleAnalyticEventSender::send(const sdk::EventMessage& eventMessage, Callback callback) {
    reader_.send(eventMessage, callback);
}

void GoogleAnalyticEventSender::sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback) {
    reader_.sendBatch(eventMessageBatch, callback);
}

void GoogleAnalyticEventSender::sendPing(Callback) {}

void GoogleAnalyticEventSender::track(const nlohmann::ordered_json& event) {
    using R = ProviderEventReader;
    const auto value = R::member(event, "value");
    // A category or action that yields no text is sent as empty, while the label may stay absent.
    // A null value becomes 0, since the tracker takes a plain number: a record with null label and
    // value is tracked with no label and 0. The tracker's result is dropped, so it does not reach
    // the sender's callback.
    tracker_->trackEvent(R::toText(R::member(event, "category")).value_or(""),
                         R::toText(R::member(event, "action")).value_or(""), R::toText(R::member(event, "label")),
                         value.is_null() ? 0 : R::toNumber(value));
}

}  // namespace services::analytics::ga
