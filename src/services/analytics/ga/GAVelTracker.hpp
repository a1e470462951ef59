// The web-analytics tracker the sender uses: builds our web tracker in its in-process mode, over a VelGIFRequest,
// and forwards every tracker operation to it unchanged. Owns the tracker and its parts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ext/webtracker/WebTracker.hpp"
#include "services/analytics/ga/VelGIFRequest.hpp"

namespace services::analytics::ga {

// The constructor calls build(), so request_ and tracker_ are set before a caller can use the
// object, and the forwarding methods follow tracker_ without a null check. Any change that delays
// building or resets the tracker has to keep that rule.
class GAVelTracker {
public:
    /// The web tracker's in-process mode, the only one built.
    static constexpr std::string_view kInProcessMode = "inProcess";

    /// Builds the tracker at once; hits go to `sink`, for the visitor `visitorId`.
    GAVelTracker(std::string domain, std::string account, std::shared_ptr<platform::ext::webtracker::IHitSink> sink,
                 std::string visitorId = {});
    ~GAVelTracker();
    // Listeners on the request are registered under this object's address, and the tracker has a
    // single owner. Deleting the copy operations also leaves the class without implicit moves, so
    // the address stays fixed for the object's whole life.
    GAVelTracker(const GAVelTracker&) = delete;
    GAVelTracker& operator=(const GAVelTracker&) = delete;

    // Turns true at the end of build(); nothing in the class sets it back.
    [[nodiscard]] bool isReady() const { return ready_; }
    /// Builds the tracker when it is not ready.
    void build();

    // The text given at construction, whereas getAccount() asks the tracker.
    [[nodiscard]] const std::string& account() const { return account_; }
    // Also the text given at construction. setDomainName() goes to the tracker alone, so this
    // value does not follow it.
    [[nodiscard]] const std::string& domain() const { return domain_; }
    // The same object the request was built with, not a copy, so a change made through it reaches
    // the request's configuration too.
    [[nodiscard]] const std::shared_ptr<platform::ext::webtracker::TrackerConfig>& config() const { return config_; }
    [[nodiscard]] std::string_view mode() const { return mode_; }
    [[nodiscard]] const std::shared_ptr<platform::ext::webtracker::TrackerDebug>& debug() const { return debug_; }
    [[nodiscard]] bool visualDebug() const { return visualDebug_; }
    void setVisualDebug(bool value) { visualDebug_ = value; }
    // Not null once construction is done. A caller that keeps the pointer keeps the request alive
    // beyond this object.
    [[nodiscard]] const std::shared_ptr<VelGIFRequest>& request() const { return request_; }

