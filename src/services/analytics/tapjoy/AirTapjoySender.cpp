/*
 * Passes analytics messages on to the offer-wall extension. Construction connects, so a sender
 * that exists has already made its connect call before it tracks anything. Both send methods hand
 * the message and callback to the reader, which comes back through the lambda into track with the
 * "tjEvent" record and its message; track then reports a purchase or a plain event.
 */
#include "services/analytics/tapjoy/AirTapjoySender.hpp"

#include <stdexcept>

#include "core/common/util/NumberText.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace services::analytics::tapjoy {
namespace {

// The returned reference points into the configuration and is good only while that is held, which
// conf_ ensures for the sender.
const TapjoyInfo& tjInfoOf(const std::shared_ptr<const AnalyticConfiguration>& conf) {
    if (!conf || !conf->tjInfo) throw std::invalid_argument("AirTapjoySender needs tjInfo");
    return *conf->tjInfo;
}

}  // namespace

// The reader is built from conf_, so conf_ must stay declared before it. Its lambda holds this, so
// the sender has to stay at one address while the reader is in use.
AirTapjoySender::AirTapjoySender(platform::runtime::Runtime& runtime, std::shared_ptr<const AnalyticConfiguration> conf)
    : conf_(std::move(conf)),
      offerWall_(runtime.extensions().offerWallRef()),
      reader_(
          "AirTapjoySender", "tjEvent", conf_, &AnalyticConfiguration::tjMinEventImportanceToSkip,
          [this](const nlohmann::ordered_json& event, const sdk::EventMessage& message) { track(event, message); }) {
    const auto& info = tjInfoOf(conf_);
    // Bytes that are not valid UTF-8 are replaced rather than thrown on, so tracing the flags
    // cannot prevent the connect below.
    platform::trace::Trace::write("--- AirTapjoySender connects, flags " +
                                  info.flags().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    offerWall_->connect(info.sdkKey(), info.flags());
}

void AirTapjoySender::send(const sdk::EventMessage& eventMessage, Callback callback) {
    reader_.send(eventMessage, callback);
}

void AirTapjoySender::sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback) {
    reader_.sendBatch(eventMessageBatch, callback);
}

void AirTapjoySender::sendPing(Callback) {}

void AirTapjoySender::track(const nlohmann::ordered_json& event, const sdk::EventMessage& message) {
    using R = ProviderEventReader;
    const auto name = R::toText(R::member(event, "name"));
    const auto param1 = R::toText(R::member(event, "param1"));
    const auto param2 = R::toText(R::member(event, "param2"));
    const auto& values = R::member(event, "values");
    // The message, not the event record, decides. In a purchase param1 is the price and param2 the
    // currency: 4.99 and "USD" give a purchase of 4.99 in "USD", then an event with "price=4.99"
    // and "currency=USD". That event's category is the fixed "purchase", whatever the record says.
    // Without param2 the event reads "currency=null".
    if (R::has(message, "isPurchase")) {
        // A price that is no number stays NaN, in the purchase and in its text alike.
        const double price = R::toNumber(R::member(event, "param1"));
        offerWall_->trackPurchase(name, param2, price, std::string(kCampaignId));
        offerWall_->trackEvent(name, std::string("purchase"), "price=" + core::common::util::numberToText(price),
                               "currency=" + param2.value_or("null"), values);
        return;
    }
    offerWall_->trackEvent(name, R::toText(R::member(event, "category")), param1, param2, values);
}

}  // namespace services::analytics::tapjoy
