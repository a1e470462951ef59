// The user calls: the player's profile, friends who play, friends who can be invited, users and pictures by id,
// the access token and the open-graph actions. Each operation answers its callback once (the two inert ones never).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/platformservice/calls/INetworkCall.hpp"
#include "services/social/graph/SocialUserDataList.hpp"

namespace services::social::clusters {

class IUserCluster {
public:
    using Callback = platformservice::calls::CallCallback;
    /// The token and its expiry in seconds since the epoch.
    using TokenCallback = std::function<void(const std::string& token, long long expiry)>;
    using Friends = std::shared_ptr<graph::SocialUserDataList>;

    virtual ~IUserCluster() = default;
    virtual void callGetUserAccessToken(TokenCallback callback) = 0;
    /// A SocialUserData.
    virtual void callGetUserInfoNetworkCall(const std::string& userId, Callback callback,
                                            const std::string& pictureType = "normal") = 0;
    /// `friends` updated (a new list when none).
    virtual void callGetUsersInfoNetworkCall(const std::vector<std::string>& userIds, Callback callback,
                                             Friends friends = nullptr) = 0;
    virtual void callGetUsersPictureNetworkCall(const std::vector<std::string>& userIds, Callback callback,
                                                const std::string& pictureType = "normal",
                                                Friends friends = nullptr) = 0;
    /// Does nothing.
    virtual void callUserActionObjectDelete(const std::string& userActionObjectId, Callback callBack) = 0;
    /// Does nothing.
    virtual void callUserActionObjectGetList(const std::string& actionName, Callback callBack) = 0;
    /// A graph request through the extension; the callback is never called.
    virtual void callUserActionObjectSave(const std::string& actionName, const std::string& objectName,
                                          const std::string& storyid,
                                          const std::optional<std::string>& actionCustomProperties = std::nullopt,
                                          Callback callBack = {}) = 0;
    /// A SocialUserDataList, or null when it would be empty.
    virtual void callGetAppFriends(const std::string& userId, Callback callback = {}, bool includeMe = true,
                                   std::int32_t limits = 5000, std::int32_t offset = 0) = 0;
    virtual void callGetInvitableFriends(const std::string& userId, Callback callback, std::int32_t limits = 5000,
                                         std::int32_t offset = 0) = 0;
};

}  // namespace services::social::clusters