    /// Listens on the request for this hit's outcome; the three listeners go when one arrives.
    void trackPageview(const std::string& pageUrl = "");
    // Unlike trackPageview(), this adds no listeners, so the outcome of the hit is not watched
    // here; the result is the tracker's own immediate answer. An absent label is passed on as
    // absent, distinct from an empty one.
    bool trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label = std::nullopt, double value = 0) {
        return tracker_->trackEvent(category, action, label, value);
    }
    // The caller owns the returned object.
    [[nodiscard]] std::unique_ptr<platform::ext::webtracker::WebTracker::EventTracker> createEventTracker(
        const std::string& category) {
        return tracker_->createEventTracker(category);
    }
    // Price and quantity are passed on unchecked, as are the amounts in addTrans(); any limits are
    // the tracker's to apply.
    void addItem(const std::string& orderId, const std::string& sku, const std::string& name,
                 const std::string& category, double price, int quantity) {
        tracker_->addItem(orderId, sku, name, category, price, quantity);
    }
    void addTrans(const std::string& orderId, const std::string& affiliation, double total, double tax, double shipping,
                  const std::string& city, const std::string& state, const std::string& country) {
        tracker_->addTrans(orderId, affiliation, total, tax, shipping, city, state, country);
    }
    void trackTrans() { tracker_->trackTrans(); }
    // The index and scope are not checked here. A caller that gives no scope gets 3.
    bool setCustomVar(int index, const std::string& name, const std::string& value, int scope = 3) {
        return tracker_->setCustomVar(index, name, value, scope);
    }
    void deleteCustomVar(int index) { tracker_->deleteCustomVar(index); }
    // The result can be none, so test it before use.
    [[nodiscard]] std::optional<std::string> getVisitorCustomVar(int index) const {
        return tracker_->getVisitorCustomVar(index);
    }
    void setSampleRate(double percent) { tracker_->setSampleRate(percent); }
    void resetSession() { tracker_->resetSession(); }
    void setSessionTimeout(int seconds) { tracker_->setSessionTimeout(seconds); }
    void setCookieTimeout(int seconds) { tracker_->setCookieTimeout(seconds); }
    void setCampNameKey(const std::string& key) { tracker_->setCampNameKey(key); }
    void setCampMediumKey(const std::string& key) { tracker_->setCampMediumKey(key); }
    void setCampSourceKey(const std::string& key) { tracker_->setCampSourceKey(key); }
    void setCampTermKey(const std::string& key) { tracker_->setCampTermKey(key); }
    void setCampContentKey(const std::string& key) { tracker_->setCampContentKey(key); }
    void setCampNOKey(const std::string& key) { tracker_->setCampNOKey(key); }
    void setCampaignTrack(bool enable) { tracker_->setCampaignTrack(enable); }
    void setAllowAnchor(bool enable) { tracker_->setAllowAnchor(enable); }
    void setAllowHash(bool enable) { tracker_->setAllowHash(enable); }
    void setAllowLinker(bool enable) { tracker_->setAllowLinker(enable); }
    void setCookiePath(const std::string& path) { tracker_->setCookiePath(path); }
    void setDomainName(const std::string& name) { tracker_->setDomainName(name); }
    void addOrganic(const std::string& engine, const std::string& keyword) { tracker_->addOrganic(engine, keyword); }
    void clearOrganic() { tracker_->clearOrganic(); }
    void addIgnoredOrganic(const std::string& keyword) { tracker_->addIgnoredOrganic(keyword); }
    void clearIgnoredOrganic() { tracker_->clearIgnoredOrganic(); }
    void addIgnoredRef(const std::string& referrer) { tracker_->addIgnoredRef(referrer); }
    void clearIgnoredRef() { tracker_->clearIgnoredRef(); }
    void setClientInfo(bool enable) { tracker_->setClientInfo(enable); }
    void setDetectFlash(bool enable) { tracker_->setDetectFlash(enable); }
    void setDetectTitle(bool enable) { tracker_->setDetectTitle(enable); }
    [[nodiscard]] bool getClientInfo() const { return tracker_->getClientInfo(); }
    [[nodiscard]] bool getDetectFlash() const { return tracker_->getDetectFlash(); }
    [[nodiscard]] bool getDetectTitle() const { return tracker_->getDetectTitle(); }
    void setLocalServerMode() { tracker_->setLocalServerMode(); }
    void setRemoteServerMode() { tracker_->setRemoteServerMode(); }
    void setLocalRemoteServerMode() { tracker_->setLocalRemoteServerMode(); }
    [[nodiscard]] platform::ext::webtracker::TrackerConfig::ServerMode getServerMode() const {
        return tracker_->getServerMode();
    }
    void setLocalGifPath(const std::string& path) { tracker_->setLocalGifPath(path); }
    // Returns a reference obtained from the tracker; copy the text if it must outlast this object.
    [[nodiscard]] const std::string& getLocalGifPath() const { return tracker_->getLocalGifPath(); }
    [[nodiscard]] std::string link(const std::string& url, bool useHash = false) const {
        return tracker_->link(url, useHash);
    }
    [[nodiscard]] const std::string& getAccount() const { return tracker_->getAccount(); }
    [[nodiscard]] std::string getVersion() const { return tracker_->getVersion(); }

private:
    std::string account_;
    // build() copies this into the tracker's environment, so changing it after construction would
    // have no effect on the request.
    std::string domain_;
    // A view of a static constant, so the text it points to exists for the whole run.
    std::string_view mode_ = kInProcessMode;
    std::shared_ptr<platform::ext::webtracker::TrackerConfig> config_;
    std::shared_ptr<platform::ext::webtracker::TrackerDebug> debug_;
    // Carries the visitor id; the constructor fills it before build() passes it to the request.
    std::shared_ptr<platform::ext::webtracker::TrackerBuffer> buffer_;
    std::shared_ptr<platform::ext::webtracker::IHitSink> sink_;
    bool visualDebug_ = false;
    // The guard that makes build() do its work once.
    bool ready_ = false;
    // Declared before tracker_, so it is destroyed after it: the tracker, which is built on this
    // request, goes first.
    std::shared_ptr<VelGIFRequest> request_;
    std::unique_ptr<platform::ext::webtracker::WebTracker> tracker_;
};

}  // namespace services::analytics::ga
