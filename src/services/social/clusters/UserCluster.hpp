// The social network's user calls over the shared bag; the extension is the bag's runtime's social network.
#pragma once

#include <memory>
#include <string_view>

#include "services/platformservice/calls/ServiceParams.hpp"
#include "services/social/clusters/IUserCluster.hpp"

namespace platform::ext {
// A forward declaration is enough, as the type appears here just inside the shared_ptr that
// extension() returns; code that uses the extension's members needs its full header.
class ISocialNetworkExtension;
}

namespace services::social::clusters {

// Default arguments are taken from the static type of the caller's expression, not from the
// override that runs. A call through IUserCluster therefore uses the defaults written there, so
// change a default such as the limit of 5000 in both places or the two kinds of caller will
// differ.
class UserCluster final : public IUserCluster {
public:
    /// The bag's key for the app's open-graph namespace (the setting socialNetwork.openGraphNamespace).
    static constexpr std::string_view OPEN_GRAPH_NAMESPACE_KEY = "openGraphNamespace";

    explicit UserCluster(platformservice::calls::ServiceParamsPtr serviceParams);

    void callGetUserAccessToken(TokenCallback callback) override;
    void callGetUserInfoNetworkCall(const std::string& userId, Callback callback,
                                    const std::string& pictureType = "normal") override;
    void callGetUsersInfoNetworkCall(const std::vector<std::string>& userIds, Callback callback,
                                     Friends friends = nullptr) override;
    // pictureType stands before friends, so a caller with its own friends list has to spell out
    // the picture type too.
    void callGetUsersPictureNetworkCall(const std::vector<std::string>& userIds, Callback callback,
                                        const std::string& pictureType = "normal", Friends friends = nullptr) override;
    void callUserActionObjectDelete(const std::string& userActionObjectId, Callback callBack) override;
    void callUserActionObjectGetList(const std::string& actionName, Callback callBack) override;
    // The callback comes last, behind the optional properties: to pass one without custom
    // properties, give std::nullopt in their place.
    void callUserActionObjectSave(const std::string& actionName, const std::string& objectName,
                                  const std::string& storyid,
                                  const std::optional<std::string>& actionCustomProperties = std::nullopt,
                                  Callback callBack = {}) override;
    // The callback may be left out. The defaults ask for the first 5000 entries with the player
    // included.
    void callGetAppFriends(const std::string& userId, Callback callback = {}, bool includeMe = true,
                           std::int32_t limits = 5000, std::int32_t offset = 0) override;
    void callGetInvitableFriends(const std::string& userId, Callback callback, std::int32_t limits = 5000,
                                 std::int32_t offset = 0) override;

private:
    /// The runtime's social network; none without a runtime.
    [[nodiscard]] std::shared_ptr<platform::ext::ISocialNetworkExtension> extension() const;

    // The one piece of state the object holds.
    platformservice::calls::ServiceParamsPtr serviceParams_;
};

}  // namespace services::social::clusters
