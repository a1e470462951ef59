// The player's profile (or any user's by id): one SocialUserData, with empty members after a failure.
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

class GetUserInfoNetworkCall final : public GraphApiNetworkCall {
public:
    /// An id that is neither "me" nor safe as a path segment answers 1006 without a request.
    GetUserInfoNetworkCall(const std::string& userId, platformservice::calls::CallCallback callback,
                           const std::string& pictureType = "normal");
    /// The record of a processed reply: pic from picture.data.url, isMine when its id is `login`.
    [[nodiscard]] static std::shared_ptr<SocialUserData> shape(const nlohmann::ordered_json& reply,
                                                               const std::optional<std::string>& login);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;
};

}  // namespace services::social::graph
