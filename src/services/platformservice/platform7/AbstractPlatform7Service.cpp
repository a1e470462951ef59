/*
 * Sends calls with shared settings and keeps each in a table by unique id until its completion
 * removes it. setServiceParams has to come before executeCall, because until then the service is
 * disabled and calls are merely stopped.
 */
#include "services/platformservice/platform7/AbstractPlatform7Service.hpp"

#include <utility>

#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice::platform7 {

using Engine = calls::network_ns::Engine;

AbstractPlatform7Service::~AbstractPlatform7Service() {
    AbstractPlatform7Service::destroy();
}

void AbstractPlatform7Service::setServiceParams(calls::ServiceParamsPtr params) {
    if (!params) return;
    params_ = std::move(params);
    enabled_ = true;
}

void AbstractPlatform7Service::executeCall(std::shared_ptr<calls::AbstractNetworkCall> call) {
    if (!call || call->destroyed()) return;
    if (!enabled_) {
        call->stop();
        return;
    }
    Engine::setServiceParams(*call, params_);
    const auto id = call->uniqueId();
    // Entered before execute, so a call that completes during its start still finds its entry to
    // erase.
    activeCalls_[id] = call;
    std::weak_ptr<AbstractPlatform7Service> weak = weak_from_this();
    call->setCompleteCallback([weak, id](calls::INetworkCall&) {
        if (const auto self = weak.lock()) self->activeCalls_.erase(id);
    });
    Engine::execute(*call);
}

void AbstractPlatform7Service::invalidateSession() {
    service::NetworkManagerEvent event{std::string(service::NetworkManagerEvent::CONNECTION_LOST)};
    dispatchEvent(event);
}

void AbstractPlatform7Service::destroy() {
    enabled_ = false;
    // The table is moved out first, so an erase triggered by destroying a call cannot disturb this
    // loop.
    auto calls = std::move(activeCalls_);
    activeCalls_.clear();
    for (auto& [id, call] : calls) call->destroy();
}

}  // namespace services::platformservice::platform7
