// The web tracker's hit request as the web-analytics sender uses it: each hit's outcome is also dispatched to
// its own listeners ("complete", "ioError", "securityError", as a HitEvent), and a completed hit's parameters
// are traced. Made with std::make_shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"
#include "platform/ext/webtracker/HitRequest.hpp"

namespace services::analytics::ga {

class VelGIFRequest final : public platform::ext::webtracker::HitRequest {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view IO_ERROR = "ioError";
    static constexpr std::string_view SECURITY_ERROR = "securityError";

    /// One hit's outcome, with the hit's parameters.
    class HitEvent : public platform::events::Event {
    public:
        HitEvent(std::string_view type, platform::ext::webtracker::IHitSink::Parameters parameters)
            : Event(std::string(type)), parameters(std::move(parameters)) {}
        platform::ext::webtracker::IHitSink::Parameters parameters;
    };

    VelGIFRequest(std::shared_ptr<platform::ext::webtracker::TrackerConfig> config,
                  std::shared_ptr<platform::ext::webtracker::TrackerDebug> debugConfig,
                  std::shared_ptr<platform::ext::webtracker::TrackerBuffer> buffer,
                  std::shared_ptr<platform::ext::webtracker::TrackerEnvironment> info,
                  std::shared_ptr<platform::ext::webtracker::IHitSink> sink);

    platform::events::ListenerId addEventListener(std::string_view type,
                                                  platform::events::EventDispatcher::Callback callback,
                                                  const void* owner = nullptr) {
        return dispatcher_.addEventListener(type, std::move(callback), owner);
    }
    bool removeEventListener(platform::events::ListenerId id) { return dispatcher_.removeEventListener(id); }
    void removeEventListenersOf(const void* owner) { dispatcher_.removeEventListenersOf(owner); }
    bool dispatchEvent(platform::events::Event& event) { return dispatcher_.dispatchEvent(event); }
    [[nodiscard]] bool hasEventListener(std::string_view type) const { return dispatcher_.hasEventListener(type); }
    /// No capture or bubbling here: the same as hasEventListener.
    [[nodiscard]] bool willTrigger(std::string_view type) const { return dispatcher_.hasEventListener(type); }

protected:
    void onComplete(const platform::ext::webtracker::IHitSink::Parameters& parameters) override;
    void onIoError(const platform::ext::webtracker::IHitSink::Parameters& parameters) override;
    void onSecurityError(const platform::ext::webtracker::IHitSink::Parameters& parameters) override;

private:
    void forward(std::string_view type, const platform::ext::webtracker::IHitSink::Parameters& parameters);

    platform::events::EventDispatcher dispatcher_;
};

}  // namespace services::analytics::ga
