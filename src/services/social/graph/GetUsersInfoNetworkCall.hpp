// Users by id: the given friends list with the reply's users parsed into it (a new list when none is given).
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

class GetUsersInfoNetworkCall final : public GraphApiNetworkCall {
public:
    GetUsersInfoNetworkCall(const std::vector<std::string>& userIds, platformservice::calls::CallCallback callback,
                            std::shared_ptr<SocialUserDataList> friends = nullptr);
    /// Every object member of the reply updates the record with its id or is appended; `friends` is returned.
    static std::shared_ptr<SocialUserDataList> shape(const nlohmann::ordered_json& reply,
                                                     std::shared_ptr<SocialUserDataList> friends);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;

private:
    std::shared_ptr<SocialUserDataList> friends_;
};

}  // namespace services::social::graph
