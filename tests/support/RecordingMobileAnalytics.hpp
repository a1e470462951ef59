// A mobile web-analytics extension that records each service, hit and hand-over span, for the senders' tests;
// install it on a runtime's extensions.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/analytics/IMobileAnalyticsExtension.hpp"

namespace testing_support {

// Trackers write back into this object, so `hits` and `numbers` get one entry each per hit and
// index i means the same hit in both. Hand-over spans are counted beside them, which shows whether
// a sender tracked its hits inside a span.
class RecordingMobileAnalytics final : public platform::ext::analytics::IMobileAnalyticsExtension {
public:
    /// Each hit as [operation, tracking id, arguments...]; none as null.
    std::vector<nlohmann::ordered_json> hits;
    /// Numbers exactly as given, in hit order (NaN survives here, not in the JSON).
    std::vector<std::vector<double>> numbers;
    // Ids in the order of creation, duplicates kept. Asking for a tracker adds nothing here, so a
    // test can see whether the service was created as well.
    std::vector<std::string> services;
    /// Hits that were tracked while no span was open, and spans that ended.
    int hitsOutsideSpans = 0;
    int spansEnded = 0;
    bool supported = true;

    [[nodiscard]] bool isSupported() const override { return supported; }
    void createService(const std::string& trackingId) override { services.push_back(trackingId); }
    // The first request for an id fills its slot and later ones return the same tracker. Trackers
    // refer to this recorder, so it must outlive any that a sender still holds.
    std::shared_ptr<platform::ext::analytics::IMobileAnalyticsTracker> tracker(const std::string& trackingId) override {
        auto& slot = trackers_[trackingId];
        if (!slot) slot = std::make_shared<Tracker>(*this, trackingId);
        return slot;
    }
    // A counter and not a flag, so overlapping spans work: with two open, ending one leaves
    // openSpans_ at 1 and hits still count as inside. The callback captures `this`, so the
    // recorder must outlive the span.
    [[nodiscard]] platform::ext::analytics::HitHandOver handOver() override {
        ++openSpans_;
        return platform::ext::analytics::HitHandOver([this] {
            --openSpans_;
            ++spansEnded;
        });
    }

private:
    class Tracker final : public platform::ext::analytics::IMobileAnalyticsTracker {
    public:
        Tracker(RecordingMobileAnalytics& owner, std::string id) : owner_(owner), id_(std::move(id)) {}
        void event(const std::string& category, const std::string& action, const std::optional<std::string>& label,
                   std::optional<double> value, const nlohmann::ordered_json& params) override {
            // A missing value is null in the hit but 0 in `numbers`; look at the hit to tell it
            // from a real 0.
            record(
                {"event", id_, category, action, text(label), value ? nlohmann::ordered_json(*value) : nullptr, params},
                {value.value_or(0)});
        }
        // The empty number list keeps the two records aligned.
        void screenView(const std::string& screenName) override { record({"screenView", id_, screenName}, {}); }
        void item(const std::string& transactionId, const std::string& name, const std::string& sku, double price,
                  const std::optional<std::string>& category, std::int64_t quantity,
                  const std::optional<std::string>& currencyCode) override {
            // The quantity is widened to double to share the list with the price: 2 pieces at 1.5
            // give {1.5, 2}.
            record({"item", id_, transactionId, name, sku, price, text(category), quantity, text(currencyCode)},
                   {price, static_cast<double>(quantity)});
        }
        void transaction(const std::string& transactionId, const std::string& affiliation, double revenue, double tax,
                         double shipping, const std::optional<std::string>& currencyCode) override {
            record({"transaction", id_, transactionId, affiliation, revenue, tax, shipping, text(currencyCode)},
                   {revenue, tax, shipping});
        }

    private:
        static nlohmann::ordered_json text(const std::optional<std::string>& value) {
            return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
        }
        // A hit outside a span is counted but still recorded, so its content can be checked too.
        void record(nlohmann::ordered_json hit, std::vector<double> numbers) {
            if (owner_.openSpans_ == 0) ++owner_.hitsOutsideSpans;
            owner_.hits.push_back(std::move(hit));
            owner_.numbers.push_back(std::move(numbers));
        }
        RecordingMobileAnalytics& owner_;
        std::string id_;
    };

    std::map<std::string, std::shared_ptr<Tracker>> trackers_;
    int openSpans_ = 0;
};

}  // namespace testing_support
