/*
 * Completes a hit prepared by the tracker and passes it to the sink once per configured path. Each
 * delivery's outcome comes back through a callback that picks one of three virtual handlers. The
 * configuration, debug switches and counters are shared objects read at send time, so a change
 * made between two hits applies to the next one.
 */
#include "platform/ext/webtracker/HitRequest.hpp"

#include "platform/trace/Trace.hpp"

namespace platform::ext::webtracker {

HitRequest::HitRequest(std::shared_ptr<TrackerConfig> config, std::shared_ptr<TrackerDebug> debug,
                       std::shared_ptr<TrackerBuffer> buffer, std::shared_ptr<TrackerEnvironment> environment,
                       std::shared_ptr<IHitSink> sink)
    : config_(std::move(config)),
      debug_(std::move(debug)),
      buffer_(std::move(buffer)),
      environment_(std::move(environment)),
      sink_(std::move(sink)) {}

void HitRequest::send(IHitSink::Parameters parameters) {
    // Counted once per hit, not per delivery: in Both mode the two deliveries carry the same "z".
    // The first hit of a run carries z=1.
    ++buffer_->hitCount;
    parameters.emplace_back("cid", buffer_->visitorId);
    parameters.emplace_back("dh", environment_->domain);
    parameters.emplace_back("z", std::to_string(buffer_->hitCount));
    if (debug_->active) {
        std::string line = "WebTracker: hit";
        for (const auto& [name, value] : parameters) line += " " + name + "=" + value;
        platform::trace::Trace::write(line);
    }
    // Read once, so a handler that runs during the first delivery and changes the mode cannot
    // affect the second. Both passes both tests, local path first.
    const auto mode = config_->serverMode;
    if (mode != TrackerConfig::ServerMode::Remote) deliverTo(config_->localGifPath, parameters);
    if (mode != TrackerConfig::ServerMode::Local) deliverTo(config_->remoteGifPath, parameters);
}

void HitRequest::deliverTo(const std::string& path, const IHitSink::Parameters& parameters) {
    // Empty unless a shared_ptr owns this object; every outcome would then be dropped. The
    // callback copies the parameters because it may run after send() has returned.
    std::weak_ptr<HitRequest> weak = weak_from_this();
    sink_->deliver(path, parameters, [weak, parameters](IHitSink::Outcome outcome) {
        const auto self = weak.lock();
        if (!self) return;
        switch (outcome) {
            case IHitSink::Outcome::Complete:
                self->onComplete(parameters);
                break;
            case IHitSink::Outcome::IoError:
                self->onIoError(parameters);
                break;
            case IHitSink::Outcome::SecurityError:
                self->onSecurityError(parameters);
                break;
        }
    });
}

void HitRequest::onComplete(const IHitSink::Parameters&) {}
void HitRequest::onIoError(const IHitSink::Parameters& parameters) {
    if (debug_->verbose)
        platform::trace::Trace::write("WebTracker: hit failed (" + std::to_string(parameters.size()) + " parameters)");
}
void HitRequest::onSecurityError(const IHitSink::Parameters& parameters) {
    if (debug_->verbose)
        platform::trace::Trace::write("WebTracker: hit refused (" + std::to_string(parameters.size()) + " parameters)");
}

}  // namespace platform::ext::webtracker
