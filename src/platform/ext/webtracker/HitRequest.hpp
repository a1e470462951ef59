// Sends one web-tracker hit as an image request through the hit sink, to the local path, the remote one or both,
// and hands each outcome to its handlers. Made with std::make_shared; an answer after it is gone is dropped.
#pragma once

#include <memory>

#include "platform/ext/webtracker/IHitSink.hpp"
#include "platform/ext/webtracker/TrackerBuffer.hpp"
#include "platform/ext/webtracker/TrackerConfig.hpp"
#include "platform/ext/webtracker/TrackerDebug.hpp"
#include "platform/ext/webtracker/TrackerEnvironment.hpp"

namespace platform::ext::webtracker {

class HitRequest : public std::enable_shared_from_this<HitRequest> {
public:
    HitRequest(std::shared_ptr<TrackerConfig> config, std::shared_ptr<TrackerDebug> debug,
               std::shared_ptr<TrackerBuffer> buffer, std::shared_ptr<TrackerEnvironment> environment,
               std::shared_ptr<IHitSink> sink);
    virtual ~HitRequest() = default;
    HitRequest(const HitRequest&) = delete;
    HitRequest& operator=(const HitRequest&) = delete;

    /// Adds the visitor, the host and the hit counter to `parameters` and delivers them.
    void send(IHitSink::Parameters parameters);

    [[nodiscard]] const std::shared_ptr<TrackerConfig>& config() const { return config_; }
    [[nodiscard]] const std::shared_ptr<TrackerDebug>& debug() const { return debug_; }
    [[nodiscard]] const std::shared_ptr<TrackerBuffer>& buffer() const { return buffer_; }
    [[nodiscard]] const std::shared_ptr<TrackerEnvironment>& environment() const { return environment_; }

protected:
    /// Each hit's outcome; the parameters are the hit's as delivered.
    virtual void onComplete(const IHitSink::Parameters& parameters);
    virtual void onIoError(const IHitSink::Parameters& parameters);
    virtual void onSecurityError(const IHitSink::Parameters& parameters);

private:
    void deliverTo(const std::string& path, const IHitSink::Parameters& parameters);

    std::shared_ptr<TrackerConfig> config_;
    std::shared_ptr<TrackerDebug> debug_;
    std::shared_ptr<TrackerBuffer> buffer_;
    std::shared_ptr<TrackerEnvironment> environment_;
    std::shared_ptr<IHitSink> sink_;
};

}  // namespace platform::ext::webtracker
