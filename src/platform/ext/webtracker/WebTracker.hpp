// Our small web tracker: page views, events and e-commerce go out as hits through its hit request; every other
// operation sets an option kept in its configuration. Shares its parts with whoever built it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/webtracker/HitRequest.hpp"

namespace platform::ext::webtracker {

// Gives callers one object for reporting hits and changing options. It holds only the account and
// the orders not yet sent; options and session state live in the objects reached through the hit
// request, so a setter here changes what that request and any other holder of them see. Hits are
// built from those options at the moment of the call, so set an option before the hit it should
// affect. Orders are collected first and leave only with trackTrans(). Nothing here locks.
class WebTracker {
public:
    // Only getVersion() reports this; the "v" parameter of a hit is a separate constant set in
    // common().
    static constexpr std::string_view kVersion = "1.0";

    /// Reports events under one category.
    class EventTracker {
    public:
        // Borrows the tracker and copies the category. An empty category is accepted here, but
        // every trackEvent() call then returns false.
        EventTracker(WebTracker& tracker, std::string category) : tracker_(tracker), category_(std::move(category)) {}
        bool trackEvent(const std::string& action, const std::optional<std::string>& label = std::nullopt,
                        double value = 0) {
            return tracker_.trackEvent(category_, action, label, value);
        }

    private:
        WebTracker& tracker_;
        std::string category_;
    };

    // `request` must not be null: nearly every method reaches through it without a check.
    // `account` goes out as "tid" in each hit.
    WebTracker(std::string account, std::shared_ptr<HitRequest> request);

