#include "services/analytics/gamobile/AirGAMobileSender.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/common/Logger.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/trace/Trace.hpp"

namespace services::analytics::gamobile {
namespace {

const GAMInfo& gamInfoOf(const std::shared_ptr<const AnalyticConfiguration>& conf) {
    if (!conf || !conf->gamInfo) throw std::invalid_argument("AirGAMobileSender needs gamInfo");
    return *conf->gamInfo;
}

std::int64_t toInteger(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= 9.2e18 || value <= -9.2e18) return 0;
    return static_cast<std::int64_t>(value);
}

}  // namespace

AirGAMobileSender::AirGAMobileSender(platform::runtime::Runtime& runtime,
                                     std::shared_ptr<const AnalyticConfiguration> conf)
    : runtime_(runtime),
      conf_(std::move(conf)),
      extension_(runtime.extensions().mobileAnalyticsRef()),
      trackingId_(gamInfoOf(conf_).trackingId()),
      reader_(
          "AirGAMobileSender", "gamEvent", conf_, &AnalyticConfiguration::gamMinEventImportanceToSkip,
          [this](const nlohmann::ordered_json& event, const sdk::EventMessage& message) { track(event, message); }) {
    extension_->createService(trackingId_);
    platform::trace::Trace::write("--- AirGAMobileSender created the service for " + trackingId_ + " ---");
    if (!extension_->isSupported()) {
        core::common::Logger::log("AirGAMobileSender: no mobile web analytics here, its events are dropped");
    }
}

void AirGAMobileSender::send(const sdk::EventMessage& eventMessage, Callback callback) {
    auto span = extension_->handOver();
    reader_.send(eventMessage, [&span, &callback](const std::string& word) {
        span.finish();
        if (callback) callback(word);
    });
}

void AirGAMobileSender::sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback) {
    auto span = extension_->handOver();
    reader_.sendBatch(eventMessageBatch, [&span, &callback](const std::string& word) {
        span.finish();
        if (callback) callback(word);
    });
}

void AirGAMobileSender::sendPing(Callback) {}

void AirGAMobileSender::track(const nlohmann::ordered_json& event, const sdk::EventMessage& message) {
    using R = ProviderEventReader;
    const auto tracker = extension_->tracker(trackingId_);
    const auto action = R::toText(R::member(event, "action")).value_or("");
    const auto& params = R::member(event, "params");
    if (R::has(message, "isPurchase")) {
        const std::string transactionId = "id_" + std::to_string(runtime_.clock().wallClockMs());
        const double price = params.is_object() ? R::toNumber(R::member(params, "price")) : 0;
        const std::int64_t quantity = params.is_object() ? toInteger(R::toNumber(R::member(params, "quantity"))) : 0;
        const auto currency = R::toText(R::member(params, "currencyCode"));
        tracker->item(transactionId, action, action, price, std::nullopt, quantity, currency);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        tracker->transaction(transactionId, "", price * static_cast<double>(quantity), nan, nan, currency);
        return;
    }
    if (R::has(message, "isPageView")) {
        tracker->screenView(action);
        return;
    }
    const auto& value = R::member(event, "value");
    tracker->event(R::toText(R::member(event, "category")).value_or(""), action, R::toText(R::member(event, "label")),
                   value.is_null() ? std::nullopt : std::optional<double>(R::toNumber(value)), params);
}

}  // namespace services::analytics::gamobile
