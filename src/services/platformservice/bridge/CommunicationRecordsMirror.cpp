/*
 * Passes saved records between the game and the hosting page as requests sent through the shared
 * manager. A load waits for the manager's completion event, fetches the finished request by id and
 * hands its text to the stored callback. Both directions do nothing unless the configuration
 * permits mirroring at that moment.
 */
#include "services/platformservice/bridge/CommunicationRecordsMirror.hpp"

#include "services/platformservice/bridge/CommunicationEvent.hpp"
#include "services/platformservice/bridge/ICommunicationManager.hpp"
#include "services/platformservice/bridge/IConfiguration.hpp"
#include "services/platformservice/bridge/LoadDataRequest.hpp"
#include "services/platformservice/bridge/SaveDataRequest.hpp"

namespace services::platformservice::bridge {

CommunicationRecordsMirror::CommunicationRecordsMirror(std::shared_ptr<ICommunicationManager> manager)
    : manager_(std::move(manager)) {}

CommunicationRecordsMirror::~CommunicationRecordsMirror() {
    stop();
}

bool CommunicationRecordsMirror::isMirroring() const {
    const auto config = manager_ ? manager_->configuration() : nullptr;
    return config && config->orvenaWithRegistration() && config->userIsRegistered() && config->isData();
}

void CommunicationRecordsMirror::load(Loaded loaded) {
    if (!isMirroring()) return;
    loaded_ = std::move(loaded);
    // Subscribed before sending, because a request can complete inside sendRequest and its event
    // would otherwise be missed.
    completed_ = manager_->subscribe(CommunicationEvent::ON_REQUEST_COMPLETED, [this](platform::events::Event& e) {
        const auto* event = e.as<CommunicationEvent>();
        if (event == nullptr || event->requestId() != LoadDataRequest::REQUEST_ID || !manager_) return;
        const auto request =
            std::dynamic_pointer_cast<LoadDataRequest>(manager_->getRequestById(LoadDataRequest::REQUEST_ID));
        // A failed or empty load leaves the callback uncalled, so the caller gets no failure
        // signal.
        if (!request || !request->successed() || request->value().empty()) return;
        // Once: a second answer must not overwrite the records again.
        const Loaded once = std::move(loaded_);
        // Cleared before the call, since a moved-from callable need not be empty and the callback
        // may itself call load or stop.
        loaded_ = nullptr;
        if (once) once(request->value());
    });
    manager_->sendRequest(std::make_shared<LoadDataRequest>());
}

void CommunicationRecordsMirror::save(std::string_view json) {
    if (!isMirroring()) return;
    manager_->sendRequest(std::make_shared<SaveDataRequest>(json));
}

void CommunicationRecordsMirror::stop() {
    completed_.reset();
    loaded_ = nullptr;
}

}  // namespace services::platformservice::bridge
