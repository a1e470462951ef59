// The bridge to a hosting web page, a hosting build's realization served by the context; the service locator
// hands it out shared. It holds the requests it sends.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.hpp"

namespace platform::ext {
class IPageBridgeExtension;
}
namespace platform::runtime {
class TimerScheduler;
}

namespace services::platformservice::bridge {

class IConfiguration;
class ICommunicationRequest;

/// Dispatches the CommunicationEvent types on itself.
class ICommunicationManager : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::ICommunicationManager";

    virtual void initialize() = 0;
    [[nodiscard]] virtual bool inited() const = 0;
    [[nodiscard]] virtual std::shared_ptr<IConfiguration> configuration() const = 0;

    /// Sets itself as the request's manager, keeps it in `requests`, executes it, hands it the page's answer
    /// under its callback id, and on completion dispatches ON_REQUEST_COMPLETED with its request id.
    virtual void sendRequest(const std::shared_ptr<ICommunicationRequest>& request) = 0;
    [[nodiscard]] virtual std::vector<std::shared_ptr<ICommunicationRequest>> requests() const = 0;
    /// The request of that id, also after it completed, at least while its completion is being dispatched.
    [[nodiscard]] virtual std::shared_ptr<ICommunicationRequest> getRequestById(std::string_view id) const = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual std::string decryptResult(std::string_view text) = 0;

    /// The page bridge the requests post through; null when there is none.
    [[nodiscard]] virtual std::shared_ptr<platform::ext::IPageBridgeExtension> pageBridge() const = 0;
    /// The timers of requests that watch their time; null when there are none.
    [[nodiscard]] virtual platform::runtime::TimerScheduler* timerScheduler() const = 0;
};

}  // namespace services::platformservice::bridge
