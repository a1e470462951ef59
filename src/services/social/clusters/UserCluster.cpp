/*
 * Starts user-related requests over one shared parameter bag, looking up the runtime's social
 * extension afresh for each. Profile, picture and friend queries go through run(), which starts a
 * graph call with the extension's current token. The access token is read directly from the
 * extension, and the open-graph save is sent straight through it. A missing extension is handled
 * per path: queries start with an empty token, the token request answers with empty values, and
 * the save sends nothing.
 */
#include "services/social/clusters/UserCluster.hpp"

#include <utility>

#include "core/common/Logger.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/runtime/Runtime.hpp"
#include "services/platformservice/calls/ValueText.hpp"
#include "services/social/clusters/GetUserAccessToken.hpp"
#include "services/social/graph/GetAppFriendsNetworkCall.hpp"
#include "services/social/graph/GetInvitableFriendsNetworkCall.hpp"
#include "services/social/graph/GetUserInfoNetworkCall.hpp"
#include "services/social/graph/GetUsersInfoNetworkCall.hpp"
#include "services/social/graph/GetUsersPicturesNetworkCall.hpp"

namespace services::social::clusters {

using platformservice::calls::ServiceParams;
using platformservice::calls::ServiceParamsPtr;

namespace {

// Call is built from the trailing arguments and started even when the extension is null. The local
// pointer is released on return, so a call still waiting for a reply has to be held elsewhere.
template <class Call, class... Args>
void run(const ServiceParamsPtr& params, const std::shared_ptr<platform::ext::ISocialNetworkExtension>& extension,
         Args&&... args) {
    const auto call = std::make_shared<Call>(std::forward<Args>(args)...);
    graph::social_ns::Access::start(*call, extension ? extension->accessToken() : std::string(), params);
}

}  // namespace

UserCluster::UserCluster(ServiceParamsPtr serviceParams) : serviceParams_(std::move(serviceParams)) {}

// Null when the bag or its runtime is absent; each user of the result handles that case itself.
std::shared_ptr<platform::ext::ISocialNetworkExtension> UserCluster::extension() const {
    platform::runtime::Runtime* runtime = serviceParams_ ? serviceParams_->runtime() : nullptr;
    return runtime != nullptr ? runtime->extensions().socialNetworkRef() : nullptr;
}

void UserCluster::callGetUserAccessToken(TokenCallback callback) {
    const auto social = extension();
    // The callback still gets its answer here, with an empty token and expiry 0, and the bag is
    // left unchanged.
    if (!social) {
        if (callback) callback({}, 0);
        return;
    }
    // A temporary is enough because execute() calls back before it returns.
    GetUserAccessToken(std::move(callback)).execute(*social, serviceParams_);
}

void UserCluster::callGetUserInfoNetworkCall(const std::string& userId, Callback callback,
                                             const std::string& pictureType) {
    run<graph::GetUserInfoNetworkCall>(serviceParams_, extension(), userId, std::move(callback), pictureType);
}

void UserCluster::callGetUsersInfoNetworkCall(const std::vector<std::string>& userIds, Callback callback,
                                              Friends friends) {
    run<graph::GetUsersInfoNetworkCall>(serviceParams_, extension(), userIds, std::move(callback), std::move(friends));
}

void UserCluster::callGetUsersPictureNetworkCall(const std::vector<std::string>& userIds, Callback callback,
                                                 const std::string& pictureType, Friends friends) {
    run<graph::GetUsersPicturesNetworkCall>(serviceParams_, extension(), userIds, std::move(callback), pictureType,
                                            std::move(friends));
}

// The callback is dropped uncalled, so a caller must not wait for it; the same holds for the list
// call below.
void UserCluster::callUserActionObjectDelete(const std::string& /*userActionObjectId*/, Callback /*callBack*/) {}

void UserCluster::callUserActionObjectGetList(const std::string& /*actionName*/, Callback /*callBack*/) {}

void UserCluster::callUserActionObjectSave(const std::string& actionName, const std::string& objectName,
                                           const std::string& storyid,
                                           const std::optional<std::string>& actionCustomProperties,
                                           Callback /*callBack*/) {
    const auto social = extension();
    if (!social) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["access_token"] = social->accessToken();
    const auto page = serviceParams_ ? serviceParams_->getData(ServiceParams::OPEN_GRAPH_PAGE) : std::nullopt;
    // The object name is both the parameter's name and part of its value. With page "P", object
    // "egg" and story "7", the member "egg" holds "P?objecttype=egg&storyid=7".
    params[objectName] = page.value_or("") + "?objecttype=" + objectName + "&storyid=" + storyid;
    if (actionCustomProperties) {
        // With exceptions turned off, malformed text parses to a discarded value, which is not an
        // object. It is then logged, and the request goes out without custom properties.
        const auto custom = nlohmann::ordered_json::parse(*actionCustomProperties, nullptr, false);
        if (custom.is_object()) {
            // Values are turned into text before they are added. These members are written last,
            // so one that shares a name with an earlier parameter replaces it.
            for (const auto& [name, value] : custom.items()) params[name] = platformservice::calls::valueText(value);
        } else {
            core::common::Logger::log("UserCluster - custom properties are not a JSON object");
        }
    }
    const auto ns = serviceParams_ ? serviceParams_->getData(OPEN_GRAPH_NAMESPACE_KEY) : std::nullopt;
    // With namespace "ns" and action "find" the path is "me/ns:find".
    social->graphRequest("me/" + ns.value_or("") + ":" + actionName, "POST", params, "publish_actions");
}

void UserCluster::callGetAppFriends(const std::string& userId, Callback callback, bool includeMe, std::int32_t limits,
                                    std::int32_t offset) {
    // The limit and offset are handed on as given, zero or negative values included.
    run<graph::GetAppFriendsNetworkCall>(serviceParams_, extension(), userId, std::move(callback), includeMe, limits,
                                         offset);
}

void UserCluster::callGetInvitableFriends(const std::string& userId, Callback callback, std::int32_t limits,
                                          std::int32_t offset) {
    run<graph::GetInvitableFriendsNetworkCall>(serviceParams_, extension(), userId, std::move(callback), limits,
                                               offset);
}

}  // namespace services::social::clusters
