// Deletes one app request: {ErrorCode 0, "OK", Result: the reply text}, or ErrorCode 1006 when the wire failed.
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

class AppRequestDeleteNetworkCall final : public GraphApiNetworkCall {
public:
    /// An id not safe as a path segment answers 1006 without a request.
    AppRequestDeleteNetworkCall(const std::string& requestId, platformservice::calls::CallCallback callback);

protected:
    [[nodiscard]] platformservice::calls::ResultData processData(const std::optional<std::string>& reply) override;
};

}  // namespace services::social::graph
