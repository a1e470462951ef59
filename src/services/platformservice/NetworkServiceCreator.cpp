/*
 * Keeps one registry per kind of platform service, makes a service on the first request for its
 * key and returns the same one until it is removed. Common services are also listened to, and
 * their connection events are sent again on the creator, so one subscription there covers every
 * key. Once destroy() has run, the getters return null and nothing more is passed on.
 */
#include "services/platformservice/NetworkServiceCreator.hpp"

#include <utility>

#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice {

using service::NetworkManagerEvent;

namespace {

/// Takes the entry out of the registry first, so a service that calls back during its destroy finds no entry.
template <class Map>
auto takeOut(Map& registry, const ServiceKey& key) {
    typename Map::mapped_type taken{};
    if (const auto it = registry.find(key); it != registry.end()) {
        taken = std::move(it->second);
        // The key may be a reference into this very entry, as destroy() passes it, so it must not
        // be read after the erase.
        registry.erase(it);
    }
    return taken;
}

}  // namespace

NetworkServiceCreator::NetworkServiceCreator(std::string defaultPingUrl) : defaultPingUrl_(std::move(defaultPingUrl)) {}

NetworkServiceCreator::~NetworkServiceCreator() {
    // After an explicit destroy() this finds the registries empty and does nothing more.
    NetworkServiceCreator::destroy();
}

std::shared_ptr<ICommonService> NetworkServiceCreator::getCommonService(const ServiceKey& key) {
    if (destroyed_) return nullptr;
    // Indexing adds an empty entry for a new key, so the null check below tells a first request
    // from a later one. The listeners are therefore attached once per service, and no event is
    // passed on twice.
    auto& entry = common_[key];
    if (!entry.service) {
        entry.service = std::make_shared<CommonService>(defaultPingUrl_);
        listenTo(entry);
    }
    return entry.service;
}

std::shared_ptr<IAuthService> NetworkServiceCreator::getAuthService(const ServiceKey& key) {
    if (destroyed_) return nullptr;
    auto& service = auth_[key];
    if (!service) service = std::make_shared<AuthService>(defaultPingUrl_);
    return service;
}

std::shared_ptr<IAssetService> NetworkServiceCreator::getAssetService(const ServiceKey& key) {
    if (destroyed_) return nullptr;
    auto& service = asset_[key];
    if (!service) service = std::make_shared<AssetService>(defaultPingUrl_);
    return service;
}

std::shared_ptr<platform7::IAuth7Service> NetworkServiceCreator::getAuth7Service(const ServiceKey& key) {
    if (destroyed_) return nullptr;
    auto& service = auth7_[key];
    if (!service) service = std::make_shared<platform7::Auth7Service>();
    return service;
}

void NetworkServiceCreator::removeCommonService(const ServiceKey& key) {
    // Callers may still share the service after its removal. Its listeners capture a bare pointer
    // to the creator, so they are dropped here with the entry and must not be kept longer.
    Common entry = takeOut(common_, key);
    if (entry.service) entry.service->destroy();
    entry.listeners.clear();
}

void NetworkServiceCreator::removeAuthService(const ServiceKey& key) {
    if (const auto service = takeOut(auth_, key)) service->destroy();
}

void NetworkServiceCreator::removeAssetService(const ServiceKey& key) {
    if (const auto service = takeOut(asset_, key)) service->destroy();
}

void NetworkServiceCreator::removeAuth7Service(const ServiceKey& key) {
    if (const auto service = takeOut(auth7_, key)) service->destroy();
}

void NetworkServiceCreator::destroy() {
    // Set before the loops: a getter called while a service is being destroyed then adds no new
    // entry, so the loops come to an end, and the listeners stay silent during the teardown.
    destroyed_ = true;
    while (!common_.empty()) removeCommonService(common_.begin()->first);
    while (!auth_.empty()) removeAuthService(auth_.begin()->first);
    while (!asset_.empty()) removeAssetService(asset_.begin()->first);
    while (!auth7_.empty()) removeAuth7Service(auth7_.begin()->first);
}

// Expects a fresh entry that already has its service; a second run on the same entry would double
// each event.
void NetworkServiceCreator::listenTo(Common& entry) {
    auto& service = *entry.service;
    // The type is captured by value because the loop variable is gone by the time an event
    // arrives.
    for (const auto type : {NetworkManagerEvent::CONNECTION_LOST, NetworkManagerEvent::CONNECTION_RETRIEVED}) {
        entry.listeners.push_back(service.subscribe(type, [this, type](platform::events::Event&) {
            if (destroyed_) return;
            NetworkManagerEvent passed{std::string(type)};
            dispatchEvent(passed);
        }));
    }
    // The failed call's "id" is passed on under the name "callId": data {"id": 7} becomes
    // {"callId": 7}. The rest of the data is left out.
    entry.listeners.push_back(service.subscribe(NetworkManagerEvent::NETWORK_ERROR, [this](platform::events::Event& event) {
        if (destroyed_) return;
        // Stays null when the event is of another class, its data is no object or it has no "id";
        // the error is passed on all the same.
        nlohmann::ordered_json callId = nullptr;
        if (const auto* sent = event.as<NetworkManagerEvent>(); sent != nullptr && sent->data.is_object())
            callId = sent->data.value("id", nlohmann::ordered_json());
        NetworkManagerEvent passed{std::string(NetworkManagerEvent::NETWORK_ERROR), {{"callId", std::move(callId)}}};
        dispatchEvent(passed);
    }));
}

}  // namespace services::platformservice
