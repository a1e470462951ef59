#include "services/social/FacebookManager.hpp"

#include <utility>

#include "core/common/Logger.hpp"
#include "services/platformservice/IAuthService.hpp"
#include "services/platformservice/calls/ValueText.hpp"
#include "services/platformservice/service/NetworkManagerEvent.hpp"
#include "services/social/clusters/RequestCluster.hpp"
#include "services/social/clusters/UserCluster.hpp"
#include "services/social/requests/RequestsManager.hpp"

namespace services::social {

using platform::ext::ISocialNetworkExtension;
using platform::ext::SocialNetworkExtensionEvent;
using platformservice::calls::ServiceParams;
using Json = nlohmann::ordered_json;

namespace {

const SocialNetworkExtensionEvent::Data& dataOf(const platform::events::Event& event) {
    static const SocialNetworkExtensionEvent::Data none;
    const auto* social = event.as<SocialNetworkExtensionEvent>();
    return social != nullptr ? social->data() : none;
}

}  // namespace

FacebookManager::FacebookManager(std::string facebookAppId, std::string location, std::string rs,
                                 std::string facebooAPIVersion,
                                 std::shared_ptr<platform::ext::ISocialNetworkExtension> extension)
    : _facebookAppId(std::move(facebookAppId)),
      _facebooAPIVersion(std::move(facebooAPIVersion)),
      _location(std::move(location)),
      _rs(std::move(rs)),
      extension_(std::move(extension)) {}

FacebookManager::~FacebookManager() {
    dropRequests();
}

void FacebookManager::dropRequests() {
    if (_socialRequests) _socialRequests->destroy();
    _socialRequests.reset();
    for (const auto& retired : retiredRequests_) retired->destroy();
    retiredRequests_.clear();
}

void FacebookManager::send(std::string_view type, bool withData) {
    if (destroyed_) return;
    FacebookManagerEvent event(std::string(type), withData ? Json::object() : Json(nullptr));
    dispatchEvent(event);
}

void FacebookManager::watch(std::string_view type, platform::events::Subscription& into) {
    into = extension_->subscribe(type, [this](platform::events::Event& event) { onExtensionEvent(event); });
}

void FacebookManager::initialize() {
    if (destroyed_) return;
    if (_isInitialized) {
        send(FacebookManagerEvent::MANAGER_INITIATED);
        return;
    }
    _isInitialized = true;
    if (!extension_ || !extension_->isSupported()) {
        core::common::Logger::log(std::string("Facebook Extension is not supported on this platform."));
        _isPossibleToUse = false;
        send(FacebookManagerEvent::MANAGER_INITIATED);
        return;
    }
    extension_->create();
    core::common::Logger::log(std::string("Facebook Extension: Init facebook..."));
    watch(ISocialNetworkExtension::DIALOG_CANCELLED, dialogCancelled_);
    watch(ISocialNetworkExtension::DIALOG_FAILED, dialogFailed_);
    watch(ISocialNetworkExtension::DIALOG_FINISHED, dialogFinished_);
    watch(ISocialNetworkExtension::LOGGED_IN, loggedIn_);
    watch(ISocialNetworkExtension::LOGGED_OUT, loggedOut_);
    watch(ISocialNetworkExtension::LOGIN_CANCELLED, loginCancelled_);
    watch(ISocialNetworkExtension::LOGIN_FAILED, loginFailed_);
    if (extension_->isSocialNetworkSupported()) {
        extension_->init(_facebookAppId, "");
        _isPossibleToUse = true;
    } else {
        _isPossibleToUse = false;
    }
    send(FacebookManagerEvent::MANAGER_INITIATED);
}

void FacebookManager::logInToFB() {
    if (destroyed_) return;
    if (_isLogged && _userInfo.is_object()) {
        send(FacebookManagerEvent::LOGGED_IN_FB_SUCCESSED);
        return;
    }
    // Also before initialize: nothing was created on the extension yet.
    if (!_isPossibleToUse || !_isInitialized || !extension_) {
        send(FacebookManagerEvent::LOGGED_IN_FB_FAILED);
        return;
    }
    _isLoginInProgress = true;
    if (!extension_->isAuthenticated()) {
        extension_->authenticate(std::string(READ_PERMISSIONS));
    } else if (!_platformLogged) {
        requestProfile();
    }
}

void FacebookManager::requestProfile() {
    const auto handler = [this](platform::events::Event& event) { onProfile(event); };
    profileResponse_ = extension_->subscribe(ISocialNetworkExtension::RAW_RESPONSE, handler);
    profileFailed_ = extension_->subscribe(ISocialNetworkExtension::REQUEST_FAILED, handler);
    extension_->requestMe();
}

void FacebookManager::onProfile(const platform::events::Event& event) {
    profileResponse_.reset();
    profileFailed_.reset();
    const auto& data = dataOf(event);
    if (event.type() == ISocialNetworkExtension::RAW_RESPONSE) {
        if (data.data.is_object()) _userInfo = data.data;
    } else {
        core::common::Logger::log("Facebook Extension: Facebook '" + data.kind + "' failed:" + data.errorMessage);
    }
    if (!rawResponse_) watch(ISocialNetworkExtension::RAW_RESPONSE, rawResponse_);
    if (!requestFailed_) watch(ISocialNetworkExtension::REQUEST_FAILED, requestFailed_);
    _isLoginInProgress = false;
    if (_userInfo.is_object()) {
        _isLogged = true;
        // The replaced manager still answers the dialogs it has open.
        if (_socialRequests) retiredRequests_.push_back(std::move(_socialRequests));
        _socialRequests = std::make_shared<requests::RequestsManager>(this);
        _socialRequests->initialize();
        send(FacebookManagerEvent::LOGGED_IN_FB_SUCCESSED);
    } else {
        send(FacebookManagerEvent::LOGGED_IN_FB_FAILED);
    }
}

void FacebookManager::onExtensionEvent(const platform::events::Event& event) {
    if (destroyed_) return;
    const auto& data = dataOf(event);
    core::common::Logger::log("Facebook Extension: onFacebookEvent" + event.type() + "||" + data.errorMessage + "||" +
                              data.userErrorMessage);
    const std::string& type = event.type();
    if (type == ISocialNetworkExtension::DIALOG_CANCELLED) {
        core::common::Logger::log("Facebook Extension: Facebook dialog '" + data.kind + "' canceled.");
        _isLoginInProgress = false;
        send(FacebookManagerEvent::FB_DIALOG_FAILED, false);
    } else if (type == ISocialNetworkExtension::DIALOG_FAILED) {
        core::common::Logger::log("Facebook Extension: dialog err:" + data.errorMessage);
        _isLoginInProgress = false;
        send(FacebookManagerEvent::FB_DIALOG_FAILED, false);
    } else if (type == ISocialNetworkExtension::DIALOG_FINISHED) {
        _isLoginInProgress = false;
    } else if (type == ISocialNetworkExtension::LOGGED_IN) {
        _isLoginInProgress = true;
        requestProfile();
    } else if (type == ISocialNetworkExtension::LOGGED_OUT) {
        _isLoginInProgress = false;
        _isLogged = false;
    } else if (type == ISocialNetworkExtension::LOGIN_CANCELLED) {
        core::common::Logger::log(std::string("Facebook Extension: Canceled facebook login."));
        _isLoginInProgress = false;
        _isLogged = false;
        send(FacebookManagerEvent::FB_DIALOG_FAILED, false);
    } else if (type == ISocialNetworkExtension::LOGIN_FAILED) {
        core::common::Logger::log("Facebook Extension: Login failed:" + data.errorMessage + "(notify? " +
                                  (data.shouldNotify ? "true" : "false") + " " + data.userErrorMessage + ")");
        _isLoginInProgress = false;
        _isLogged = false;
        send(FacebookManagerEvent::LOGGED_IN_FB_FAILED);
    } else if (type == ISocialNetworkExtension::REQUEST_FAILED) {
        _isLoginInProgress = false;
    }
}

void FacebookManager::loginToPlatform(std::shared_ptr<platformservice::IAuthService> authService,
                                      platformservice::calls::ServiceParamsPtr params) {
    if (destroyed_) return;
    if (!_isLogged || !authService || !params) {
        _platformLogged = false;
        send(FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL);
        return;
    }
    _params = std::move(params);
    authService_ = std::move(authService);
    const auto handler = [this](platform::events::Event& event) { onAuth(event); };
    authComplete_ =
        authService_->subscribe(platformservice::service::NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE, handler);
    authFailed_ =
        authService_->subscribe(platformservice::service::NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED, handler);
    _params->setData(ServiceParams::FB_APP_ACCESSTOKEN, accessToken().value_or(""));
    _params->setData(ServiceParams::AUTHORIZATION_KEY, "fb");
    // The service may answer inside the call: keep it alive through it.
    const auto service = authService_;
    service->authentiticate(std::string(), _location, _rs);
}

void FacebookManager::onAuth(const platform::events::Event& event) {
    authComplete_.reset();
    authFailed_.reset();
    authService_.reset();
    if (event.type() == platformservice::service::NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE) {
        const auto* typed = event.as<platformservice::service::NetworkManagerEvent>();
        const Json* token = nullptr;
        if (typed != nullptr && typed->data.is_object()) {
            const auto result = typed->data.find("Result");
            if (result != typed->data.end() && result->is_object()) {
                const auto found = result->find("AuthToken");
                if (found != result->end() && !found->is_null()) token = &*found;
            }
        }
        _platformAuthToken =
            token != nullptr ? std::optional<std::string>(platformservice::calls::valueText(*token)) : std::nullopt;
        _platformLogged = true;
        send(FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_SUCCESS);
    } else {
        _platformLogged = false;
        send(FacebookManagerEvent::PLATFROM_AUTHENTIFICATED_FAIL);
    }
}

void FacebookManager::initializeClusters(std::shared_ptr<platformservice::ICommonService> commonService,
                                         platformservice::calls::ServiceParamsPtr params) {
    if (destroyed_) return;
    if (!params) params = _params;
    if (!params) return;
    params->setData(ServiceParams::FB_API_VERSION, "v" + _facebooAPIVersion);
    _userCluster = std::make_shared<clusters::UserCluster>(std::move(commonService), params);
    _requestCluster = std::make_shared<clusters::RequestCluster>(params);
}

void FacebookManager::sendInvite(std::optional<Texts> toFriends, std::optional<std::string> title,
                                 std::optional<std::string> message, Callback callBack) {
    if (destroyed_) return;
    if (!_socialRequests) {
        if (callBack) callBack(nullptr);
        return;
    }
    requests::RequestCallbackPtr handle;
    if (callBack) handle = std::make_shared<const requests::RequestCallback>(std::move(callBack));
    _socialRequests->sendInvite(std::move(toFriends), std::move(title), std::move(message), std::move(handle));
}

std::optional<std::string> FacebookManager::userId() const {
    if (!_isLogged || !_userInfo.is_object()) return std::nullopt;
    const auto id = _userInfo.find("id");
    if (id == _userInfo.end() || !(id->is_string() || id->is_number())) return std::nullopt;
    return platformservice::calls::valueText(*id);
}

std::optional<std::string> FacebookManager::accessToken() const {
    if (!_isLogged || !extension_) return std::nullopt;
    return extension_->accessToken();
}

bool FacebookManager::isAuthenticated() const {
    return extension_ && _isInitialized && _isPossibleToUse && extension_->isAuthenticated();
}

requests::IRequestsManager* FacebookManager::socialRequests() const {
    return _socialRequests.get();
}

void FacebookManager::destroy() {
    destroyed_ = true;
    for (auto* subscription :
         {&dialogCancelled_, &dialogFailed_, &dialogFinished_, &loggedIn_, &loggedOut_, &loginCancelled_, &loginFailed_,
          &rawResponse_, &requestFailed_, &profileResponse_, &profileFailed_, &authComplete_, &authFailed_})
        subscription->reset();
    authService_.reset();
    dropRequests();
    _userCluster.reset();
    _requestCluster.reset();
}

}  // namespace services::social
