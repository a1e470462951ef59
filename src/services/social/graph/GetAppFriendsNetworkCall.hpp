// The friends who play: a SocialUserDataList (with the player when asked for), or none when empty.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/social/graph/GraphApiNetworkCall.hpp"
#include "services/social/graph/SocialUserData.hpp"
#include "services/social/graph/SocialUserDataList.hpp"

namespace services::social::graph {

class GetAppFriendsNetworkCall final : public GraphApiNetworkCall {
public:
    GetAppFriendsNetworkCall(const std::string& userId, platformservice::calls::CallCallback callback, bool includeMe,
                             std::int32_t limit, std::int32_t offset);
    /// The reply's data list as records; with `includeMe` the player's bare own record is appended; none when
    /// the result would be empty.
    [[nodiscard]] static std::shared_ptr<SocialUserDataList> shape(const nlohmann::ordered_json& reply,
                                                                   const std::optional<std::string>& login,
                                                                   bool includeMe);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;

private:
    bool includeMe_;
};

}  // namespace services::social::graph
