// The friends who can be invited: records with id and uid "0" and the graph id as invite token, or none.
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

class GetInvitableFriendsNetworkCall final : public GraphApiNetworkCall {
public:
    GetInvitableFriendsNetworkCall(const std::string& userId, platformservice::calls::CallCallback callback,
                                   std::int32_t limit, std::int32_t offset);
    /// The reply's data list as invitable records (pic_square = pic); none when it would be empty.
    [[nodiscard]] static std::shared_ptr<SocialUserDataList> shape(const nlohmann::ordered_json& reply);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;
};

}  // namespace services::social::graph
