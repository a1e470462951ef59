// Pictures by user id: the given friends list with each user's picture parsed into it.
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

class GetUsersPicturesNetworkCall final : public GraphApiNetworkCall {
public:
    GetUsersPicturesNetworkCall(std::vector<std::string> userIds, platformservice::calls::CallCallback callback,
                                std::string pictureType = "normal",
                                std::shared_ptr<SocialUserDataList> friends = nullptr);
    /// Every object member names a user id and holds its picture entry; `friends` is returned.
    static std::shared_ptr<SocialUserDataList> shape(const nlohmann::ordered_json& reply,
                                                     std::shared_ptr<SocialUserDataList> friends);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;
    void appendParams() override;

private:
    std::vector<std::string> userIds_;
    std::string pictureType_;
    std::shared_ptr<SocialUserDataList> friends_;
};

}  // namespace services::social::graph
