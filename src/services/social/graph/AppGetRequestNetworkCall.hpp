// One app request by id: the parsed reply as a JsonReply.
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

class AppGetRequestNetworkCall final : public GraphApiNetworkCall {
public:
    /// An id not safe as a path segment answers 1006 without a request.
    AppGetRequestNetworkCall(const std::string& requestId, platformservice::calls::CallCallback callback);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;
};

}  // namespace services::social::graph
