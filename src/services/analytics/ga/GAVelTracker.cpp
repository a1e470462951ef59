/*
 * Assembles the web tracker from its shared parts and watches the outcome of page views. The
 * constructor creates the configuration, debug and buffer objects, sets the visitor id, and then
 * calls build(), which joins them into a request and puts the tracker on top of it.
 */
#include "services/analytics/ga/GAVelTracker.hpp"

namespace services::analytics::ga {

namespace webtracker = platform::ext::webtracker;

GAVelTracker::GAVelTracker(std::string domain, std::string account, std::shared_ptr<webtracker::IHitSink> sink,
                           std::string visitorId)
    : account_(std::move(account)),
      domain_(std::move(domain)),
      config_(std::make_shared<webtracker::TrackerConfig>()),
      debug_(std::make_shared<webtracker::TrackerDebug>()),
      buffer_(std::make_shared<webtracker::TrackerBuffer>()),
      sink_(std::move(sink)) {
    // Set before build(), so the request is created over a buffer that already holds the visitor.
    buffer_->visitorId = std::move(visitorId);
    build();
}

GAVelTracker::~GAVelTracker() {
    // request() hands out shared ownership, so the request can outlive this object; listeners
    // registered under this address must not stay behind on it.
    if (request_) request_->removeEventListenersOf(this);
}

void GAVelTracker::build() {
    // A second call keeps the existing request and tracker, along with the listeners registered on
    // them.
    if (ready_) return;
    auto environment = std::make_shared<webtracker::TrackerEnvironment>();
    environment->domain = domain_;
    request_ = std::make_shared<VelGIFRequest>(config_, debug_, buffer_, environment, sink_);
    tracker_ = std::make_unique<webtracker::WebTracker>(account_, request_);
    ready_ = true;
}

void GAVelTracker::trackPageview(const std::string& pageUrl) {
    // One outcome per hit: the first to arrive removes all three listeners.
    auto ids = std::make_shared<std::vector<platform::events::ListenerId>>();
    // The request holds the listener, so a strong pointer captured here would form a cycle and
    // keep the request alive.
    std::weak_ptr<VelGIFRequest> weakRequest = request_;
    auto done = [ids, weakRequest](platform::events::Event&) {
        const auto request = weakRequest.lock();
        if (!request) return;
        for (const auto id : *ids) request->removeEventListener(id);
        ids->clear();
    };
    // The listeners are added before the hit is sent, so an outcome reported during the call below
    // is still caught and finds all three ids in the list.
    for (const auto type : {VelGIFRequest::COMPLETE, VelGIFRequest::IO_ERROR, VelGIFRequest::SECURITY_ERROR}) {
        ids->push_back(request_->addEventListener(type, done, this));
    }
    tracker_->trackPageview(pageUrl);
}

}  // namespace services::analytics::ga
