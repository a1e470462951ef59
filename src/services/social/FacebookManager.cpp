/*
 * Answers every request from inside the call itself: both logins dispatch a failure event and an
 * invitation calls back with a null result, so listeners must be added beforehand. The clusters
 * exist only after initializeClusters has been given a params bag. Each operation first tests the
 * flag set by destroy(), which makes the manager silent from then on.
 */
#include "services/social/FacebookManager.hpp"

#include "services/social/clusters/RequestCluster.hpp"
#include "services/social/clusters/UserCluster.hpp"

namespace services::social {

FacebookManager::FacebookManager(std::string appId, std::string authenticateLocation, std::string authenticateResource,
                                 std::string apiVersion)
    : appId_(std::move(appId)),
      authenticateLocation_(std::move(authenticateLocation)),
      authenticateResource_(std::move(authenticateResource)),
      apiVersion_(std::move(apiVersion)) {}

void FacebookManager::initialize() {
    if (destroyed_) return;
    // Set before the event goes out, so a listener that asks isInitialized() gets true.
    initialized_ = true;
    FacebookManagerEvent event(std::string(FacebookManagerEvent::MANAGER_INITIATED), nlohmann::ordered_json::object());
    dispatchEvent(event);
}

void FacebookManager::logInToFB() {
    if (destroyed_) return;
    FacebookManagerEvent event(std::string(FacebookManagerEvent::LOGGED_IN_FB_FAILED),
                               nlohmann::ordered_json::object());
    dispatchEvent(event);
}

void FacebookManager::loginToPlatform(std::shared_ptr<platformservice::IAuthService> /*authService*/,
                                      platformservice::calls::ServiceParamsPtr /*params*/) {
    if (destroyed_) return;
    FacebookManagerEvent event(std::string(FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL),
                               nlohmann::ordered_json::object());
    dispatchEvent(event);
}

void FacebookManager::initializeClusters(std::shared_ptr<platformservice::ICommonService> commonService,
                                         platformservice::calls::ServiceParamsPtr params) {
    if (destroyed_ || !params) return;
    // Written to the bag before the clusters receive it; "2.0" becomes "v2.0". An empty version
    // leaves the bag's entry as it is.
    if (!apiVersion_.empty()) params->setData(platformservice::calls::ServiceParams::FB_API_VERSION, "v" + apiVersion_);
    // Both clusters share the same bag. Another call replaces them, while holders of the old ones
    // keep those.
    userCluster_ = std::make_shared<clusters::UserCluster>(std::move(commonService), params);
    requestCluster_ = std::make_shared<clusters::RequestCluster>(params);
}

void FacebookManager::sendInvite(std::optional<Texts> /*toFriends*/, std::optional<std::string> /*title*/,
                                 std::optional<std::string> /*message*/, Callback callBack) {
    // After destroy() the callback isn't called at all, not even with null.
    if (destroyed_) return;
    if (callBack) callBack(nullptr);
}

void FacebookManager::destroy() {
    destroyed_ = true;
    userCluster_.reset();
    requestCluster_.reset();
}

}  // namespace services::social
