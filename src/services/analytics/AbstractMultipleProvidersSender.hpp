// The SDK's one sender when outside providers are on: hands every message and batch to each enabled provider's
// sender, then to the own service's, whose answer is the caller's (else "complete" at once). Built in two steps:
// construct, then initialize(), which makes the senders (a subclass adds its own). Owns its senders.
#pragma once

#include <memory>
#include <string>

#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics {

class AbstractMultipleProvidersSender : public sdk::IEventSender {
public:
    /// `defaultServerUri` serves the own service when its info record has no address.
    AbstractMultipleProvidersSender(platform::runtime::Runtime& runtime,
                                    std::shared_ptr<const AnalyticConfiguration> conf, std::string defaultServerUri);

    /// Makes the senders of the providers that are on; once, before the first send.
    void initialize();

    /// Throws EventCorruptedException for a message without id or name, and logic_error before initialize().
    void send(const sdk::EventMessage& eventMessage, Callback callback = {}) override;
    /// Throws EventCorruptedException for an empty batch, and logic_error before initialize().
    void sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback = {}) override;
    /// Answers "complete" at once; no request goes out.
    void sendPing(Callback callback = {}) override;

    [[nodiscard]] const std::shared_ptr<sdk::IEventSender>& gaSender() const { return _gaSender; }
    [[nodiscard]] const std::shared_ptr<sdk::IEventSender>& taSender() const { return _taSender; }
    [[nodiscard]] const std::shared_ptr<sdk::IEventSender>& tjSender() const { return _tjSender; }
    [[nodiscard]] const std::shared_ptr<sdk::IEventSender>& gamSender() const { return _gamSender; }

protected:
    /// Makes the own service's and the web-analytics sender; subclasses call it first.
    virtual void init();

    [[nodiscard]] platform::runtime::Runtime& runtime() const { return runtime_; }

    std::shared_ptr<const AnalyticConfiguration> _conf;
    std::string _defaultTAServerUri;
    std::shared_ptr<sdk::IEventSender> _gaSender;
    std::shared_ptr<sdk::IEventSender> _taSender;
    std::shared_ptr<sdk::IEventSender> _tjSender;
    std::shared_ptr<sdk::IEventSender> _gamSender;

private:
    template <class Handover>
    void dispatch(Handover handover, const Callback& callback);

    platform::runtime::Runtime& runtime_;
    bool initialized_ = false;
};

}  // namespace services::analytics