    // Hits.
    void trackPageview(const std::string& pageUrl = "");
    /// False, and no hit, without a category or an action.
    bool trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = 0);
    /// Valid until the tracker goes.
    [[nodiscard]] std::unique_ptr<EventTracker> createEventTracker(const std::string& category);
    /// An item of a transaction added (or to be added) with addTrans; ignored without an order id.
    void addItem(const std::string& orderId, const std::string& sku, const std::string& name,
                 const std::string& category, double price, int quantity);
    // Sets an order's totals and address, replacing those of an earlier call with the same id;
    // ignored without an order id. Sends nothing by itself.
    void addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax, double shipping,
                  const std::string& city, const std::string& state, const std::string& country);
    /// Sends each transaction added so far, then its items, and forgets them.
    void trackTrans();

    // Options.
    bool setCustomVar(int index, const std::string& name, const std::string& value, int scope = 3);
    // Empties a slot from 1 to 5, so later hits leave it out; any other index is ignored.
    void deleteCustomVar(int index);
    // The value in a slot, but only if it was set with scope 1; none for an empty slot or an index
    // outside 1 to 5.
    [[nodiscard]] std::optional<std::string> getVisitorCustomVar(int index) const;
    void setSampleRate(double percent) { config().sampleRate = percent; }
    /// The next hit starts a new session.
    void resetSession() { ++buffer().sessionCount; }
    // Both timeouts are in seconds and stored as given. The defaults are 1800, which is 30
    // minutes, and 63072000, which is 730 days.
    void setSessionTimeout(int seconds) { config().sessionTimeoutSeconds = seconds; }
    void setCookieTimeout(int seconds) { config().cookieTimeoutSeconds = seconds; }
    void setCampNameKey(const std::string& key) { config().campaignNameKey = key; }
    void setCampMediumKey(const std::string& key) { config().campaignMediumKey = key; }
    void setCampSourceKey(const std::string& key) { config().campaignSourceKey = key; }
    void setCampTermKey(const std::string& key) { config().campaignTermKey = key; }
    void setCampContentKey(const std::string& key) { config().campaignContentKey = key; }
    void setCampNOKey(const std::string& key) { config().campaignNoOverrideKey = key; }
    void setCampaignTrack(bool enable) { config().campaignTracking = enable; }
    void setAllowAnchor(bool enable) { config().allowAnchor = enable; }
    void setAllowHash(bool enable) { config().allowHash = enable; }
    // Off by default, and link() then returns its URL unchanged.
    void setAllowLinker(bool enable) { config().allowLinker = enable; }
    void setCookiePath(const std::string& path) { config().cookiePath = path; }
    // Does not change the host a hit reports: "dh" comes from the environment's domain.
    void setDomainName(const std::string& name) { config().domainName = name; }
    // Appends without looking for duplicates, so adding the same pair twice keeps two entries
    // until clearOrganic().
    void addOrganic(const std::string& engine, const std::string& keyword) {
        config().organic.emplace_back(engine, keyword);
    }
    void clearOrganic() { config().organic.clear(); }
    void addIgnoredOrganic(const std::string& keyword) { config().ignoredOrganic.push_back(keyword); }
    void clearIgnoredOrganic() { config().ignoredOrganic.clear(); }
    void addIgnoredRef(const std::string& referrer) { config().ignoredReferrers.push_back(referrer); }
    void clearIgnoredRef() { config().ignoredReferrers.clear(); }
    void setClientInfo(bool enable) { config().detectClientInfo = enable; }
    void setDetectFlash(bool enable) { config().detectFlash = enable; }
    // Read at each page view; when off, or when the title is empty, the hit has no "dt".
    void setDetectTitle(bool enable) { config().detectTitle = enable; }
    [[nodiscard]] bool getClientInfo() const { return request_->config()->detectClientInfo; }
    [[nodiscard]] bool getDetectFlash() const { return request_->config()->detectFlash; }
    [[nodiscard]] bool getDetectTitle() const { return request_->config()->detectTitle; }
    // The three mode setters exclude one another: the last call wins and applies from the next
    // hit. Both delivers each hit twice, once per path.
    void setLocalServerMode() { config().serverMode = TrackerConfig::ServerMode::Local; }
    void setRemoteServerMode() { config().serverMode = TrackerConfig::ServerMode::Remote; }
    void setLocalRemoteServerMode() { config().serverMode = TrackerConfig::ServerMode::Both; }
    [[nodiscard]] TrackerConfig::ServerMode getServerMode() const { return request_->config()->serverMode; }
    void setLocalGifPath(const std::string& path) { config().localGifPath = path; }
    // Refers into the shared configuration, so a later setLocalGifPath() changes the string behind
    // the reference; copy it to keep the old value.
    [[nodiscard]] const std::string& getLocalGifPath() const { return request_->config()->localGifPath; }
    /// `url` with the visitor's linker parameter when linking is allowed, else unchanged.
    [[nodiscard]] std::string link(const std::string& url, bool useHash = false) const;

    [[nodiscard]] const std::string& getAccount() const { return account_; }
    [[nodiscard]] std::string getVersion() const { return std::string(kVersion); }

private:
    // One order being collected. If only items were added, its totals stay 0 and its texts empty,
    // and trackTrans() sends it like that ahead of the items.
    struct Transaction {
        std::string orderId, affiliation, city, state, country;
        double total = 0, tax = 0, shipping = 0;
        struct Item {
            std::string sku, name, category;
            double price = 0;
            int quantity = 0;
        };
        std::vector<Item> items;
    };

    // These two helpers are for methods that change state; const methods read through request_
    // instead.
    [[nodiscard]] TrackerConfig& config() { return *request_->config(); }
    [[nodiscard]] TrackerBuffer& buffer() { return *request_->buffer(); }
    [[nodiscard]] IHitSink::Parameters common(const std::string& type) const;
    Transaction& transaction(const std::string& orderId);

    std::string account_;
    std::shared_ptr<HitRequest> request_;
    // Orders waiting for trackTrans(), at most one per order id. Those still here when the tracker
    // is destroyed are not sent.
    std::vector<Transaction> transactions_;
};

}  // namespace platform::ext::webtracker
